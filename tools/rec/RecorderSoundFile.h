#pragma once

#include "card/FileIOInstance.h"

// The file a test recording is written through. The library's writer describes its sound as
// PCM, as its exports carry it; the recorder's files carry IMA ADPCM. This file passes every
// operation on to the file it wraps and, when the writer puts its audio stream list in place,
// describes the recorder's sound instead: format tag 17, mono, the recording's samples per
// second (8,080 as the recorder records), 4 bits per sample in blocks of 256 bytes, the
// stream's length counted in blocks. Everything else, the protection included, is the
// writer's own doing.
class RecorderSoundFile : public FileIOInstance {
public:
    RecorderSoundFile(FileIOInstance& file, int sampleRate) : m_file(file), m_sampleRate(sampleRate) {}
    virtual ~RecorderSoundFile() = default;

    void* Open(const char16_t* path, const char16_t* mode) override { return m_file.Open(path, mode); }
    int32_t Read(void* buffer, int32_t count) override { return m_file.Read(buffer, count); }
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override { return m_file.Seek(offset, origin); }
    int64_t Position(int query) override { return m_file.Position(query); }
    int32_t Close() override { return m_file.Close(); }
    bool IsOpen() override { return m_file.IsOpen(); }
    int64_t Tell() override { return m_file.Tell(); }
    int32_t Error() override { return m_file.Error(); }
    int32_t Eof() override { return m_file.Eof(); }
    bool SetCipher(int kind, const char* password) override { return m_file.SetCipher(kind, password); }
    CryptoI* GetCipher() override { return m_file.GetCipher(); }
    int32_t SetDecryptWindow1(int64_t offset, int32_t length, int32_t plainPrefix) override
    {
        return m_file.SetDecryptWindow1(offset, length, plainPrefix);
    }
    int32_t SetDecryptWindow2(int64_t offset, int32_t length, int32_t plainPrefix) override
    {
        return m_file.SetDecryptWindow2(offset, length, plainPrefix);
    }
    int32_t EncryptRegion(int64_t offset, int32_t length, int32_t ignored) override
    {
        return m_file.EncryptRegion(offset, length, ignored);
    }
    uint8_t* GetWindow1() override { return m_file.GetWindow1(); }
    uint8_t* GetWindow2() override { return m_file.GetWindow2(); }

private:
    FileIOInstance& m_file;
    int m_sampleRate;
};
