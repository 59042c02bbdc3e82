/*
 * Keeps disjoint byte ranges and tells whether a read touches one, counting those that do. One
 * mutex guards ranges and count, while the armed flag is read without it, so that unarmed reads
 * never take the lock.
 */
#include "platform/core/ReadFaultInjection.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <map>
#include <mutex>

namespace platform {

namespace {

std::mutex g_lock;
// The unreadable ranges by their first byte, each to its end; none overlap.
std::map<uint64_t, uint64_t> g_ranges;
uint64_t g_failed = 0;

// The caller holds g_lock. Ranges that overlap or just meet are merged: [512, 1024) added to [0,
// 512) and [1024, 1536) leaves the single range [0, 1536).
void AddRange(uint64_t begin, uint64_t end)
{
    if (begin >= end)
        return;
    auto next = g_ranges.upper_bound(begin);
    if (next != g_ranges.begin() && std::prev(next)->second >= begin) {
        --next;
        begin = next->first;
    }
    while (next != g_ranges.end() && next->first <= end) {
        end = std::max(end, next->second);
        next = g_ranges.erase(next);
    }
    g_ranges[begin] = end;
}

bool Touches(uint64_t offset, uint64_t bytes)
{
    // Of the ranges that begin before the read's end, the last one also ends last, as none
    // overlap, so looking at it alone is enough.
    auto after = g_ranges.lower_bound(offset + bytes);
    if (after == g_ranges.begin())
        return false;
    return std::prev(after)->second > offset;
}

}  // namespace

std::atomic<bool> ReadFaultInjection::s_armed{false};

void ReadFaultInjection::MakeUnreadable(uint64_t begin, uint64_t end)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_ranges.clear();
    g_failed = 0;
    AddRange(begin, end);
    s_armed.store(true, std::memory_order_relaxed);
}

void ReadFaultInjection::AddUnreadable(uint64_t begin, uint64_t end)
{
    std::lock_guard<std::mutex> guard(g_lock);
    AddRange(begin, end);
    s_armed.store(true, std::memory_order_relaxed);
}

void ReadFaultInjection::AddUnreadableEvery(uint64_t begin, uint64_t end, uint64_t sectorBytes, uint64_t every)
{
    std::lock_guard<std::mutex> guard(g_lock);
    // An `every` of 0 would never advance, so it adds nothing. With 512-byte sectors, 4 marks
    // those at 0, 2048 and so on.
    for (uint64_t at = begin; every != 0 && at + sectorBytes <= end; at += every * sectorBytes)
        AddRange(at, at + sectorBytes);
    s_armed.store(true, std::memory_order_relaxed);
}

void ReadFaultInjection::Clear()
{
    std::lock_guard<std::mutex> guard(g_lock);
    s_armed.store(false, std::memory_order_relaxed);
    g_ranges.clear();
    g_failed = 0;
}

uint64_t ReadFaultInjection::FailedReads()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_failed;
}

int ReadFaultInjection::OnRead(uint64_t offset, uint64_t bytes)
{
    std::lock_guard<std::mutex> guard(g_lock);
    // Clear may have run since the flag was read; the read then finds no range and goes ahead.
    if (!Touches(offset, bytes))
        return 0;
    ++g_failed;
    return EIO;
}

}  // namespace platform
