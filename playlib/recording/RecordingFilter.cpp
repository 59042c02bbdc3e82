/*
 * Decides from a recording's header copy whether it is listed. The vendor rules run first, and the
 * host's callback is asked only about recordings that pass them. Without a callback the vendor
 * rules alone decide.
 */
#include "recording/RecordingFilter.h"

#include <cstring>

#include "recording/AviFormat.h"
#include "base/EventCallbacks.h"
#include "base/LibGlobals.h"

namespace {

// The version text read as a big-endian number, so that "0400" < "0500".
uint32_t VersionNumber(const uint8_t* header)
{
    return static_cast<uint32_t>(header[0]) << 24 | static_cast<uint32_t>(header[1]) << 16 |
           static_cast<uint32_t>(header[2]) << 8 | header[3];
}

bool VendorFilterPasses(const uint8_t* header, uint32_t containerId, int32_t sourceMode)
{
    const VendorFilter filter = LibGlobals::Get().GetVendorFilter();
    uint32_t vendorId = 0;
    uint32_t flags = 0;
    // Copied out because a byte pointer promises no alignment for a 32-bit read.
    std::memcpy(&vendorId, header + offsetof(WZAviHeader, vendorId), sizeof(vendorId));
    std::memcpy(&flags, header + offsetof(WZAviHeader, flags), sizeof(flags));
    const bool sameVendor = vendorId == static_cast<uint32_t>(filter.vendorId);
    const bool optionSet = (filter.optionWord & 1) != 0;
    if (containerId == kFccQIFF)
        return filter.set && sameVendor;
    if (containerId != kFccRIFF)
        return true;
    // Card recordings and older headers pass when no filter is set; a set filter needs both its
    // option bit and the same vendor. "0400" reads as 0x30343030, below "0500" at 0x30353030.
    if (sourceMode == kSourceCard ||
        VersionNumber(header) < VersionNumber(reinterpret_cast<const uint8_t*>(kWZAviHeaderVersion)))
        return !filter.set || (optionSet && sameVendor);
    if (flags & kHeaderFlagVendorOnly)
        return filter.set && sameVendor;
    return true;
}

}  // namespace

bool IsRecordingAccepted(const uint8_t* headerCopy, uint32_t containerId, int32_t sourceMode)
{
    if (!VendorFilterPasses(headerCopy, containerId, sourceMode))
        return false;
    const std::optional<EventCBInfo> filter = FindEventCallback(kEventKeyRecordFilter);
    if (!filter)
        return true;
    // Any non-zero answer accepts the recording.
    return filter->callback(kEventKeyRecordFilter, const_cast<uint8_t*>(headerCopy), filter->user) != 0;
}
