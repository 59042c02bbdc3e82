/*
 * Implements windows as records in one shared registry: their creation and destruction, geometry,
 * z-order, visibility, focus, capture and activation. Handles are looked up under the recursive
 * tree lock each time, and an unknown one makes a call fail quietly. Functions that change state
 * do so under the lock, let it go, and then send messages and tell the backend. Handlers may
 * change or destroy windows, so nothing found before a message may be used after it without a new
 * lookup. A window's rectangle is in its parent's client coordinates, and its client rectangle is
 * relative to the window's own corner.
 */
#include "platform/ui/Window.h"

#include "platform/ui/Backend.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/WindowTree.h"

#include <algorithm>

namespace platform {

using namespace detail;

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// Handles are numbers from a counter that only goes up here, so a stale handle does not come to
// name a later window. The caller holds the tree lock.
HWND NewHandle()
{
    auto& registry = Registry();
    registry.nextHandle += 4;
    return reinterpret_cast<HWND>(registry.nextHandle);
}

// Does nothing when the handle is not in the list. Iterators into the list are not to be used
// afterwards.
void Unlink(std::vector<HWND>& list, HWND hwnd)
{
    list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
}

// Inserts into a z-order: a new top-level window goes to the top (behind topmost ones unless
// it is topmost itself), a new child to the bottom, as the system places them.
void LinkAtTop(std::vector<HWND>& list, HWND hwnd, bool topmost)
{
    // The front of the list is the top. With topmost windows T1 and T2 in T1, T2, A, an ordinary B
    // gives T1, T2, B, A, and a topmost B gives B, T1, T2, A. This relies on the topmost windows
    // standing together at the front, and on the caller having unlinked the window first.
    auto it = list.begin();
    if (!topmost)
        while (it != list.end() && Find(*it) && (Find(*it)->exStyle & WS_EX_TOPMOST))
            ++it;
    list.insert(it, hwnd);
}

// Tells the backend that a top-level window changed; for a child or an unknown handle it does
// nothing, so callers need not check. The backend is called without the tree lock, so that other
// threads can still reach the windows meanwhile.
void NotifyTopLevel(HWND hwnd)
{
    bool topLevel = false;
    {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        topLevel = window && window->parent == Desktop();
    }
    if (!topLevel)
        return;
    if (auto backend = GetBackend())
        backend->TopLevelChanged(hwnd);
}

// Asks for the area a window covered in its parent to be shown again (after a hide or a move).
void RedrawParentArea(HWND parent, const Rect& area)
{
    // The area is a window's rectangle, which is already in the parent's client coordinates.
    // Nothing is invalidated on the desktop.
    if (!parent || parent == Desktop())
        return;
    InvalidateRect(parent, &area, true);
}

// Gives the window's backing the present size. The shared pointer is copied under the lock, which
// keeps the backing alive through Resize even if the window goes away in between.
void SyncBacking(HWND hwnd)
{
    std::shared_ptr<WindowBacking> backing;
    Size size;
    Rect client;
    {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        if (!window)
            return;
        backing = window->backing;
        size = {window->rect.Width(), window->rect.Height()};
        client = window->client;
    }
    backing->Resize(size, client);
}

// Focus leaves the window (and, with `subtree`, any of its descendants) for none.
void DropFocusFrom(HWND hwnd, bool subtree)
{
    HWND focus = nullptr;
    {
        Lock lock(TreeLock());
        focus = Registry().focus;
        if (!focus || !(focus == hwnd || (subtree && InSubtree(hwnd, focus))))
            return;
        // Cleared before the message goes out, so a WM_KILLFOCUS handler finds no focus, and a
        // focus it sets itself is not wiped afterwards.
        Registry().focus = nullptr;
    }
    SendMessage(focus, WM_KILLFOCUS, 0, 0);
}

void DropCaptureFrom(HWND hwnd)
{
    HWND capture = nullptr;
    {
        Lock lock(TreeLock());
        capture = Registry().capture;
        if (!capture || !InSubtree(hwnd, capture))
            return;
    }
    // Goes through ReleaseCapture so that the window losing the capture gets its
    // WM_CAPTURECHANGED.
    ReleaseCapture();
}

// WM_MOVE carries the client area's origin in the parent's client coordinates, WM_SIZE the
// client area's size and whether the window is maximised.
void SendSizeAndMove(HWND hwnd, bool moved, bool sized)
{
    // Both messages carry geometry read in one go before the first is sent. A window at 10, 20 in
    // its parent, with its client area at its own corner, gets a WM_MOVE whose LPARAM is
    // 0x0014000A.
    Rect client;
    Point origin;
    uint32_t kind = SIZE_RESTORED;
    {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        if (!window)
            return;
        client = window->client;
        origin = {window->rect.left + client.left, window->rect.top + client.top};
        if (window->style & WS_MAXIMIZE)
            kind = SIZE_MAXIMIZED;
    }
    if (moved)
        SendMessage(hwnd, WM_MOVE, 0, MakeLParam(origin.x, origin.y));
    if (sized)
        SendMessage(hwnd, WM_SIZE, kind, MakeLParam(client.Width(), client.Height()));
}

}  // namespace

