#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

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

// A drive root as a remembered drive, cut to fit the record and always ended.
inline driver DriverRecord(const std::u16string& root)
{
    driver record;
    const size_t count = std::min(root.size(), std::size(record.path) - 1);
    std::copy_n(root.begin(), count, record.path);
    return record;
}
