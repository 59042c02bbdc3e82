/*
 * Builds the GPS-log file image in memory: a zeroed header first, then each segment appended while
 * its slot is filled in, and zero padding to a whole sector last.
 */
#include "GpsLogImage.h"

#include <cstring>

#include "card/CardLayout.h"

std::vector<uint8_t> GpsLogImage(const std::vector<std::vector<uint8_t>>& segments, uint64_t fileLength)
{
    if (segments.size() > kGpsLogSlotCount)
        return {};
    std::vector<uint8_t> image(sizeof(GpsLogHeader), 0);
    auto* head = reinterpret_cast<GpsLogHeader*>(image.data());
    std::memcpy(head->magic, kGpsLogMagic, sizeof(head->magic));
    for (size_t i = 0; i < segments.size(); ++i) {
        const uint64_t offset = image.size() - kGpsLogSegmentBase;
        if (image.size() + segments[i].size() > fileLength)
            return {};
        GpsLogSlot slot{static_cast<uint32_t>(offset), static_cast<uint32_t>(segments[i].size())};
        std::memcpy(&head->slots[i], &slot, sizeof(slot));
        image.insert(image.end(), segments[i].begin(), segments[i].end());
        // The insert may move the vector's storage, so the header pointer is taken again before
        // the next slot.
        head = reinterpret_cast<GpsLogHeader*>(image.data());
    }
    // With 512-byte sectors, 1025 bytes grow to 1536.
    image.resize((image.size() + kCardSectorSize - 1) / kCardSectorSize * kCardSectorSize, 0);
    return image;
}
