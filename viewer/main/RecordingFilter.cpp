#include "main/RecordingFilter.h"

#include <cstddef>
#include <cstring>

namespace {

// Where the recording filter finds the vendor value in the recorder header.
constexpr size_t kVendorOffset = 36;
constexpr int32_t kKeyRecordingFilter = 1;

}  // namespace

int MediaEventCallback(int32_t key, void* record, uintptr_t)
{
    if (key != kKeyRecordingFilter || !record)
        return 0;
    int32_t vendor = 0;
    std::memcpy(&vendor, static_cast<const uint8_t*>(record) + kVendorOffset, sizeof vendor);
    return vendor == kViewerVendorId ? 1 : 0;
}
