/*
 * Turns a text into bytes in one of two ways and runs them through OpenSSL's MD5, leaving the
 * digest or an error message in m_result until the next call overwrites it.
 */
#include "card/Md5Capi.h"

#include <cstdio>
#include <memory>
#include <openssl/evp.h>

#include "platform/core/Text.h"

std::u16string Cmd5Capi::Digest(const void* bytes, size_t length)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned char hash[EVP_MAX_MD_SIZE];
    unsigned int hashLength = 0;
    if (!context)
        m_result = u"Error acquiring context";
    else if (EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        m_result = u"Error creating hash";
    else if (EVP_DigestUpdate(context.get(), bytes, length) != 1)
        m_result = u"Error hashing data";
    else if (EVP_DigestFinal_ex(context.get(), hash, &hashLength) != 1 || hashLength != 16)
        m_result = u"Error getting hash param";
    else {
        // Room for 32 digits and a terminator: each snprintf writes two digits and a zero that the
        // next one overwrites, so byte 0x0A becomes "0a" and the last zero lands in hex[32].
        char hex[33];
        for (unsigned i = 0; i < 16; ++i)
            std::snprintf(hex + 2 * i, 3, "%02x", hash[i]);
        m_result = platform::FromAnsi(hex);
    }
    return m_result;
}

std::u16string Cmd5Capi::HashAnsi(const std::u16string& text)
{
    const std::string bytes = platform::ToAnsi(text);
    return Digest(bytes.data(), bytes.size());
}

std::u16string Cmd5Capi::HashWide(const std::u16string& text)
{
    // The n bytes are taken from the little-endian UTF-16 storage of the text.
    std::string storage;
    for (char16_t c : text) {
        storage += static_cast<char>(c & 0xFF);
        storage += static_cast<char>(c >> 8);
    }
    // Storage holds two bytes per character, but text.size() counts characters: "abcd" is hashed
    // as 61 00 62 00.
    return Digest(storage.data(), text.size());
}
