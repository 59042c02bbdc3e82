#pragma once

#include "app/LibraryExportTable.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace cardtools {

// Stand-ins for the library's three long card tools, for tests that want their outcome or their
// timing chosen: each reports progress as the library does, and the format loses the card's root
// files as a new first volume does. The exports are plain functions, so their state is shared.
struct FakeCardTools {
    std::mutex lock;
    std::condition_variable changed;
    // While held, each tool waits (inside its call) until released.
    bool held = false;
    bool inside = false;
    int formats = 0;
    int speedTests = 0;
    std::u16string drive;
    std::vector<uint8_t> image;
    // The bar's position before each report.
    std::vector<int> previousPositions;
    bool formatSucceeds = true;
    int32_t formatError = 0;
    int32_t speedTestResult = 0;

    static FakeCardTools& Instance();
    void Reset();
    // The library's table with the three tools replaced.
    static LibraryExportTable Table(const LibraryExportTable& library);

    void Hold();
    // Waits until a tool is inside its call; false after ten seconds.
    bool WaitInside();
    void Release();
    // Called by the tools: waits while held.
    void Pass();
};

}  // namespace cardtools
