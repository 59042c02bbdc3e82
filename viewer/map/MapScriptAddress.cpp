/*
 * Puts together the script address the page loads, from a fixed address, the unmasked key and the
 * call options. The key is worked out anew on each call.
 */
#include "map/MapScriptAddress.h"

#include "platform/core/Text.h"

#include <array>
#include <cstdint>

namespace {

constexpr char kScriptAddress[] = "ondra://map/maps/api/js?key=";
constexpr char kScriptOptions[] = "&v=quarterly&sensor=false&callback=loadLibs";

// The key is kept masked so that it does not stand in the program as text.
constexpr std::array<uint8_t, 39> kMaskedKey = {0x1F, 0x0F, 0x12, 0x1D, 0x17, 0x3F, 0x0C, 0x12, 0x12, 0x17,
                                                0x3D, 0x22, 0x0B, 0x11, 0x00, 0x3C, 0x2C, 0x17, 0x1F, 0x37,
                                                0x0D, 0x04, 0x07, 0x11, 0x17, 0x3D, 0x25, 0x01, 0x0B, 0x53,
                                                0x60, 0x53, 0x40, 0x23, 0x13, 0x08, 0x03, 0x47, 0x54};
constexpr char kKeyMask[] = "PavoviewerOndra";
// Leaves out the closing zero, which would otherwise take part in the mask.
constexpr size_t kKeyMaskLength = sizeof kKeyMask - 1;

}  // namespace

std::string MapScriptKey()
{
    std::string key;
    // Undoes the mask by XOR, byte by byte. The mask has 15 characters and is shorter than the
    // key, so it starts over at byte 15 and again at byte 30.
    for (size_t i = 0; i < kMaskedKey.size(); ++i)
        key += static_cast<char>(kMaskedKey[i] ^ static_cast<uint8_t>(kKeyMask[i % kKeyMaskLength]));
    return key;
}

std::u16string MapScriptAddress()
{
    return platform::ToUtf16(kScriptAddress + MapScriptKey() + kScriptOptions);
}
