#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

namespace platform {

// Text in code page 932 (Shift_JIS as the Japanese system extends it), the code page in which
// spreadsheet programs there read CSV files. A character the code page lacks becomes '?', as the
// system's own conversion writes it.
class CodePage932Encoder {
public:
    CodePage932Encoder();
    ~CodePage932Encoder();
    CodePage932Encoder(const CodePage932Encoder&) = delete;
    CodePage932Encoder& operator=(const CodePage932Encoder&) = delete;

    // False when the system has no converter for the code page; nothing is encoded then.
    bool Ready() const;
    std::string Encode(std::u16string_view text) const;

private:
    iconv_t m_converter;
};

}  // namespace platform
