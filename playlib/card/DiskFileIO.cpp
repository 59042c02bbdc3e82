#include "card/DiskFileIO.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string_view>

#include "card/WriteBufferStore.h"
#include "platform/core/File.h"
#include "platform/core/SystemError.h"

namespace {

// How far a writer goes between two hand-overs of its bytes to the disk: a few of the stream's
// buffers, so that each hand-over costs one write of a partly filled buffer at most.
constexpr int64_t kWritebackStep = 4 * static_cast<int64_t>(WriteBufferStore::kBufferBytes);

}  // namespace

DiskFileIO::~DiskFileIO()
{
    DiskFileIO::Close();
}

void* DiskFileIO::Open(const char16_t* path, const char16_t* mode)
{
    if (!path || !mode)
        return nullptr;
    if (m_stream)
        Close();
    m_stream = platform::OpenFile(path, mode);
    m_lastTransfer = Transfer::None;
    m_unhandedBytes = 0;
    m_writeFailure = platform::kErrorNone;
    m_writeErrno = 0;
    // Files written go out in large pieces; a file only read keeps the small buffer, as its
    // reader jumps about and would read a large one afresh after every move.
    if (m_stream && std::u16string_view(mode).find_first_of(u"wa+") != std::u16string_view::npos) {
        // Left unfilled: the stream writes it before it reads any of it.
        m_buffer = WriteBufferStore::Take();
        std::setvbuf(m_stream, m_buffer.get(), _IOFBF, WriteBufferStore::kBufferBytes);
    }
    return m_stream;
}

void DiskFileIO::ReportWriteFailure(int error)
{
    // A stream that failed may fail again without giving a reason: the one it gave stands.
    if (error) {
        m_writeFailure = platform::ErrorFromErrno(error);
        m_writeErrno = error;
    } else if (m_writeFailure == platform::kErrorNone) {
        m_writeFailure = platform::kErrorWriteFault;
        m_writeErrno = EIO;
    }
    platform::SetLastError(m_writeFailure, m_writeErrno);
    errno = m_writeErrno;
}

bool DiskFileIO::StartReading()
{
    // The stream's written bytes go out before it reads; when they cannot, the read fails.
    if (m_lastTransfer == Transfer::Write && std::fflush(m_stream) != 0) {
        ReportWriteFailure(errno);
        return false;
    }
    m_lastTransfer = Transfer::Read;
    return true;
}

bool DiskFileIO::ReadAt(int64_t offset, void* buffer, int32_t count)
{
    if (platform::SeekFile(m_stream, offset, SEEK_SET) != 0)
        return false;
    m_lastTransfer = Transfer::Read;
    return std::fread(buffer, 1, static_cast<size_t>(count), m_stream) == static_cast<size_t>(count);
}

int32_t DiskFileIO::Read(void* buffer, int32_t count)
{
    if (!m_stream || !buffer || count <= 0)
        return 0;
    if (!StartReading())
        return 0;
    if (!m_window1.block && !m_window2.block)
        return std::fread(buffer, 1, static_cast<size_t>(count), m_stream) == static_cast<size_t>(count) ? count : 0;

    const int64_t start = platform::TellFile(m_stream);
    if (start < 0 || start > std::numeric_limits<int64_t>::max() - count)
        return 0;
    const int64_t end = start + count;
    auto* out = static_cast<uint8_t*>(buffer);
    bool complete = true;
    for (int64_t pos = start; pos < end && complete;) {
        int64_t next = end;
        const Window* source = m_window2.Covers(pos) ? &m_window2 : m_window1.Covers(pos) ? &m_window1 : nullptr;
        if (source) {
            next = std::min(next, source->End());
            // Window 2 takes over where it begins inside window 1.
            if (source == &m_window1 && m_window2.block && m_window2.start > pos)
                next = std::min(next, m_window2.start);
            std::memcpy(out + (pos - start), source->block.get() + (pos - source->start),
                        static_cast<size_t>(next - pos));
        } else {
            for (const Window* window : {&m_window1, &m_window2}) {
                if (window->block && window->start > pos)
                    next = std::min(next, window->start);
            }
            complete = ReadAt(pos, out + (pos - start), static_cast<int32_t>(next - pos));
        }
        pos = next;
    }
    platform::SeekFile(m_stream, end, SEEK_SET);
    return complete ? count : 0;
}

int32_t DiskFileIO::Write(const void* buffer, int32_t count)
{
    if (!m_stream || count == 0)
        return 0;
    if (!buffer || count < 0)
        return -1;
    // A stream that was read last must be positioned before it is written.
    if (m_lastTransfer == Transfer::Read && platform::SeekFile(m_stream, 0, SEEK_CUR) != 0)
        return -1;
    m_lastTransfer = Transfer::Write;
    // The bytes go through the stream's buffer; a buffer that cannot go out (a full disk shows
    // here or at Close) fails the call. The reason goes out as the system's code, so that a full
    // disk is told from a failing one.
    errno = 0;
    if (std::fwrite(buffer, static_cast<size_t>(count), 1, m_stream) != 1) {
        ReportWriteFailure(errno);
        return -1;
    }
    return KeepWritingBack(count) ? count : -1;
}

bool DiskFileIO::KeepWritingBack(int32_t written)
{
    m_unhandedBytes += written;
    if (m_unhandedBytes < kWritebackStep)
        return true;
    m_unhandedBytes = 0;
    errno = 0;
    if (platform::StartWriteback(m_stream))
        return true;
    ReportWriteFailure(errno);
    return false;
}