bool RegisterClass(const WindowClass& windowClass)
{
    if (windowClass.name.empty() || !windowClass.proc)
        return false;
    Lock lock(TreeLock());
    // A name registered again replaces the earlier entry. Windows already made keep what they
    // have, because creation copies the procedure, style and background out of the class.
    Registry().classes[windowClass.name] = windowClass;
    return true;
}

// Builds the record under the lock, then runs the steps that call out without it: WM_CREATE, the
// first WM_MOVE and WM_SIZE, the backend's notice and the showing. It answers none when the class,
// procedure or parent is missing, when WM_CREATE answers -1, or when a handler destroyed the
// window on the way.
HWND CreateWindowEx(const WindowCreate& create)
{
    HWND hwnd = nullptr;
    HWND parent = nullptr;
    const bool child = (create.style & WS_CHILD) != 0;
    {
        Lock lock(TreeLock());
        auto data = std::make_unique<WindowData>();
        data->proc = create.proc;
        if (!create.className.empty()) {
            auto it = Registry().classes.find(create.className);
            if (it != Registry().classes.end()) {
                // A procedure given in the call wins over the class's, while the class still
                // supplies the style and background. An unknown class is therefore an error only
                // when the call brings no procedure.
                if (!data->proc)
                    data->proc = it->second.proc;
                data->classStyle = it->second.style;
                data->hasBackground = it->second.hasBackground;
                data->background = it->second.background;
            } else if (!create.proc) {
                return nullptr;
            }
        }
        if (!data->proc)
            return nullptr;
        if (child) {
            // A child needs a known parent. For other windows the parent is optional and names the
            // owner instead.
            if (!Find(create.parent))
                return nullptr;
            parent = create.parent;
        } else {
            if (create.parent && !Find(create.parent))
                return nullptr;
            parent = Desktop();
            // Ownership is between top-level windows: naming a button as the parent makes the
            // window around that button the owner. GetAncestor takes the tree lock again, which
            // works because it is recursive.
            data->owner = create.parent ? GetAncestor(create.parent, GA_ROOT) : nullptr;
        }
        hwnd = NewHandle();
        data->handle = hwnd;
        data->thread = std::this_thread::get_id();
        data->parent = parent;
        // WS_VISIBLE is held back so that WM_CREATE runs on a hidden window and ShowWindow below
        // still finds something to show.
        data->style = create.style & ~WS_VISIBLE;
        data->exStyle = create.exStyle;
        data->rect = create.rect.Normalized();
        data->client = {0, 0, data->rect.Width(), data->rect.Height()};
        data->id = create.id;
        data->text = create.text;
        data->className = create.className;
        // A new child goes to the end of the list, the bottom of the z-order, so children stand in
        // the order they were made.
        std::vector<HWND>& siblings = *ChildrenOf(parent);
        if (child)
            siblings.push_back(hwnd);
        else
            LinkAtTop(siblings, hwnd, (create.exStyle & WS_EX_TOPMOST) != 0);
        // The handle is in its parent's list just before it is in the registry; both happen under
        // one lock, so no other thread sees the one without the other. `data` is empty after this.
        Registry().windows.emplace(reinterpret_cast<uintptr_t>(hwnd), std::move(data));
    }
    // The queue has to exist before WM_CREATE: without one, a SetTimer call in that handler would
    // fail.
    EnsureThreadQueue();
    SyncBacking(hwnd);

    // Lives on this stack frame, so a WM_CREATE handler may use the pointer only until it returns.
    // The style in it is the one asked for, WS_VISIBLE included, unlike the one stored so far.
    CreateStruct cs;
    cs.createParams = create.createParams;
    cs.parent = create.parent;
    cs.id = create.id;
    cs.rect = create.rect.Normalized();
    cs.style = create.style;
    cs.exStyle = create.exStyle;
    cs.name = create.text;
    cs.className = create.className;
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // A WM_CREATE handler can destroy the window without answering -1.
    if (!IsWindow(hwnd))
        return nullptr;
    SendSizeAndMove(hwnd, true, true);
    NotifyTopLevel(hwnd);
    if (create.style & WS_VISIBLE)
        ShowWindow(hwnd, (create.style & WS_MAXIMIZE) ? SW_MAXIMIZE : SW_SHOW);
    // The messages sent since the last check may have destroyed the window as well.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// Takes down a window, its descendants and the windows it owns. The order matters: mark the
// subtree, destroy the owned windows, hide, drop capture and focus, send the two rounds of
// messages, and only then erase the records, so that handlers can still query the windows.
bool DestroyWindow(HWND hwnd)
{
    std::vector<HWND> subtree;
    std::vector<HWND> owned;
    HWND parent = nullptr;
    Rect area;
    bool wasVisible = false;
    bool topLevel = false;
    {
        Lock lock(TreeLock());
        WindowData* window = Find(hwnd);
        // Only the thread that made the window may destroy it. The mark turns away a second call,
        // such as one from a WM_DESTROY handler, which would otherwise repeat the messages.
        if (!window || window->destroying || window->thread != std::this_thread::get_id())
            return false;
        CollectSubtree(hwnd, &subtree);
        for (HWND h : subtree)
            Find(h)->destroying = true;
        // Collected into a list first, since destroying a window erases registry entries and would
        // upset this walk.
        for (auto& entry : Registry().windows)
            if (entry.second->owner == hwnd && !entry.second->destroying)
                owned.push_back(entry.second->handle);
        parent = window->parent;
        area = window->rect;
        wasVisible = (window->style & WS_VISIBLE) != 0;
        topLevel = parent == Desktop();
    }
    for (HWND h : owned)
        DestroyWindow(h);
    {
        Lock lock(TreeLock());
        // Hidden before the messages go out, so WindowFromPoint no longer finds the window. The
        // record is looked up anew because handlers of the owned windows have run in the meantime.
        if (WindowData* window = Find(hwnd))
            window->style &= ~WS_VISIBLE;
        if (Registry().active == hwnd)
            Registry().active = nullptr;
        if (Registry().lockedUpdate == hwnd)
            Registry().lockedUpdate = nullptr;
    }
    // The windows that lose the capture and focus hear of it before their WM_DESTROY.
    DropCaptureFrom(hwnd);
    DropFocusFrom(hwnd, true);
    for (HWND h : subtree)
        SendMessage(h, WM_DESTROY, 0, 0);
    // The second round runs backwards: the window that got WM_DESTROY first gets WM_NCDESTROY
    // last.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        SendMessage(*it, WM_NCDESTROY, 0, 0);
    if (topLevel) {
        if (auto backend = GetBackend())
            backend->TopLevelDestroyed(hwnd);
    }
    {
        Lock lock(TreeLock());
        // Only the root of the subtree is unlinked; the lists that hold its descendants go with
        // the erased records. The parent may be gone by now, hence the check.
        if (std::vector<HWND>* siblings = ChildrenOf(parent))
            Unlink(*siblings, hwnd);
        for (HWND h : subtree)
            Registry().windows.erase(reinterpret_cast<uintptr_t>(h));
        // An owned window can still be there, for example one made by another thread, which
        // DestroyWindow refused above. It goes on without an owner rather than keeping a dead
        // handle.
        for (auto& entry : Registry().windows)
            if (entry.second->owner == hwnd)
                entry.second->owner = nullptr;
    }
    // Comes after the erasing: from then on SetTimer no longer knows the handles, so the timers
    // dropped here are not set anew.
    for (HWND h : subtree)
        ForgetWindow(h);
    // Uses the parent, area and visibility saved at the start, as the record is gone.
    if (wasVisible)
        RedrawParentArea(parent, area);
    return true;
}

bool IsWindow(HWND hwnd)
{
    Lock lock(TreeLock());
    return Find(hwnd) != nullptr;
}

WindowProc SetWindowProc(HWND hwnd, WindowProc proc)
{
    Lock lock(TreeLock());
    WindowData* window = Find(hwnd);
    if (!window || !proc)
        return {};
    // After the swap the parameter holds the former procedure. A caller that replaces a procedure
    // keeps this result to pass messages on to it. An empty result means the window is unknown or
    // the new procedure was empty, and nothing changed.
    std::swap(window->proc, proc);
    return proc;
}

WindowProc GetWindowProc(HWND hwnd)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    return window ? window->proc : WindowProc{};
}

