#pragma once

#include <string>
#include <string_view>

namespace platform {

// Wide text at the library's interface is UTF-16; the file system and the terminal take UTF-8.
// Names on disk may hold bytes that are not UTF-8: each such byte crosses to UTF-16 as a lone
// surrogate of its own and back to the same byte, so that any name read can be opened again.
std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view utf8);
// UTF-8 for places that accept nothing else (drawn text): such bytes become U+FFFD.
std::string ToValidUtf8(std::u16string_view text);

// The 8-bit form of a wide text, one byte per character: characters above 0xFF become '?'.
// This is what the system's single-byte code page conversion gives for the texts it handles
// (passwords, names), and it keeps "as many bytes as characters".
std::string ToAnsi(std::u16string_view text);
std::u16string FromAnsi(std::string_view text);

// Length of a NUL-terminated UTF-16 text; 0 for null.
size_t WideLength(const char16_t* text);
// Length bounded by max units (the text need not be terminated within them).
size_t WideLength(const char16_t* text, size_t max);

}  // namespace platform
