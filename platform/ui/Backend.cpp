#include "platform/ui/Backend.h"

#include "platform/ui/ThreadQueue.h"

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
    Slot().uiThread = Slot().backend ? std::this_thread::get_id() : std::thread::id();
}

std::shared_ptr<Backend> GetBackend()
{
    std::lock_guard<std::mutex> guard(Slot().lock);
    return Slot().backend;
}

Size GetScreenSize()
{
    auto backend = GetBackend();
    return backend ? backend->ScreenSize() : Size{};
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
