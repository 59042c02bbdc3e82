/*
 * Keeps at most one spare write buffer, handed over under a mutex so that two callers cannot get
 * the same one.
 */
#include "card/WriteBufferStore.h"

#include <mutex>

namespace WriteBufferStore {

namespace {

struct Kept {
    std::mutex mutex;
    std::unique_ptr<char[]> buffer;
};

Kept& TheKept()
{
    static Kept kept;
    return kept;
}

}  // namespace

std::unique_ptr<char[]> Take()
{
    Kept& kept = TheKept();
    {
        std::lock_guard<std::mutex> guard(kept.mutex);
        if (kept.buffer)
            return std::move(kept.buffer);
    }
    // Allocated after the lock is released, so other callers do not wait for it.
    return std::unique_ptr<char[]>(new char[kBufferBytes]);
}

void GiveBack(std::unique_ptr<char[]> buffer)
{
    Kept& kept = TheKept();
    std::lock_guard<std::mutex> guard(kept.mutex);
    if (!kept.buffer)
        kept.buffer = std::move(buffer);
}

}  // namespace WriteBufferStore