// What a window does with messages its own procedure leaves alone: closing destroys it, and the
// text messages work on the text kept in the record. Messages not listed are answered with 0.
LRESULT DefWindowProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_ERASEBKGND: {
        bool hasBackground = false;
        uint32_t background = 0;
        {
            Lock lock(TreeLock());
            const WindowData* window = Find(hwnd);
            if (!window)
                return 0;
            hasBackground = window->hasBackground;
            background = window->background;
        }
        auto* dc = reinterpret_cast<DeviceContext*>(wParam);
        // The answer tells whether the background was filled: 0 when the class has none or no
        // device context came in the WPARAM, 1 after filling.
        if (!hasBackground || !dc)
            return 0;
        Rect client;
        GetClientRect(hwnd, &client);
        dc->FillSolidRect(client, background);
        return 1;
    }
    case WM_PAINT: {
        PaintDC paint(hwnd);
        return 0;
    }
    case WM_SETTEXT: {
        Lock lock(TreeLock());
        WindowData* window = Find(hwnd);
        if (!window)
            return 0;
        // The LPARAM is a null-terminated string that is copied, so the sender may free it
        // afterwards. A null pointer empties the text.
        const auto* text = reinterpret_cast<const char16_t*>(lParam);
        window->text = text ? std::u16string(text) : std::u16string();
        return 1;
    }
    case WM_GETTEXTLENGTH: {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        // Counts UTF-16 units without the terminator, so a buffer for WM_GETTEXT needs one more.
        return window ? static_cast<LRESULT>(window->text.size()) : 0;
    }
    case WM_GETTEXT: {
        // WPARAM: room in characters, terminator included; LPARAM: the buffer.
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        if (!window || !buffer || wParam == 0)
            return 0;
        // With the text "Hello" and room for 4, 3 characters and the terminator are written and
        // the answer is 3. A room of 0 was turned away above, as 0 - 1 would wrap round to a huge
        // count.
        const size_t count = std::min<size_t>(window->text.size(), wParam - 1);
        std::copy_n(window->text.data(), count, buffer);
        buffer[count] = u'\0';
        return static_cast<LRESULT>(count);
    }
    default:
        return 0;
    }
}

