/*
 * Holds one process-wide pointer shape and an optional confining rectangle behind a single mutex,
 * so calls from different threads see whole values. A handle is the shape's number cast to a
 * pointer, so no table of handles is needed. SetCursor passes a changed shape on to the backend,
 * while the confining rectangle is just stored for callers of ClipToCursorRect.
 */
#include "platform/ui/Cursor.h"

#include "platform/ui/Backend.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace platform {

namespace {

struct CursorState {
    std::mutex lock;
    HCURSOR current = LoadCursor(IDC_ARROW);
    std::optional<Rect> clip;
};

CursorState& State()
{
    static CursorState* state = new CursorState;
    return *state;
}

bool Known(int id)
{
    switch (id) {
    case IDC_ARROW:
    case IDC_IBEAM:
    case IDC_WAIT:
    case IDC_SIZENWSE:
    case IDC_SIZENESW:
    case IDC_SIZEWE:
    case IDC_SIZENS:
    case IDC_SIZEALL:
    case IDC_HAND: return true;
    default: return false;
    }
}

}  // namespace

HCURSOR LoadCursor(int id)
{
    return Known(id) ? reinterpret_cast<HCURSOR>(static_cast<intptr_t>(id)) : nullptr;
}

int CursorIdOf(HCURSOR cursor)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(cursor));
}

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR previous = nullptr;
    {
        std::lock_guard<std::mutex> guard(State().lock);
        previous = State().current;
        State().current = cursor;
    }
    // The lock is already released here, so a backend that calls GetCursor from its handler does
    // not deadlock.
    if (previous != cursor)
        if (auto backend = GetBackend())
            backend->CursorChanged(CursorIdOf(cursor));
    return previous;
}

HCURSOR GetCursor()
{
    std::lock_guard<std::mutex> guard(State().lock);
    return State().current;
}

bool ClipCursor(const Rect* screen)
{
    std::lock_guard<std::mutex> guard(State().lock);
    // An empty rectangle is refused and the earlier one stays; std::clamp below needs at least one
    // pixel each way.
    if (screen && screen->Normalized().IsEmpty())
        return false;
    State().clip = screen ? std::optional<Rect>(screen->Normalized()) : std::nullopt;
    return true;
}

bool GetClipCursor(Rect* screen)
{
    std::lock_guard<std::mutex> guard(State().lock);
    if (!State().clip || !screen)
        return false;
    *screen = *State().clip;
    return true;
}

Point ClipToCursorRect(Point screen)
{
    std::lock_guard<std::mutex> guard(State().lock);
    if (!State().clip)
        return screen;
    const Rect& r = *State().clip;
    // With left 10 and right 20, x = 25 becomes 19 and x = 3 becomes 10.
    return {std::clamp(screen.x, r.left, r.right - 1), std::clamp(screen.y, r.top, r.bottom - 1)};
}

}  // namespace platform
