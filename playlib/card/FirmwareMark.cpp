/*
 * Judges a firmware image by its length first and then by either of two marks, so both comparisons
 * stay inside the image.
 */
#include "card/FirmwareMark.h"

#include <cstring>

#include "card/CardLayout.h"

namespace {

// 4092 + 4 = 4096 bytes, the shortest image that holds the whole check word.
constexpr uint32_t kMinFirmwareLength = kFirmwareCheckWordOffset + sizeof(uint32_t);

uint32_t WordAt(const uint8_t* bytes, size_t offset)
{
    uint32_t value;
    std::memcpy(&value, bytes + offset, sizeof(value));
    return value;
}

}  // namespace

FirmwareImageLack FirmwareImageLacks(const uint8_t* image, uint32_t length, uint32_t checkWord)
{
    if (!image || length < kMinFirmwareLength)
        return FirmwareImageLack::Length;
    if (WordAt(image, kFirmwareCheckWordOffset) == checkWord ||
        std::memcmp(image, kFirmwareBootMark, std::strlen(kFirmwareBootMark)) == 0)
        return FirmwareImageLack::Nothing;
    return FirmwareImageLack::Mark;
}