intptr_t GetWindowLongPtr(HWND hwnd, int index)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    // An unknown window and an unknown index both give 0, which a stored value can be too.
    if (!window)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<intptr_t>(window->style);
    case GWL_EXSTYLE:
        return static_cast<intptr_t>(window->exStyle);
    case GWLP_ID:
        return window->id;
    case GWLP_USERDATA:
        return window->userData;
    default:
        return 0;
    }
}

// Stores the value and answers the former one, or 0 for an unknown window or index. No message is
// sent and nothing is repainted, so a caller that changes the look of a window has to invalidate
// it itself.
intptr_t SetWindowLongPtr(HWND hwnd, int index, intptr_t value)
{
    Lock lock(TreeLock());
    WindowData* window = Find(hwnd);
    if (!window)
        return 0;
    intptr_t old = 0;
    switch (index) {
    case GWL_STYLE:
        // Visibility and the disabled state change through ShowWindow and EnableWindow.
        old = static_cast<intptr_t>(window->style);
        // The new value supplies the other bits, and these two are carried over from the present
        // style. A style read earlier and written back therefore cannot show, hide, enable or
        // disable the window.
        window->style = (static_cast<uint32_t>(value) & ~(WS_VISIBLE | WS_DISABLED)) |
                        (window->style & (WS_VISIBLE | WS_DISABLED));
        break;
    case GWL_EXSTYLE:
        old = static_cast<intptr_t>(window->exStyle);
        window->exStyle = static_cast<uint32_t>(value);
        break;
    case GWLP_ID:
        old = window->id;
        window->id = static_cast<int>(value);
        break;
    case GWLP_USERDATA:
        old = window->userData;
        window->userData = value;
        break;
    default:
        break;
    }
    return old;
}

// Asks by message rather than reading the record, so a procedure that answers the text messages
// itself is heard. The buffer has one extra place for the terminator, which the final resize cuts
// off.
std::u16string GetWindowText(HWND hwnd)
{
    const LRESULT length = SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0)
        return {};
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const LRESULT got = SendMessage(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    // The text may have changed between the two messages and the handler may answer anything, so
    // the count is held between 0 and the length first reported.
    text.resize(static_cast<size_t>(std::clamp<LRESULT>(got, 0, length)));
    return text;
}

bool SetWindowText(HWND hwnd, std::u16string_view text)
{
    // A string view need not end in a null, which WM_SETTEXT relies on, hence the copy.
    const std::u16string copy(text);
    return IsWindow(hwnd) && SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str())) != 0;
}

std::u16string GetClassName(HWND hwnd)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    return window ? window->className : std::u16string();
}

uint32_t GetClassStyle(HWND hwnd)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    return window ? window->classStyle : 0;
}

int GetDlgCtrlID(HWND hwnd)
{
    return static_cast<int>(GetWindowLongPtr(hwnd, GWLP_ID));
}

HWND GetDlgItem(HWND parent, int id)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(parent);
    if (!window)
        return nullptr;
    // Looks at direct children only, not deeper. When two have the same id, the one higher in the
    // z-order wins.
    for (HWND child : window->children)
        if (Find(child)->id == id)
            return child;
    return nullptr;
}

HWND GetParent(HWND hwnd)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window)
        return nullptr;
    // The style decides, not the place in the tree: a window with WS_CHILD answers its parent, or
    // none when that is the desktop, and others answer their owner.
    if (window->style & WS_CHILD)
        return window->parent == Desktop() ? nullptr : window->parent;
    return window->owner;
}

