#pragma once

#include <cstdint>

// One drive the viewer may read as a source.
struct STRUCT_SOURCE {
    static constexpr int32_t kCardDrive = 1;  // a removable or RAM-disk drive
    int32_t kind = 0;
    char16_t path[260] = {};  // the drive's root as the system names it ("E:\")
};

// One remembered drive root.
struct driver {
    char16_t path[256] = {};
};
