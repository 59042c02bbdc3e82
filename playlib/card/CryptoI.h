#pragma once

#include <cstdint>
#include <memory>
#include <string>

// A cipher for the protected regions of recordings. It works on whole 8-byte blocks, each on
// its own, so a region can be deciphered from any block boundary.
class CryptoI {
public:
    virtual ~CryptoI() = default;

    // Prepares the key schedule from an 8-bit password; false, with no key set, when the text
    // is null or cannot key the cipher.
    virtual bool SetKey(const char* text) = 0;
    // The password the key was prepared from.
    virtual const std::string& KeyText() const = 0;
    // Rebuilds the key schedule from the stored password, when a key is set.
    virtual void Reset() = 0;
    // Transform the whole 8-byte blocks of the input; input and output may be the same memory.
    // The result is the number of bytes processed: 0 for fewer than 8 bytes or without a key.
    // Bytes of a trailing part shorter than a block are left as they are in the output.
    virtual int32_t Encrypt(const void* input, int32_t length, void* output) = 0;
    virtual int32_t Decrypt(const void* input, int32_t length, void* output) = 0;
    virtual int32_t Kind() const = 0;
};

// A new cipher of a protection mode, not keyed: mode 1 gives RC5, any other mode none.
std::unique_ptr<CryptoI> MakeCipher(int kind);