// Moves a window below another one, or to the top level when `newParent` is null. The style is
// left alone, WS_CHILD included. None is the answer on failure, but also on success when the
// window was top-level before.
HWND SetParent(HWND hwnd, HWND newParent)
{
    HWND oldParent = nullptr;
    Rect oldArea;
    bool visible = false;
    {
        Lock lock(TreeLock());
        WindowData* window = Find(hwnd);
        if (!window || (newParent && !Find(newParent)) || hwnd == newParent)
            return nullptr;
        if (newParent && InSubtree(hwnd, newParent))
            return nullptr;  // a window cannot go below itself
        oldParent = window->parent;
        oldArea = window->rect;
        visible = (window->style & WS_VISIBLE) != 0;
        const HWND target = newParent ? newParent : Desktop();
        // Unlinked first, because the old and the new parent can be the same and the handle would
        // then stand in the list twice.
        Unlink(*ChildrenOf(oldParent), hwnd);
        if (newParent) {
            // Goes to the top of the new siblings, whereas a newly created child goes to the
            // bottom.
            ChildrenOf(target)->insert(ChildrenOf(target)->begin(), hwnd);
        } else {
            LinkAtTop(*ChildrenOf(target), hwnd, (window->exStyle & WS_EX_TOPMOST) != 0);
        }
        // The rectangle keeps its numbers, which from now on count from the new parent's client
        // area.
        window->parent = target;
    }
    // The backend gives up the window as a top-level one here; NotifyTopLevel below reports it
    // again if it is still, or has become, top-level.
    if (oldParent == Desktop()) {
        if (auto backend = GetBackend())
            backend->TopLevelDestroyed(hwnd);
    }
    if (visible) {
        RedrawParentArea(oldParent, oldArea);
        InvalidateRect(hwnd, nullptr, true);
    }
    NotifyTopLevel(hwnd);
    return oldParent == Desktop() ? nullptr : oldParent;
}

HWND GetAncestor(HWND hwnd, int relation)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window)
        return nullptr;
    switch (relation) {
    case GA_PARENT:
        // Gives the desktop for a top-level window, where GetParent gives the owner or none.
        return window->parent;
    case GA_ROOT:
        return TopLevelOf(*window, nullptr)->handle;
    case GA_ROOTOWNER: {
        const WindowData* root = TopLevelOf(*window, nullptr);
        // Climbs from owner to owner until a window has none: a list owned by a dialog that the
        // main window owns leads to the main window.
        while (const WindowData* owner = Find(root->owner))
            root = TopLevelOf(*owner, nullptr);
        return root->handle;
    }
    default:
        return nullptr;
    }
}

