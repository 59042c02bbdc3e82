/*
 * Times reads and rewrites near the end of the card and hands both speeds as one text to the
 * function set by SetSpeedReport, or to the trace by default. SDCardSpeedTest opens the card with
 * its volume dismounted, reads 10 blocks, then reads and writes back 2000 more, and closes the
 * card on every path before returning.
 */
#include <algorithm>
#include <atomic>
#include <cstdio>

#include "card/CDiskSystem.h"
#include "base/LibTrace.h"
#include "card/CardLayout.h"
#include "platform/core/PageBuffer.h"
#include "platform/core/Text.h"
#include "platform/core/Tick.h"

namespace {

constexpr uint32_t kBlock = 64 * 1024;
constexpr int kReadBlocks = 10;
// 2000 blocks of 64 KiB make the 0x7D00000 bytes of kWrittenBytes, and the progress divisor 20
// also rests on this count, so the three change together.
constexpr int kWriteBlocks = 2000;
constexpr uint32_t kWrittenBytes = 0x7D00000;  // the 125 MiB of the write test
constexpr uint32_t kReadLabel = 132;
constexpr uint32_t kWriteLabel = 133;

void TraceReport(const std::u16string& text)
{
    LibTrace("CDiskSystem::SDCardSpeedTest - %s\n", platform::ToUtf8(text).c_str());
}

std::atomic<CDiskSystem::SpeedReport> g_speedReport{&TraceReport};

// Both tests can finish within one tick of the clock: a speed is then worked out over 1 ms.
uint32_t ElapsedSince(uint32_t start)
{
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32.
    return std::max<uint32_t>(1, platform::TickCount() - start);
}

}  // namespace

void CDiskSystem::SetSpeedReport(SpeedReport report)
{
    // Null restores the trace, so the pointer called at the end of a test is never null.
    g_speedReport = report ? report : &TraceReport;
}

int CDiskSystem::SDCardSpeedTest(const char16_t* drive, ProgressCallback callback, uintptr_t user)
{
    uint64_t sectors = 0;
    if (const int opened = OpenForTool(drive, true, &sectors); opened != kCardToolOk) {
        CloseTool();
        return WriterOpenFailure(opened);
    }
    platform::PageBuffer readBlock(kBlock);
    platform::PageBuffer writeBlock(kBlock);
    platform::PageBuffer sector(kCardSectorSize);
    if (!readBlock || !writeBlock || !sector) {
        CloseTool();
        return kCardToolFailed;
    }
    // The test area lies 128 MiB before the card's end, where the recorder keeps no system data.
    uint64_t position = (sectors - kVbrStartSector) * kCardSectorSize;

    const uint32_t readStart = platform::TickCount();
    for (int i = 0; i < kReadBlocks; ++i, position += kBlock) {
        if (!ReadAt(position, readBlock.data(), kBlock)) {
            CloseTool();
            return kCardToolFailed;
        }
    }
    // Ten blocks of 64 KiB in 40 ms give 1000 / 40 * 640 = 16000.
    const double readSpeed = 1000.0 / ElapsedSince(readStart) * 64 * kReadBlocks;

    // Every block written is the block just read, so the card's content does not change.
    const uint32_t writeStart = platform::TickCount();
    // The position runs on from the read loop, so both loops together cover 2010 blocks in a row,
    // about 125.6 MiB, which stays below the 128 MiB of the test area.
    for (int step = 0; step < kWriteBlocks; ++step, position += kBlock) {
        if (!ReadAt(position, writeBlock.data(), kBlock) ||
            !WriteAt(position, writeBlock.data(), kBlock, CardWritePurpose::SpeedTest)) {
            CloseTool();
            return kCardToolFailed;
        }
        // Twenty steps make one percent: step 0 reports 1 and step 1999 reports 100.
        if (callback)
            callback(user, step / 20 + 1);
    }
    if (!ReadAt(0, sector.data(), kCardSectorSize) ||
        !WriteAt(0, sector.data(), kCardSectorSize, CardWritePurpose::SpeedTest)) {
        CloseTool();
        return kCardToolFailed;
    }
    const uint32_t writeSpeed = kWrittenBytes / ElapsedSince(writeStart);

    char speeds[2][32];
    std::snprintf(speeds[0], sizeof(speeds[0]), "%d kB/sec  ", static_cast<int>(readSpeed));
    std::snprintf(speeds[1], sizeof(speeds[1]), "%d kB/sec", static_cast<int>(writeSpeed));
    const std::u16string text = LoadHostString(kReadLabel) + platform::ToUtf16(speeds[0]) +
                                LoadHostString(kWriteLabel) + platform::ToUtf16(speeds[1]);
    CloseTool();
    g_speedReport.load()(text);
    return kCardToolOk;
}
