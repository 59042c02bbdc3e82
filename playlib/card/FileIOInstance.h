#pragma once

#include <cstdint>

class CryptoI;

// Origins for Seek.
constexpr int kFileSeekSet = 0;
constexpr int kFileSeekCur = 1;
constexpr int kFileSeekEnd = 2;
// Position(kFileQuerySize) asks for the size; any other query for the current position.
constexpr int kFileQuerySize = 2;
// The one cipher kind: RC5.
constexpr int kCipherRC5 = 1;

// The library's file: everything that reads or writes a recording goes through it, so the
// AVI reader and writer work the same on a card recording (read through the raw device) and
// on a host file. The cipher and the deciphered windows serve protected recordings: while a
// window has a block, Read takes the bytes of its range from the block.
class FileIOInstance {
public:
    // Non-null on success.
    virtual void* Open(const char16_t* path, const char16_t* mode) = 0;
    // The count read (0 on failure or when nothing is open); advances the position.
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    // The count written, 0, or -1 on failure.
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    virtual int64_t Seek(int64_t offset, int origin) = 0;
    virtual int64_t Position(int query) = 0;
    virtual int32_t Close() = 0;
    virtual bool IsOpen() = 0;
    virtual int64_t Tell() = 0;
    virtual int32_t Error() = 0;
    virtual int32_t Eof() = 0;
    virtual bool SetCipher(int kind, const char* password) = 0;
    virtual CryptoI* GetCipher() = 0;
    virtual int32_t SetDecryptWindow1(int64_t offset, int32_t length, int32_t plainPrefix) = 0;
    virtual int32_t SetDecryptWindow2(int64_t offset, int32_t length, int32_t plainPrefix) = 0;
    virtual int32_t EncryptRegion(int64_t offset, int32_t length, int32_t ignored) = 0;
    virtual uint8_t* GetWindow1() = 0;
    virtual uint8_t* GetWindow2() = 0;

protected:
    // Files are members of the codecs that use them and are destroyed through their own type.
    ~FileIOInstance() = default;
};
