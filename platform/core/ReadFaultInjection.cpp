#include "platform/core/ReadFaultInjection.h"

#include <cerrno>
#include <mutex>

namespace platform {

namespace {

std::mutex g_lock;
uint64_t g_begin = 0;
uint64_t g_end = 0;

}  // namespace

std::atomic<bool> ReadFaultInjection::s_armed{false};

void ReadFaultInjection::MakeUnreadable(uint64_t begin, uint64_t end)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_begin = begin;
    g_end = end;
    s_armed.store(true, std::memory_order_relaxed);
}

void ReadFaultInjection::Clear()
{
    std::lock_guard<std::mutex> guard(g_lock);
    s_armed.store(false, std::memory_order_relaxed);
    g_begin = g_end = 0;
}

int ReadFaultInjection::OnRead(uint64_t offset, uint64_t bytes)
{
    std::lock_guard<std::mutex> guard(g_lock);
    return offset < g_end && g_begin < offset + bytes ? EIO : 0;
}

}  // namespace platform
