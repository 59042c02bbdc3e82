/*
 * Counts writes and flushes while armed and decides which fail, and with which errno. The inline
 * checks read s_armed without the lock and call in here only when it is set; the other state is
 * used under one mutex. Arm restarts the count, while Disarm leaves it readable.
 */
#include "platform/core/WriteFaultInjection.h"

#include <cerrno>
#include <mutex>

namespace platform {

namespace {

std::mutex g_lock;
WriteFaultInjection::Fault g_fault = WriteFaultInjection::Fault::None;
uint64_t g_nth = 0;
uint64_t g_count = 0;
bool g_gone = false;

}  // namespace

std::atomic<bool> WriteFaultInjection::s_armed{false};

void WriteFaultInjection::Arm(Fault fault, uint64_t nth)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_fault = fault;
    g_nth = nth;
    g_count = 0;
    g_gone = false;
    s_armed.store(true, std::memory_order_relaxed);
}

void WriteFaultInjection::Disarm()
{
    std::lock_guard<std::mutex> guard(g_lock);
    s_armed.store(false, std::memory_order_relaxed);
    g_fault = Fault::None;
    g_gone = false;
}

uint64_t WriteFaultInjection::Operations()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_count;
}

int WriteFaultInjection::OnWriteOrFlush()
{
    std::lock_guard<std::mutex> guard(g_lock);
    ++g_count;
    // Also covers a thread that saw s_armed set just before Disarm. With nth 0, FailOne never
    // fires, as the count is already 1 here.
    if (g_fault == Fault::None || g_count < g_nth)
        return 0;
    switch (g_fault) {
    case Fault::FailOne: return g_count == g_nth ? EIO : 0;
    // The flag makes later opens, reads and seeks fail too, through OnAccess.
    case Fault::DeviceGone: g_gone = true; return ENODEV;
    case Fault::NoSpace: return ENOSPC;
    case Fault::None: break;
    }
    return 0;
}

int WriteFaultInjection::OnAccess()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_gone ? ENODEV : 0;
}

}  // namespace platform
