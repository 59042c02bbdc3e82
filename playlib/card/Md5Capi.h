#pragma once

#include <string>

// The card password's stored form: the MD5 digest of the text as 32 lower-case hex digits.
// On failure the result is an error message, which never equals a stored digest.
class Cmd5Capi {
public:
    virtual ~Cmd5Capi() = default;

    // Digests the text's 8-bit form (one byte per character).
    std::u16string HashAnsi(const std::u16string& text);
    // Digests the first n bytes of the text's UTF-16 storage, n being its length in characters.
    std::u16string HashWide(const std::u16string& text);
    const std::u16string& Result() const { return m_result; }

private:
    std::u16string Digest(const void* bytes, size_t length);

    std::u16string m_result;
};