HWND GetWindow(HWND hwnd, int relation)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window)
        return nullptr;
    if (relation == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front();
    if (relation == GW_OWNER)
        return window->owner;
    // For a top-level window these are the desktop's children. The front of the list is the top of
    // the z-order, so the next window is the one below and the previous one the one above.
    const std::vector<HWND>& siblings = *ChildrenOf(window->parent);
    const auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == siblings.begin() ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

bool IsChild(HWND parent, HWND hwnd)
{
    Lock lock(TreeLock());
    // A window does not count as its own child.
    return hwnd != parent && Find(parent) && InSubtree(parent, hwnd);
}

HWND GetDesktopWindow()
{
    return Desktop();
}

// Works in up to three stages: hiding, which returns early; changing to maximised, minimised or
// restored; then showing and activating. The result is whether the window was visible before, not
// whether the call succeeded. Minimising or restoring a hidden window also makes it visible.
bool ShowWindow(HWND hwnd, int command)
{
    bool wasVisible = false;
    HWND parent = nullptr;
    Rect area;
    bool topLevel = false;
    {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        if (!window)
            return false;
        wasVisible = (window->style & WS_VISIBLE) != 0;
        parent = window->parent;
        area = window->rect;
        topLevel = parent == Desktop();
    }
    if (command == SW_HIDE) {
        if (!wasVisible)
            return false;
        // Sent while the window still counts as visible. The handler may destroy the window, so it
        // is looked up again before its style is changed.
        SendMessage(hwnd, WM_SHOWWINDOW, 0, 0);
        {
            Lock lock(TreeLock());
            if (WindowData* window = Find(hwnd))
                window->style &= ~WS_VISIBLE;
        }
        DropCaptureFrom(hwnd);
        DropFocusFrom(hwnd, true);
        RedrawParentArea(parent, area);
        NotifyTopLevel(hwnd);
        return true;
    }

    if (command == SW_MAXIMIZE || command == SW_RESTORE || command == SW_MINIMIZE ||
        command == SW_SHOWMINIMIZED) {
        Rect target;
        uint32_t kind = SIZE_RESTORED;
        {
            Lock lock(TreeLock());
            WindowData* window = Find(hwnd);
            if (!window)
                return wasVisible;
            if (command == SW_MAXIMIZE) {
                // The rectangle to return to is saved only from the normal state. A 300 by 200
                // window that is maximised and then minimised still restores to 300 by 200; saving
                // it again would store the maximised size.
                if (!(window->style & (WS_MAXIMIZE | WS_MINIMIZE)))
                    window->restore = window->rect;
                window->style = (window->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
                const WindowData* p = Find(window->parent);
                // A window whose parent has a record fills that parent's client area; otherwise
                // the backend's screen size is used.
                if (p) {
                    target = {0, 0, p->client.Width(), p->client.Height()};
                } else {
                    const Size screen = GetScreenSize();
                    target = {0, 0, screen.cx, screen.cy};
                }
                kind = SIZE_MAXIMIZED;
            } else if (command == SW_RESTORE) {
                const bool changed = (window->style & (WS_MAXIMIZE | WS_MINIMIZE)) != 0;
                window->style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
                // Restoring a window that is neither maximised nor minimised keeps it where it is,
                // as there may be no saved rectangle.
                target = changed ? window->restore : window->rect;
            } else {
                if (!(window->style & (WS_MAXIMIZE | WS_MINIMIZE)))
                    window->restore = window->rect;
                window->style = (window->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
                target = window->rect;
                kind = SIZE_MINIMIZED;
            }
        }
        if (kind == SIZE_MINIMIZED) {
            DropFocusFrom(hwnd, true);
            // Minimising leaves the rectangle as it was and only reports the state, with 0 as the
            // size.
            SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
        } else {
            Rect before;
            GetClientRect(hwnd, &before);
            SetWindowPos(hwnd, nullptr, target.left, target.top, target.Width(), target.Height(),
                         SWP_NOZORDER | SWP_NOACTIVATE);
            Rect after;
            GetClientRect(hwnd, &after);
            // SetWindowPos sends WM_SIZE only when the size differs. A window that already fills
            // the screen would not hear that it became maximised, so the message is sent here.
            if (after == before)  // the size stayed, but the state changed
                SendSizeAndMove(hwnd, false, true);
        }
    }

    if (!wasVisible) {
        // Like hiding, this tells the window first and sets the bit afterwards, on a fresh lookup.
        SendMessage(hwnd, WM_SHOWWINDOW, 1, 0);
        {
            Lock lock(TreeLock());
            if (WindowData* window = Find(hwnd))
                window->style |= WS_VISIBLE;
        }
        InvalidateRect(hwnd, nullptr, true);
        NotifyTopLevel(hwnd);
    }
    // Only top-level windows are activated, and not by the commands that show without activating
    // or that minimise.
    const bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_MINIMIZE &&
                          command != SW_SHOWMINIMIZED;
    if (topLevel && activate)
        SetActiveWindow(hwnd);
    return wasVisible;
}

bool IsWindowVisible(HWND hwnd)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    return window && VisibleLocked(*window);
}

bool IsZoomed(HWND hwnd)
{
    // An unknown window has style 0 here, so the answer is false.
    return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_MAXIMIZE) != 0;
}

bool IsIconic(HWND hwnd)
{
    return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_MINIMIZE) != 0;
}

// Changes place, size and z-order in one step under the lock, then resizes the backing and sends
// the messages. MoveWindow, BringWindowToTop and the maximise and restore commands come through
// here, so the rules on messages and repainting are kept in one place.
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, uint32_t flags)
{
    HWND parent = nullptr;
    Rect oldRect;
    Rect newRect;
    bool visible = false;
    {
        Lock lock(TreeLock());
        WindowData* window = Find(hwnd);
        if (!window)
            return false;
        parent = window->parent;
        oldRect = window->rect;
        newRect = oldRect;
        // The move comes first, as the new size counts from the moved corner. A window at 10, 10
        // of 100 by 50, set to 30, 10 with 50 by -5, ends as left 30, top 10, right 80, bottom 10:
        // a negative size counts as 0.
        if (!(flags & SWP_NOMOVE))
            newRect = oldRect.Offset(x - oldRect.left, y - oldRect.top);
        if (!(flags & SWP_NOSIZE)) {
            newRect.right = newRect.left + std::max(cx, 0);
            newRect.bottom = newRect.top + std::max(cy, 0);
        }
        window->rect = newRect;
        window->client = {0, 0, newRect.Width(), newRect.Height()};
        if (!(flags & SWP_NOZORDER) && insertAfter != hwnd) {
            std::vector<HWND>& siblings = *ChildrenOf(parent);
            // These two special values change the topmost bit lastingly, and do so before
            // `topmost` is read, so that the window is linked among the right group.
            if (insertAfter == HWND_TOPMOST)
                window->exStyle |= WS_EX_TOPMOST;
            else if (insertAfter == HWND_NOTOPMOST)
                window->exStyle &= ~WS_EX_TOPMOST;
            const bool topmost = (window->exStyle & WS_EX_TOPMOST) != 0;
            auto after = std::find(siblings.begin(), siblings.end(), insertAfter);
            if (insertAfter == HWND_BOTTOM) {
                Unlink(siblings, hwnd);
                siblings.push_back(hwnd);
            } else if (after != siblings.end()) {
                Unlink(siblings, hwnd);
                // Unlinking shifts the list, so the place has to be found again. In A, B, C,
                // putting C behind A gives A, C, B. A handle that is neither a sibling nor one of
                // the special values leaves the order as it was.
                after = std::find(siblings.begin(), siblings.end(), insertAfter);
                siblings.insert(after + 1, hwnd);
            } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
                Unlink(siblings, hwnd);
                LinkAtTop(siblings, hwnd, topmost);
            }
        }
        visible = (window->style & WS_VISIBLE) != 0;
    }
    const bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    const bool sized = newRect.Width() != oldRect.Width() || newRect.Height() != oldRect.Height();
    // Done ahead of WM_SIZE, so a handler that draws finds a backing of the new size.
    if (sized)
        SyncBacking(hwnd);
    // Hiding comes before the move and size messages and showing after them, so the window appears
    // only once it has been laid out.
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    SendSizeAndMove(hwnd, moved, sized);
    // The old rectangle is repainted in the parent and the whole window anew. A call that may
    // change the z-order counts as a change even when place and size stay.
    if (visible && !(flags & SWP_NOREDRAW) && (moved || sized || !(flags & SWP_NOZORDER))) {
        RedrawParentArea(parent, oldRect);
        InvalidateRect(hwnd, nullptr, true);
    }
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    NotifyTopLevel(hwnd);
    return true;
}

bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<uint32_t>(SWP_NOREDRAW)));
}

bool BringWindowToTop(HWND hwnd)
{
    // An ordinary window stops below the topmost ones, and the window is not activated.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

bool GetWindowRect(HWND hwnd, Rect* rect)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window || !rect)
        return false;
    // Steps back from the client origin to the outer corner: with the client area at 2, 25 in the
    // window and its origin at 102, 125 on the screen, the window starts at 100, 100.
    const Point origin = ClientOriginOnScreen(*window);
    *rect = {origin.x - window->client.left, origin.y - window->client.top, 0, 0};
    rect->right = rect->left + window->rect.Width();
    rect->bottom = rect->top + window->rect.Height();
    return true;
}

// Answers in the window's own client coordinates, so left and top are 0 and right and bottom are
// the width and height.
bool GetClientRect(HWND hwnd, Rect* rect)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window || !rect)
        return false;
    *rect = {0, 0, window->client.Width(), window->client.Height()};
    return true;
}

// Adds the client origin on the screen, and ScreenToClient subtracts it. On failure the point is
// left as it was.
bool ClientToScreen(HWND hwnd, Point* point)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window || !point)
        return false;
    const Point origin = ClientOriginOnScreen(*window);
    point->x += origin.x;
    point->y += origin.y;
    return true;
}

bool ScreenToClient(HWND hwnd, Point* point)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    if (!window || !point)
        return false;
    const Point origin = ClientOriginOnScreen(*window);
    point->x -= origin.x;
    point->y -= origin.y;
    return true;
}

bool MapWindowPoints(HWND from, HWND to, Point* points, int count)
{
    Lock lock(TreeLock());
    Point fromOrigin;
    Point toOrigin;
    // Null or the desktop stands for screen coordinates. Both windows are looked up before a point
    // is touched, so a failure leaves them all unchanged.
    if (from && from != Desktop()) {
        const WindowData* window = Find(from);
        if (!window)
            return false;
        fromOrigin = ClientOriginOnScreen(*window);
    }
    if (to && to != Desktop()) {
        const WindowData* window = Find(to);
        if (!window)
            return false;
        toOrigin = ClientOriginOnScreen(*window);
    }
    for (int i = 0; i < count; ++i) {
        // From a client origin of 100, 50 to one of 80, 40, the point 5, 5 becomes 25, 15.
        points[i].x += fromOrigin.x - toOrigin.x;
        points[i].y += fromOrigin.y - toOrigin.y;
    }
    return true;
}

