/*
 * Holds the installed backend together with the id of its UI thread, and answers questions about
 * both. One mutex guards the pair, so a reader never sees a new backend with the old thread. The
 * file also supplies the Backend defaults for file names and the clipboard, and the broadcast of a
 * screen change.
 */
#include "platform/ui/Backend.h"

#include "platform/ui/Clipboard.h"
#include "platform/ui/FileChooserText.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowTree.h"

#include <mutex>
#include <thread>

namespace platform {

namespace {

struct BackendSlot {
    std::mutex lock;
    std::shared_ptr<Backend> backend;
    std::thread::id uiThread;
};

BackendSlot& Slot()
{
    // Never deleted, so threads still running while the process exits can lock it.
    static BackendSlot* slot = new BackendSlot;
    return *slot;
}

}  // namespace

void SetBackend(std::unique_ptr<Backend> backend)
{
    // The UI thread's queue exists from now on, so that work asked of it waits there until
    // the thread looks at its messages.
    if (backend)
        detail::EnsureThreadQueue();
    std::lock_guard<std::mutex> guard(Slot().lock);
    Slot().backend = std::move(backend);
    // Without a backend the id is the default one, which matches no running thread.
    Slot().uiThread = Slot().backend ? std::this_thread::get_id() : std::thread::id();
}

std::shared_ptr<Backend> GetBackend()
{
    std::lock_guard<std::mutex> guard(Slot().lock);
    // The caller's shared reference keeps the backend alive even if it is replaced meanwhile.
    return Slot().backend;
}

Size GetScreenSize()
{
    auto backend = GetBackend();
    return backend ? backend->ScreenSize() : Size{};
}

namespace {

constexpr WPARAM kDisplayBitsPerPixel = 32;

}  // namespace

void BroadcastDisplayChange(Size screen)
{
    std::vector<HWND> topLevels;
    {
        // The list is copied under the tree lock and the posting done after it is released, so
        // windows may come and go during the loop.
        std::lock_guard<std::recursive_mutex> lock(detail::TreeLock());
        if (const std::vector<HWND>* windows = detail::ChildrenOf(detail::Desktop()))
            topLevels = *windows;
    }
    const LPARAM size = MakeLParam(screen.cx, screen.cy);
    for (HWND top : topLevels)
        PostMessage(top, WM_DISPLAYCHANGE, kDisplayBitsPerPixel, size);
}

bool Backend::ChooseFileAndName(const FileChooserRequest& request, FileChooserResult* result)
{
    // On a cancel, fileName is left as it was.
    if (!ChooseFile(request, &result->path))
        return false;
    result->fileName = FileNamePart(result->path);
    return true;
}

bool Backend::SetClipboardText(std::u16string_view text)
{
    return SetProcessClipboardText(text);
}

std::optional<std::u16string> Backend::GetClipboardText()
{
    return GetProcessClipboardText();
}

bool IsUiThread()
{
    return detail::IsUiThreadId(std::this_thread::get_id());
}

namespace detail {

bool IsUiThreadId(std::thread::id thread)
{
    std::lock_guard<std::mutex> guard(Slot().lock);
    return Slot().backend && Slot().uiThread == thread;
}

std::thread::id UiThreadId()
{
    std::lock_guard<std::mutex> guard(Slot().lock);
    return Slot().uiThread;
}

}  // namespace detail

}  // namespace platform
