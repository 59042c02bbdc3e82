#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

#include "card/CryptoI.h"
#include "card/FileIOInstance.h"
#include "platform/core/SystemError.h"

// A host file: recordings copied to a folder, exports and backups. Beyond plain access it
// carries what protected recordings need: an attached cipher and two deciphered windows, memory
// copies of file ranges whose plain bytes Read returns in place of the stored ones; and it can
// encipher a range of the file in place when a protected export is finished.
// One thread uses a file at a time; each file has its own cipher, so files with different
// passwords can be deciphered at once.
class DiskFileIO : public FileIOInstance {
public:
    DiskFileIO() = default;
    // Closes an open file as Close does; the cipher and the windows go with the object.
    virtual ~DiskFileIO();
    DiskFileIO(const DiskFileIO&) = delete;
    DiskFileIO& operator=(const DiskFileIO&) = delete;

    // Closes an open file first (dropping its cipher and windows), then opens the UTF-16 path
    // with the C stream mode given ("rb", "w+b", ...). The stream, or null on failure.
    void* Open(const char16_t* path, const char16_t* mode) override;
    // Window bytes come from the window blocks (window 2 before window 1), the rest from the
    // file. count, or 0 when nothing is open or the file could not give every byte asked for.
    int32_t Read(void* buffer, int32_t count) override;
    // Writes through the stream's buffer: count; 0 for count 0 or no open file; -1 when the
    // bytes, or buffered bytes before them, could not go to the file.
    int32_t Write(const void* buffer, int32_t count) override;
    // The position after the move; -1 when nothing is open or the move fails.
    int64_t Seek(int64_t offset, int origin) override;
    // The size for kFileQuerySize (the position stays), else the position; -1 when not open.
    int64_t Position(int query) override;
    // Flushes and closes the file, drops the cipher and both windows: 0, or EOF with LastError
    // set when buffered bytes did not reach the file or the close failed; 0 when nothing was open.
    int32_t Close() override;
    bool IsOpen() override { return m_stream != nullptr; }
    int64_t Tell() override;
    int32_t Error() override;
    int32_t Eof() override;
    // Attaches a cipher of the kind (a cipher of the same kind stays and is only re-keyed) and
    // keys it with the password when one is given. False when the kind has no cipher, or when
    // the password cannot key it: the cipher then stays attached without a key.
    bool SetCipher(int kind, const char* password) override;
    CryptoI* GetCipher() override { return m_cipher.get(); }
    // Deciphers the length bytes at offset + plainPrefix into a window covering
    // [offset, offset + plainPrefix + length); the first plainPrefix bytes of its block are the
    // caller's to fill (through GetWindow1/2) and start zeroed. The number of bytes deciphered,
    // or 0 without a cipher or when the range is not inside the file.
    int32_t SetDecryptWindow1(int64_t offset, int32_t length, int32_t plainPrefix) override;
    int32_t SetDecryptWindow2(int64_t offset, int32_t length, int32_t plainPrefix) override;
    // Enciphers the whole blocks of [offset, offset + length) in place and keeps them as
    // window 1, so reads give what the file holds. The write's result; 0 without a cipher, a
    // key or a range inside the file.
    int32_t EncryptRegion(int64_t offset, int32_t length, int32_t ignored) override;
    uint8_t* GetWindow1() override { return m_window1.block.get(); }
    uint8_t* GetWindow2() override { return m_window2.block.get(); }

private:
    struct Window {
        std::unique_ptr<uint8_t[]> block;
        int64_t start = 0;
        int32_t length = 0;

        bool Covers(int64_t offset) const { return block && offset >= start && offset - start < length; }
        int64_t End() const { return start + length; }
    };

    enum class Transfer { None, Read, Write };

    // Makes the stream ready to read after a write; false with LastError set when the written
    // bytes could not go to the file.
    bool StartReading();
    // Sets LastError and errno for a write, flush or move that failed with the errno given (0:
    // none given; the reason given before stands).
    void ReportWriteFailure(int error);
    // Hands the written bytes to the disk each time the writer has gone another step on, so that
    // the disk writes while the writer works; false with LastError set when they cannot go out.
    bool KeepWritingBack(int32_t written);
    int32_t SetDecryptWindow(Window& window, int64_t offset, int32_t length, int32_t plainPrefix);
    // Reads count bytes at offset into the buffer; false when the file cannot give them all.
    bool ReadAt(int64_t offset, void* buffer, int32_t count);
    // True when [offset, offset + length) lies inside the file.
    bool InsideFile(int64_t offset, int64_t length);

    FILE* m_stream = nullptr;
    // The stream's buffer while a file is open for writing; it outlives the stream.
    std::unique_ptr<char[]> m_buffer;
    Transfer m_lastTransfer = Transfer::None;
    // Bytes written since they were last handed to the disk.
    int64_t m_unhandedBytes = 0;
    // Why the open file's last write, flush or move failed; kErrorNone while none has. The
    // errno it failed with is given again to the caller of each failing call.
    uint32_t m_writeFailure = platform::kErrorNone;
    int m_writeErrno = 0;
    std::unique_ptr<CryptoI> m_cipher;
    Window m_window1;
    Window m_window2;
};
