#pragma once

#include <atomic>
#include <cstdint>

namespace platform {

// A test hook in the raw storage layer (RawDevice) and the file layer (OpenFile streams): it
// makes a chosen write or flush fail as a failing card or a full disk would, through the same
// error paths as a real failure. Off until a test arms it; while off it costs one branch.
// Writes and flushes are counted together, from 1, from the arm call on.
class WriteFaultInjection {
public:
    enum class Fault {
        None,        // count the writes and flushes only
        FailOne,     // the nth write or flush fails with an I/O error; the others succeed
        DeviceGone,  // from the nth write or flush on, every operation fails: the device has gone
        NoSpace,     // from the nth write or flush on, every write fails: no space left on the device
    };

    static void Arm(Fault fault, uint64_t nth = 0);
    static void Disarm();
    // Writes and flushes since the arm call.
    static uint64_t Operations();

    // For the layers: 0 when the operation may go ahead, else the errno it fails with.
    static int BeforeWrite() { return Armed() ? OnWriteOrFlush() : 0; }
    static int BeforeFlush() { return Armed() ? OnWriteOrFlush() : 0; }
    // Opens, reads and seeks fail only once the device has gone; they are not counted.
    static int BeforeAccess() { return Armed() ? OnAccess() : 0; }
    static bool Armed() { return s_armed.load(std::memory_order_relaxed); }

private:
    static int OnWriteOrFlush();
    static int OnAccess();

    static std::atomic<bool> s_armed;
};

}  // namespace platform