bool MapWindowRect(HWND from, HWND to, Rect* rect)
{
    // Two corners are enough, because the mapping only shifts and the size stays.
    Point corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    if (!MapWindowPoints(from, to, corners, 2))
        return false;
    *rect = {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    return true;
}

// Goes down the tree one level at a time, taking at each level the first visible window in z-order
// that contains the point, and answers the deepest one reached. The lock is held throughout,
// because `level` points into the records.
HWND WindowFromPoint(Point screen)
{
    Lock lock(TreeLock());
    HWND found = nullptr;
    Point origin{0, 0};  // client origin of `found`'s parent on the screen
    const std::vector<HWND>* level = &Registry().desktop.children;
    for (;;) {
        HWND hit = nullptr;
        for (HWND h : *level) {
            const WindowData* w = Find(h);
            if ((w->style & WS_VISIBLE) && w->rect.Offset(origin.x, origin.y).Contains(screen.x, screen.y)) {
                hit = h;
                break;
            }
        }
        if (!hit)
            return found;
        const WindowData* w = Find(hit);
        // A disabled child gives way to its parent and is not searched further. A disabled
        // top-level window is still found, as nothing has been found above it.
        if (found && (w->style & WS_DISABLED))
            return found;
        found = hit;
        // Window rectangles count from the parent's client area, so the origins add up: a child at
        // 10 in a client area starting at 100 is tested at 110.
        origin = {origin.x + w->rect.left + w->client.left, origin.y + w->rect.top + w->client.top};
        // A point on the window but outside its client area belongs to the window itself, not to
        // its children.
        if (!w->client.Offset(origin.x - w->client.left, origin.y - w->client.top).Contains(screen.x, screen.y))
            return found;
        level = &w->children;
    }
}

bool EnableWindow(HWND hwnd, bool enable)
{
    bool wasDisabled = false;
    {
        Lock lock(TreeLock());
        WindowData* window = Find(hwnd);
        if (!window)
            return false;
        wasDisabled = (window->style & WS_DISABLED) != 0;
        // Nothing to do when the state is already the one asked for, so WM_ENABLE comes only with
        // a change. The answer is whether the window was disabled before the call; an unknown
        // window gives false.
        if (wasDisabled == !enable)
            return wasDisabled;
        if (enable)
            window->style &= ~WS_DISABLED;
        else
            window->style |= WS_DISABLED;
    }
    if (!enable) {
        // A disabled window takes no input, so neither it nor its descendants may keep the capture
        // or the focus. Enabling it does not bring them back.
        DropCaptureFrom(hwnd);
        DropFocusFrom(hwnd, true);
    }
    SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

bool IsWindowEnabled(HWND hwnd)
{
    Lock lock(TreeLock());
    const WindowData* window = Find(hwnd);
    // Looks at the window's own bit only; a window below a disabled parent still answers true.
    return window && !(window->style & WS_DISABLED);
}

// Moves the keyboard focus, or takes it away when the handle is null. None is the answer when the
// window is refused and also when nothing had the focus, so a caller that needs to know asks
// GetFocus.
HWND SetFocus(HWND hwnd)
{
    HWND old = nullptr;
    {
        Lock lock(TreeLock());
        old = Registry().focus;
        if (hwnd) {
            const WindowData* window = Find(hwnd);
            if (!window)
                return nullptr;
            // The whole chain of parents is checked, since a window below a disabled or minimised
            // one cannot take input.
            for (const WindowData* w = window; w; w = Find(w->parent))
                if (w->style & (WS_DISABLED | WS_MINIMIZE))
                    return nullptr;
        }
        if (old == hwnd)
            return old;
        // Set before either message, so both handlers already see the new focus.
        Registry().focus = hwnd;
    }
    // The losing window hears first and is told who gets the focus; the gaining one is told who
    // had it.
    if (old)
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd)
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus()
{
    Lock lock(TreeLock());
    return Registry().focus;
}

// Gives the capture to a window and answers the former holder. That holder is told through
// WM_CAPTURECHANGED, with the new window in the LPARAM, while setting the capture again on its
// holder sends nothing.
HWND SetCapture(HWND hwnd)
{
    HWND old = nullptr;
    {
        Lock lock(TreeLock());
        if (!Find(hwnd))
            return nullptr;
        old = Registry().capture;
        if (old == hwnd)
            return old;
        Registry().capture = hwnd;
    }
    if (old)
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

bool ReleaseCapture()
{
    HWND old = nullptr;
    {
        Lock lock(TreeLock());
        old = Registry().capture;
        // Cleared whoever holds it, and before the message, so a handler that asks finds no
        // capture. Calling it when nothing is captured does no harm and also gives true.
        Registry().capture = nullptr;
    }
    if (old)
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return true;
}

HWND GetCapture()
{
    Lock lock(TreeLock());
    return Registry().capture;
}

HWND GetActiveWindow()
{
    Lock lock(TreeLock());
    return Registry().active;
}

HWND SetActiveWindow(HWND hwnd)
{
    HWND old = nullptr;
    {
        Lock lock(TreeLock());
        const WindowData* window = Find(hwnd);
        // Only top-level windows can be active; a child is refused with none.
        if (!window || window->parent != Desktop())
            return nullptr;
        old = Registry().active;
        if (old == hwnd)
            return old;
        Registry().active = hwnd;
    }
    // The old window is told it is inactive before the new one is told it is active, each with the
    // other's handle. The focus is not moved here.
    if (old)
        SendMessage(old, WM_ACTIVATE, 0, reinterpret_cast<LPARAM>(hwnd));
    SendMessage(hwnd, WM_ACTIVATE, 1, reinterpret_cast<LPARAM>(old));
    return old;
}

}  // namespace platform
