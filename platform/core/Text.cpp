/*
 * Converts between UTF-16 and UTF-8 and between UTF-16 and single bytes, and measures terminated
 * wide texts. ToUtf16 takes one character at a time from DecodeOne and turns a byte that starts no
 * well-formed sequence into an escape unit; ToUtf8 recognises those units and writes the byte
 * back. The two must agree on the escape range, or names with such bytes would not survive the
 * round trip.
 */
#include "platform/core/Text.h"

namespace platform {

namespace {

// Bytes that are not UTF-8 (names on disk may hold any bytes) cross to UTF-16 as the lone low
// surrogates U+DC80..U+DCFF, which no valid text holds, and come back as the same bytes.
constexpr uint32_t kByteEscape = 0xDC00;
// The range starts at 0x80 because smaller bytes decode as themselves and are never escaped.
constexpr uint32_t kFirstEscapedByte = kByteEscape + 0x80;
constexpr uint32_t kLastEscapedByte = kByteEscape + 0xFF;

bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// The character of a well-formed UTF-8 sequence at the start of `text` (shortest form, no
// surrogates, at most U+10FFFF) and its length; length 0 when the text does not start with one.
uint32_t DecodeOne(std::string_view text, size_t* length)
{
    *length = 0;
    // Reads the first byte unchecked, so `text` must not be empty; ToUtf16 calls it only while
    // input is left.
    const auto b0 = static_cast<unsigned char>(text[0]);
    if (b0 < 0x80) {
        *length = 1;
        return b0;
    }
    size_t size = 0;
    uint32_t c = 0;
    unsigned char low = 0x80;  // the range the second byte must lie in
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only begin an overlong form of a character
    // below 0x80.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        size = 2;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        size = 3;
        c = b0 & 0x0F;
        // After 0xE0 a second byte below 0xA0 would encode a character under U+0800, which has a
        // shorter form.
        low = b0 == 0xE0 ? 0xA0 : 0x80;
        // After 0xED a second byte above 0x9F would give a surrogate.
        high = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        size = 4;
        c = b0 & 0x07;
        // The same two limits for four bytes: nothing under U+10000, which fits in three, and
        // nothing above U+10FFFF.
        low = b0 == 0xF0 ? 0x90 : 0x80;
        high = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < size)
        return 0;
    const auto b1 = static_cast<unsigned char>(text[1]);
    if (b1 < low || b1 > high)
        return 0;
    for (size_t k = 1; k < size; ++k) {
        const auto b = static_cast<unsigned char>(text[k]);
        if (!IsContinuation(b))
            return 0;
        // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        c = (c << 6) | (b & 0x3F);
    }
    *length = size;
    return c;
}

}  // namespace

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        // Pairs are tested before escapes because the low half of a real pair may also lie in the
        // escape range. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= kFirstEscapedByte && c <= kLastEscapedByte) {
            out += static_cast<char>(c - kByteEscape);  // a byte that was not UTF-8, given back
            continue;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // The lead byte takes the high bits and the next the low six: U+00E9 becomes C3 A9.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::u16string ToUtf16(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        size_t length = 0;
        const uint32_t c = DecodeOne(utf8.substr(i), &length);
        if (length == 0) {
            // Only one byte is escaped before decoding resumes, so a good character right after a
            // bad byte is kept: FF 41 gives U+DCFF and then A.
            out += static_cast<char16_t>(kByteEscape + static_cast<unsigned char>(utf8[i]));
            ++i;
            continue;
        }
        i += length;
        if (c >= 0x10000) {
            // The reverse of the pairing in ToUtf8: 0x1F600 less 0x10000 is 0xF600, which splits
            // into 0x3D and 0x200, giving D83D DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string ToValidUtf8(std::u16string_view text)
{
    std::u16string valid(text);
    for (char16_t& c : valid)
        if (c >= kFirstEscapedByte && c <= kLastEscapedByte)
            c = u'\xFFFD';
    return ToUtf8(valid);
}

std::string ToAnsi(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Works by UTF-16 unit, so a character outside the basic plane becomes two question marks.
    for (char16_t c : text)
        out += c <= 0xFF ? static_cast<char>(c) : '?';
    return out;
}

std::u16string FromAnsi(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

size_t WideLength(const char16_t* text)
{
    if (!text)
        return 0;
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

size_t WideLength(const char16_t* text, size_t max)
{
    if (!text)
        return 0;
    size_t n = 0;
    // The bound is tested first, so text[max] is not read.
    while (n < max && text[n])
        ++n;
    return n;
}

}  // namespace platform
