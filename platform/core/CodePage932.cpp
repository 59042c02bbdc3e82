#include "CodePage932.h"

#include "Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cerrno>

namespace platform {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(static_cast<intptr_t>(-1));
constexpr size_t kConversionFailed = static_cast<size_t>(-1);
constexpr char kMissingCharacter = '?';

// Bytes of the UTF-8 sequence that starts with `lead`; a stray byte counts alone.
size_t SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    return lead >= 0xC0 ? 2 : 1;
}

}  // namespace

CodePage932Encoder::CodePage932Encoder() : m_converter(iconv_open("CP932", "UTF-8")) {}

CodePage932Encoder::~CodePage932Encoder()
{
    if (Ready())
        iconv_close(m_converter);
}

bool CodePage932Encoder::Ready() const
{
    return m_converter != kNoConverter;
}

std::string CodePage932Encoder::Encode(std::u16string_view text) const
{
    std::string encoded;
    if (!Ready())
        return encoded;
    // Lone surrogates have no UTF-8 form; as U+FFFD they reach the code page as a missing one.
    std::string utf8 = ToValidUtf8(text);
    char* in = utf8.data();
    size_t inLeft = utf8.size();
    iconv(m_converter, nullptr, nullptr, nullptr, nullptr);
    std::array<char, 256> buffer;
    while (inLeft > 0) {
        char* out = buffer.data();
        size_t outLeft = buffer.size();
        const size_t result = iconv(m_converter, &in, &inLeft, &out, &outLeft);
        encoded.append(buffer.data(), static_cast<size_t>(out - buffer.data()));
        if (result != kConversionFailed || errno == E2BIG)
            continue;
        encoded += kMissingCharacter;
        const size_t skipped = std::min(SequenceLength(static_cast<unsigned char>(*in)), inLeft);
        in += skipped;
        inLeft -= skipped;
    }
    return encoded;
}

}  // namespace platform
