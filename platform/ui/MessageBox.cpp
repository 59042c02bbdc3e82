#include "platform/ui/MessageBox.h"

#include "platform/ui/ThreadQueue.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowTree.h"

namespace platform {

namespace {

// The thread that shows what the owner asks for: the owner's own, else the UI thread.
std::thread::id ShowingThread(HWND owner)
{
    {
        std::lock_guard<std::recursive_mutex> lock(detail::TreeLock());
        if (const detail::WindowData* window = detail::Find(owner))
            return window->thread;
    }
    return detail::UiThreadId();
}

// Runs `show` modally for the owner on the calling thread: the owner's top-level window takes
// no input meanwhile and gets its focus back afterwards.
template <typename Show>
LRESULT ShowModal(HWND owner, Show&& show)
{
    HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
    const HWND focus = GetFocus();
    const bool disable = top && IsWindowEnabled(top);
    if (disable)
        EnableWindow(top, false);
    const LRESULT result = show();
    if (disable) {
        EnableWindow(top, true);
        if (focus && IsWindow(focus))
            SetFocus(focus);
    }
    return result;
}

template <typename Show>
LRESULT ShowOnOwnersThread(HWND owner, Show show)
{
    const std::thread::id thread = ShowingThread(owner);
    if (thread == std::thread::id())
        return 0;
    LRESULT result = 0;
    if (!detail::RunOnThread(thread, [owner, show] { return ShowModal(owner, show); }, &result))
        return 0;
    return result;
}

}  // namespace

int DefaultMessageBoxAnswer(uint32_t type)
{
    const bool second = (type & MB_DEFMASK) == MB_DEFBUTTON2;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return second ? IDCANCEL : IDOK;
    case MB_YESNO:
        return second ? IDNO : IDYES;
    default:
        return IDOK;
    }
}

int MessageBox(HWND owner, std::u16string_view text, std::u16string_view caption, uint32_t type)
{
    MessageBoxRequest request;
    request.owner = IsWindow(owner) ? owner : nullptr;
    request.text = std::u16string(text);
    request.caption = std::u16string(caption);
    request.type = type;
    return static_cast<int>(ShowOnOwnersThread(request.owner, [request]() -> LRESULT {
        auto backend = GetBackend();
        return backend ? backend->ShowMessageBox(request) : 0;
    }));
}

bool ChooseFile(const FileChooserRequest& request, std::u16string* path)
{
    if (!path)
        return false;
    FileChooserRequest copy = request;
    if (!IsWindow(copy.owner))
        copy.owner = nullptr;
    auto chosen = std::make_shared<std::u16string>();
    const LRESULT ok = ShowOnOwnersThread(copy.owner, [copy, chosen]() -> LRESULT {
        auto backend = GetBackend();
        return backend && backend->ChooseFile(copy, chosen.get()) ? 1 : 0;
    });
    if (ok)
        *path = *chosen;
    return ok != 0;
}

}  // namespace platform
