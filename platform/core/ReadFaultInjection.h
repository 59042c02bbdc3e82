#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// A test hook in the raw storage layer (RawDevice): it makes chosen ranges of a device
// unreadable, as a card's damaged sectors are, so that every read touching them fails with an
// I/O error through the same path as a real failure, and counts the reads that failed so. Off
// until a test sets a range; while off it costs one branch.
class ReadFaultInjection {
public:
    // Reads touching bytes [begin, end) of the backing device or image fail; the ranges set
    // before are forgotten, and so is the count of failed reads.
    static void MakeUnreadable(uint64_t begin, uint64_t end);
    // Adds [begin, end) to the unreadable ranges.
    static void AddUnreadable(uint64_t begin, uint64_t end);
    // Makes one sector of `sectorBytes` unreadable in every `every` sectors of [begin, end), the
    // first at `begin`: damage spread over a worn card.
    static void AddUnreadableEvery(uint64_t begin, uint64_t end, uint64_t sectorBytes, uint64_t every);
    static void Clear();
    // The reads that failed since the ranges were set.
    static uint64_t FailedReads();

    // For the layer: 0 when a read of `bytes` at `offset` may go ahead, else the errno it fails with.
    static int BeforeRead(uint64_t offset, uint64_t bytes) { return Armed() ? OnRead(offset, bytes) : 0; }
    static bool Armed() { return s_armed.load(std::memory_order_relaxed); }

private:
    static int OnRead(uint64_t offset, uint64_t bytes);

    static std::atomic<bool> s_armed;
};

}  // namespace platform
