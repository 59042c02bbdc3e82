#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "card/CryptoI.h"
#include "card/FileIOInstance.h"

// RC5 with 32-bit words and 8 rounds on 8-byte blocks in codebook order, keyed from a text
// password. Two details of the key preparation differ from the published description and must
// stay, because protected files were enciphered with them: the key bytes are the password's
// bytes from its second character on, ending with its terminating zero, and a key whose length
// is not a multiple of 32 gets one key word more than its whole words.
class RC5 : public CryptoI {
public:
    static constexpr int kRounds = 8;

    // A null text leaves the cipher as it was. An empty one leaves it without a key: it has no
    // key bytes to build a schedule from, and a key kept from an earlier password must not
    // stand in for it. A password may be of any length.
    bool SetKey(const char* text) override;
    const std::string& KeyText() const override { return m_keyText; }
    void Reset() override;
    int32_t Encrypt(const void* input, int32_t length, void* output) override;
    int32_t Decrypt(const void* input, int32_t length, void* output) override;
    int32_t Kind() const override { return kCipherRC5; }

private:
    template <typename Transform>
    int32_t TransformBlocks(const void* input, int32_t length, void* output, Transform transform);

    std::string m_keyText;
    std::vector<uint32_t> m_table;
    bool m_keyed = false;
};
