#pragma once

// What a firmware image must carry to be taken for the recorder's: the bytes up to its check
// word at kFirmwareCheckWordOffset, and either the boot mark at its start or the caller's check
// word there. The uploader and the card tool judge an image by this one test.

#include <cstdint>

enum class FirmwareImageLack {
    Nothing,
    Length,  // too short to hold the check word (or no image at all)
    Mark,    // neither the boot mark nor the check word
};

FirmwareImageLack FirmwareImageLacks(const uint8_t* image, uint32_t length, uint32_t checkWord);