int64_t DiskFileIO::Seek(int64_t offset, int origin)
{
    if (!m_stream)
        return -1;
    int whence;
    switch (origin) {
    case kFileSeekSet: whence = SEEK_SET; break;
    case kFileSeekCur: whence = SEEK_CUR; break;
    case kFileSeekEnd: whence = SEEK_END; break;
    default: return -1;
    }
    // A move first writes out the buffer; a full disk shows here then, and is told as such.
    errno = 0;
    if (platform::SeekFile(m_stream, offset, whence) != 0) {
        ReportWriteFailure(errno);
        return -1;
    }
    m_lastTransfer = Transfer::None;
    return platform::TellFile(m_stream);
}

int64_t DiskFileIO::Position(int query)
{
    if (!m_stream)
        return -1;
    const int64_t position = platform::TellFile(m_stream);
    if (query != kFileQuerySize || position < 0)
        return position;
    if (platform::SeekFile(m_stream, 0, SEEK_END) != 0)
        return -1;
    const int64_t size = platform::TellFile(m_stream);
    if (platform::SeekFile(m_stream, position, SEEK_SET) != 0)
        return -1;
    m_lastTransfer = Transfer::None;
    return size;
}

int32_t DiskFileIO::Close()
{
    int32_t result = 0;
    if (m_stream) {
        // Written bytes may still wait in the stream's buffer: a flush that fails fails the close.
        errno = 0;
        const bool flushed = std::fflush(m_stream) == 0 && !std::ferror(m_stream);
        const int flushError = errno;
        const bool closed = std::fclose(m_stream) == 0;
        m_stream = nullptr;
        if (m_buffer)
            WriteBufferStore::GiveBack(std::move(m_buffer));
        if (!flushed || !closed) {
            ReportWriteFailure(flushed ? errno : flushError);
            result = EOF;
        }
        m_writeFailure = platform::kErrorNone;
    }
    const int reason = m_writeErrno;
    m_writeErrno = 0;
    m_cipher.reset();
    m_window1 = Window();
    m_window2 = Window();
    // The caller reports the failure with the system's reason for it.
    if (result != 0)
        errno = reason;
    return result;
}

int64_t DiskFileIO::Tell()
{
    return m_stream ? platform::TellFile(m_stream) : -1;
}

int32_t DiskFileIO::Error()
{
    return m_stream ? std::ferror(m_stream) : 0;
}

int32_t DiskFileIO::Eof()
{
    return m_stream ? std::feof(m_stream) : 0;
}

bool DiskFileIO::SetCipher(int kind, const char* password)
{
    if (m_cipher && m_cipher->Kind() != kind)
        m_cipher.reset();
    if (!m_cipher)
        m_cipher = MakeCipher(kind);
    if (!m_cipher)
        return false;
    return !password || m_cipher->SetKey(password);
}

bool DiskFileIO::InsideFile(int64_t offset, int64_t length)
{
    const int64_t size = Position(kFileQuerySize);
    return size >= 0 && offset >= 0 && length >= 0 && offset <= size && length <= size - offset;
}

int32_t DiskFileIO::SetDecryptWindow(Window& window, int64_t offset, int32_t length, int32_t plainPrefix)
{
    if (!m_cipher)
        return 0;
    window = Window();
    if (length < 0 || plainPrefix < 0 ||
        static_cast<int64_t>(plainPrefix) + length > std::numeric_limits<int32_t>::max() ||
        !InsideFile(offset, static_cast<int64_t>(plainPrefix) + length))
        return 0;
    const int32_t total = plainPrefix + length;
    auto block = std::make_unique<uint8_t[]>(static_cast<size_t>(total));
    uint8_t* enciphered = block.get() + plainPrefix;
    if (!ReadAt(offset + plainPrefix, enciphered, length))
        return 0;
    m_cipher->Reset();
    const int32_t result = m_cipher->Decrypt(enciphered, length, enciphered);
    window.block = std::move(block);
    window.start = offset;
    window.length = total;
    return result;
}

int32_t DiskFileIO::SetDecryptWindow1(int64_t offset, int32_t length, int32_t plainPrefix)
{
    return SetDecryptWindow(m_window1, offset, length, plainPrefix);
}

int32_t DiskFileIO::SetDecryptWindow2(int64_t offset, int32_t length, int32_t plainPrefix)
{
    return SetDecryptWindow(m_window2, offset, length, plainPrefix);
}

int32_t DiskFileIO::EncryptRegion(int64_t offset, int32_t length, int32_t)
{
    if (!m_cipher)
        return 0;
    m_window1 = Window();
    if (!InsideFile(offset, length))
        return 0;
    auto block = std::make_unique<uint8_t[]>(static_cast<size_t>(std::max(length, 0)));
    if (!ReadAt(offset, block.get(), length))
        return 0;
    m_cipher->Reset();
    const int32_t enciphered = m_cipher->Encrypt(block.get(), length, block.get());
    if (enciphered <= 0)
        return 0;
    if (Seek(offset, kFileSeekSet) != offset)
        return 0;
    // The protected bytes go to the file now, not when it is closed: a flush that fails fails
    // the call.
    int32_t written = Write(block.get(), enciphered);
    if (written == enciphered && std::fflush(m_stream) != 0) {
        ReportWriteFailure(errno);
        written = -1;
    }
    // After a failed write the file's bytes are unknown, so no window claims to hold them.
    if (written == enciphered) {
        m_window1.block = std::move(block);
        m_window1.start = offset;
        m_window1.length = enciphered;
    }
    return written;
}
