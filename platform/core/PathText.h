#pragma once

#include <string>
#include <string_view>

namespace platform {

// File names on Linux are bytes, not text: a name need not be UTF-8. A path in wide text carries
// each byte that is not part of a well-formed UTF-8 sequence as the lone low surrogate
// U+DC80..U+DCFF (0x80..0xFF), so that a name read from the file system names the same file when
// it is opened again. Well-formed names convert as UTF-8 does.
std::u16string PathToWide(std::string_view bytes);
std::string PathToBytes(std::u16string_view path);

}  // namespace platform
