#include "platform/core/PathText.h"

#include "platform/core/Text.h"

namespace platform {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at the start of `bytes` (shortest form, no
// surrogates, at most U+10FFFF), or 0 when it is not one.
size_t WellFormedLength(std::string_view bytes)
{
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    if (b0 < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        low = b0 == 0xE0 ? 0xA0 : 0x80;
        high = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        low = b0 == 0xF0 ? 0x90 : 0x80;
        high = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    if (b1 < low || b1 > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (!IsContinuation(static_cast<unsigned char>(bytes[i])))
            return 0;
    return length;
}

}  // namespace

std::u16string PathToWide(std::string_view bytes)
{
    std::u16string wide;
    wide.reserve(bytes.size());
    while (!bytes.empty()) {
        const size_t length = WellFormedLength(bytes);
        if (length == 0) {
            wide += static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[0]));
            bytes.remove_prefix(1);
            continue;
        }
        wide += ToUtf16(bytes.substr(0, length));
        bytes.remove_prefix(length);
    }
    return wide;
}

std::string PathToBytes(std::u16string_view path)
{
    std::string bytes;
    bytes.reserve(path.size());
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        if (path[i] < kFirstEscape || path[i] > kLastEscape)
            continue;
        // A pair's low half follows a high half; an escaped byte stands alone.
        if (i > 0 && path[i - 1] >= 0xD800 && path[i - 1] <= 0xDBFF)
            continue;
        bytes += ToUtf8(path.substr(start, i - start));
        bytes += static_cast<char>(path[i] - kEscapeBase);
        start = i + 1;
    }
    bytes += ToUtf8(path.substr(start));
    return bytes;
}

}  // namespace platform
