/*
 * Checks DiskFileIO on host files: buffered reading and writing, error reports, the windows that
 * show deciphered bytes in place of stored ones, and enciphering in place. The window tests build
 * a plain recording, store a protected copy, open it, attach a cipher, set a window and compare
 * reads with the plain bytes. That order is required: a window is refused without a cipher, and
 * opening or closing drops both. Helpers that read the file by name bypass the object under test,
 * so they see what has reached the file and not what waits in its buffer.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "card/DiskFileIO.h"
#include "card/RC5.h"
#include "platform/core/SystemError.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace {

// Widens byte by byte without decoding, which is right for ASCII paths.
std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

std::vector<uint8_t> ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream's destructor flushes and closes the file before the return, so a DiskFileIO opened
// next finds the bytes complete.
void WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class DiskFileIOTest : public ::testing::Test {
protected:
    // A 1000-byte recording-like file: the RIFF header, then a counting pattern.
    static std::vector<uint8_t> PlainRecording()
    {
        std::vector<uint8_t> bytes(1000);
        // The step 13 is odd, so the values repeat only after 256 bytes and a read from a slightly
        // wrong offset shows. Byte 328, for example, is 328 * 13 + 5 = 4269, which is 173 modulo
        // 256.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<uint8_t>(i * 13 + 5);
        // A RIFF length leaves out the 8 bytes of tag and length: 1000 - 8 = 992.
        const uint32_t riffLength = 992;
        std::memcpy(bytes.data(), "RIFF", 4);
        std::memcpy(bytes.data() + 4, &riffLength, 4);
        std::memcpy(bytes.data() + 8, "AVI LIST", 8);
        return bytes;
    }

    // As the writer protects it: "RIFF" raised by 21 and the 320 bytes from offset 8 enciphered.
    static std::vector<uint8_t> Protect(std::vector<uint8_t> bytes, const char* password)
    {
        // 'R' is 82 and is stored as 103, which is 'g'. A reader has to supply the plain header
        // itself, since deciphering does not touch these bytes.
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<uint8_t>(bytes[i] + 21);
        RC5 cipher;
        cipher.SetKey(password);
        // Covers offsets 8 to 327 in place, 40 blocks of 8 bytes; everything from offset 328 stays
        // plain.
        cipher.Encrypt(bytes.data() + 8, 320, bytes.data() + 8);
        return bytes;
    }

    // Also checks that the position moves by exactly the count, whether the bytes came from a
    // window or from the file.
    std::vector<uint8_t> ReadAt(DiskFileIO& file, int64_t offset, int32_t count)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(count));
        EXPECT_EQ(file.Seek(offset, kFileSeekSet), offset);
        EXPECT_EQ(file.Read(bytes.data(), count), count) << "at " << offset;
        EXPECT_EQ(file.Tell(), offset + count);
        return bytes;
    }

    // Must stay ahead of the two paths: members are initialised in the order of declaration, and
    // each path is made from the member before it.
    testsupport::TempDir m_dir;
    std::string m_path = m_dir.File("rec.avi");
    std::u16string m_wide = Wide(m_path);
};

}  // namespace

TEST_F(DiskFileIOTest, WritesReadsSeeksAndSizesAHostFile)
{
    const std::vector<uint8_t> plain = PlainRecording();
    DiskFileIO file;
    ASSERT_NE(file.Open(m_wide.c_str(), u"w+b"), nullptr);
    EXPECT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Write(plain.data(), 1000), 1000);
    EXPECT_EQ(file.Write(plain.data(), 0), 0);

    EXPECT_EQ(file.Seek(100, kFileSeekSet), 100);
    EXPECT_EQ(ReadWhole(m_path), plain) << "a move puts the buffered bytes in the file";
    EXPECT_EQ(file.Position(kFileQuerySize), 1000);
    EXPECT_EQ(file.Position(0), 100) << "asking the size leaves the position";
    EXPECT_EQ(file.Seek(20, kFileSeekCur), 120);
    EXPECT_EQ(file.Seek(-10, kFileSeekEnd), 990);
    EXPECT_EQ(file.Seek(0, 7), -1);
    EXPECT_EQ(file.Seek(-1, kFileSeekSet), -1);

    std::vector<uint8_t> bytes(20);
    EXPECT_EQ(file.Seek(990, kFileSeekSet), 990);
    EXPECT_EQ(file.Eof(), 0);
    // 10 bytes are left at offset 990, but a request for 20 yields 0 and not a short count.
    // Callers must ask for no more than the file still holds.
    EXPECT_EQ(file.Read(bytes.data(), 20), 0) << "a read past the end gives nothing";
    EXPECT_NE(file.Eof(), 0);
    EXPECT_EQ(file.Error(), 0);

    // Read, then write, then read again on one stream.
    EXPECT_EQ(ReadAt(file, 10, 4), std::vector<uint8_t>(plain.begin() + 10, plain.begin() + 14));
    // The write follows a read with no Seek between them, which a bare C stream does not permit.
    // It must land at 14, where the read of 4 bytes from 10 ended, and leave the position at 18.
    EXPECT_EQ(file.Write("abcd", 4), 4);
    EXPECT_EQ(file.Tell(), 18);
    EXPECT_EQ(ReadAt(file, 14, 4), (std::vector<uint8_t>{'a', 'b', 'c', 'd'}));
    EXPECT_EQ(file.Close(), 0);
    EXPECT_FALSE(file.IsOpen());

    ASSERT_NE(file.Open(m_wide.c_str(), u"rb"), nullptr);
    EXPECT_EQ(file.Write("x", 1), -1) << "a file opened for reading refuses writes";
    EXPECT_EQ(file.Position(kFileQuerySize), 1000);
}

TEST_F(DiskFileIOTest, EveryOperationWithoutAFileAnswersNothing)
{
    DiskFileIO file;
    uint8_t byte = 0;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.Read(&byte, 1), 0);
    // Without a file a write gives 0, while a write refused by a file opened for reading gives -1.
    EXPECT_EQ(file.Write(&byte, 1), 0);
    EXPECT_EQ(file.Seek(0, kFileSeekSet), -1);
    EXPECT_EQ(file.Position(kFileQuerySize), -1);
    EXPECT_EQ(file.Tell(), -1);
    EXPECT_EQ(file.Error(), 0);
    EXPECT_EQ(file.Eof(), 0);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Open(Wide(m_dir.File("missing.avi")).c_str(), u"rb"), nullptr);
    EXPECT_EQ(file.Open(nullptr, u"rb"), nullptr);
    EXPECT_EQ(file.Open(m_wide.c_str(), nullptr), nullptr);
}

TEST_F(DiskFileIOTest, AWriteThatCannotReachTheDiskFails)
{
    // A disk with no room left: the file size limit lets no byte into the file. The failing call
    // gives the system's reason to its caller.
    const testsupport::FileSizeLimit full(0);
    ASSERT_TRUE(full.Set());
    DiskFileIO file;
    // The open succeeds under the limit because creating an empty file writes no bytes.
    ASSERT_NE(file.Open(Wide(m_dir.File("full.avi")).c_str(), u"wb"), nullptr);
    // A small write waits in the buffer: the close reports that it never reached the disk.
    EXPECT_EQ(file.Write("data", 4), 4);
    EXPECT_EQ(file.Close(), EOF);
    EXPECT_EQ(errno, EFBIG);
    // The failure is told in two ways: errno keeps EFBIG, and the platform's last error reads as a
    // full disk.
    EXPECT_EQ(platform::LastError(), platform::kErrorDiskFull);
    // More than the buffer holds goes to the disk at once, and fails at once.
    ASSERT_NE(file.Open(Wide(m_dir.File("full.avi")).c_str(), u"wb"), nullptr);
    const std::vector<uint8_t> large(4 << 20, 0x55);
    EXPECT_EQ(file.Write(large.data(), static_cast<int32_t>(large.size())), -1);
    EXPECT_EQ(errno, EFBIG);
    EXPECT_EQ(platform::LastError(), platform::kErrorDiskFull);
    // The close fails as well, so a caller that overlooked the failed write still learns that the
    // file is incomplete.
    EXPECT_EQ(file.Close(), EOF);
    EXPECT_EQ(errno, EFBIG);
}

// A long write goes to the file every few MiB while the writer goes on, not only as the stream's
// buffer fills or at the close: the bytes written up to then are in the file, readable by name.
TEST_F(DiskFileIOTest, ALongWriteReachesTheFileEveryFewMiB)
{
    constexpr int32_t kPiece = 100 * 1000;
    const std::vector<uint8_t> piece(kPiece, 0x3C);
    DiskFileIO file;
    ASSERT_NE(file.Open(m_wide.c_str(), u"wb"), nullptr);
    int64_t written = 0;
    // Ends after 42 pieces: 41 make 4100000 bytes, still below 4194304, and 42 make 4200000. The
    // size check that follows therefore expects the last piece to have been handed over together
    // with those before it.
    while (written < (4 << 20)) {
        ASSERT_EQ(file.Write(piece.data(), kPiece), kPiece);
        written += kPiece;
    }
    EXPECT_EQ(std::filesystem::file_size(m_path), static_cast<uintmax_t>(written)) << "handed over whole";
    ASSERT_EQ(file.Write(piece.data(), kPiece), kPiece);
    EXPECT_EQ(std::filesystem::file_size(m_path), static_cast<uintmax_t>(written)) << "the next piece waits";
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(std::filesystem::file_size(m_path), static_cast<uintmax_t>(written + kPiece));
}

// A device at the name is no file to write: /dev/full is refused at the open, untouched.
TEST_F(DiskFileIOTest, ADeviceIsNotOpened)
{
    DiskFileIO file;
    EXPECT_EQ(file.Open(u"/dev/full", u"wb"), nullptr);
    EXPECT_EQ(file.Open(u"/dev/zero", u"rb"), nullptr);
}

TEST_F(DiskFileIOTest, OpeningAgainDropsTheCipherAndWindows)
{
    WriteWhole(m_path, Protect(PlainRecording(), "secret"));
    DiskFileIO file;
    ASSERT_NE(file.Open(m_wide.c_str(), u"rb"), nullptr);
    ASSERT_TRUE(file.SetCipher(kCipherRC5, "secret"));
    ASSERT_EQ(file.SetDecryptWindow1(0, 320, 8), 320);
    ASSERT_NE(file.GetWindow1(), nullptr);
    // Opened again with no Close between, so Open itself has to drop the old cipher and window.
    ASSERT_NE(file.Open(m_wide.c_str(), u"rb"), nullptr);
    EXPECT_EQ(file.GetCipher(), nullptr);
    EXPECT_EQ(file.GetWindow1(), nullptr);

    ASSERT_TRUE(file.SetCipher(kCipherRC5, "secret"));
    ASSERT_EQ(file.SetDecryptWindow2(0, 320, 8), 320);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.GetCipher(), nullptr);
    EXPECT_EQ(file.GetWindow2(), nullptr);
}

TEST_F(DiskFileIOTest, SetCipherKeepsOneCipherPerKindAndReportsKeysThatFail)
{
    DiskFileIO file;
    ASSERT_TRUE(file.SetCipher(kCipherRC5, "one"));
    CryptoI* cipher = file.GetCipher();
    ASSERT_NE(cipher, nullptr);
    ASSERT_TRUE(file.SetCipher(kCipherRC5, "two"));
    // The same pointer comes back, so setting a key again rekeys the attached cipher instead of
    // replacing it. Pointers from GetCipher stay good until the kind changes or the file is opened
    // again or closed.
    EXPECT_EQ(file.GetCipher(), cipher);
    EXPECT_EQ(cipher->KeyText(), "two");
    EXPECT_TRUE(file.SetCipher(kCipherRC5, nullptr)) << "attaching without a password";
    EXPECT_EQ(cipher->KeyText(), "two");

    EXPECT_FALSE(file.SetCipher(kCipherRC5, "")) << "an empty password keys nothing";
    ASSERT_NE(file.GetCipher(), nullptr);
    uint8_t block[8] = {};
    EXPECT_EQ(file.GetCipher()->Encrypt(block, 8, block), 0);

    // An unknown kind detaches the cipher altogether, unlike a key that fails, which leaves one
    // attached.
    EXPECT_FALSE(file.SetCipher(2, "two"));
    EXPECT_EQ(file.GetCipher(), nullptr);
}

// The reader's way with a protected recording: decipher the 320 bytes behind an 8-byte plain
// prefix, put the plain RIFF header in the prefix, then read anywhere.
TEST_F(DiskFileIOTest, ReadsCrossingTheDecipheredWindowGivePlainBytes)
{
    const std::vector<uint8_t> plain = PlainRecording();
    WriteWhole(m_path, Protect(plain, "secret"));
    DiskFileIO file;
    ASSERT_NE(file.Open(m_wide.c_str(), u"rb"), nullptr);
    ASSERT_TRUE(file.SetCipher(kCipherRC5, "secret"));
    // The window stands over file bytes 0 to 327: 8 of prefix and 320 deciphered. The result
    // counts the deciphered bytes without the prefix.
    ASSERT_EQ(file.SetDecryptWindow1(0, 320, 8), 320);
    std::memcpy(file.GetWindow1(), plain.data(), 8);

    // Chosen around the window's end at 328. The read at 320 takes 8 bytes from the window and 8
    // from the file, 327 is the window's last byte, 328 the first one behind it, and the read at 4
    // starts in the prefix and ends far outside.
    const struct {
        int64_t offset;
        int32_t count;
    } reads[] = {
        {0, 12}, {320, 16}, {327, 1}, {328, 10}, {4, 400}, {100, 50}, {0, 1000}, {999, 1},
    };
    for (const auto& r : reads) {
        EXPECT_EQ(ReadAt(file, r.offset, r.count),
                  std::vector<uint8_t>(plain.begin() + r.offset, plain.begin() + r.offset + r.count))
            << r.offset << "+" << r.count;
    }
    std::vector<uint8_t> bytes(20);
    EXPECT_EQ(file.Seek(320, kFileSeekSet), 320);
    EXPECT_EQ(file.Read(bytes.data(), 8), 8);
    // The first read came wholly from the window, so the file's own position has to keep pace for
    // this one to start at 328.
    EXPECT_EQ(file.Read(bytes.data(), 8), 8) << "a read goes on where the last one ended";
    EXPECT_EQ(bytes[0], plain[328]);
    EXPECT_EQ(file.Seek(990, kFileSeekSet), 990);
    EXPECT_EQ(file.Read(bytes.data(), 20), 0) << "past the end of the file";
}

TEST_F(DiskFileIOTest, WindowTwoStandsInsideWindowOneAndWinsOverIt)
{
    const std::vector<uint8_t> plain = PlainRecording();
    std::vector<uint8_t> stored = Protect(plain, "secret");
    RC5 cipher;
    cipher.SetKey("secret");
    cipher.Encrypt(stored.data() + 600, 64, stored.data() + 600);
    WriteWhole(m_path, stored);

    DiskFileIO file;
    ASSERT_NE(file.Open(m_wide.c_str(), u"rb"), nullptr);
    ASSERT_TRUE(file.SetCipher(kCipherRC5, "secret"));
    // The prefix covers 592 to 599 and the deciphered part 600 to 663, exactly the range
    // enciphered above.
    ASSERT_EQ(file.SetDecryptWindow2(592, 64, 8), 64);
    std::memcpy(file.GetWindow2(), plain.data() + 592, 8);
    EXPECT_EQ(ReadAt(file, 550, 200), std::vector<uint8_t>(plain.begin() + 550, plain.begin() + 750))
        << "file bytes on both sides of the window";

    ASSERT_EQ(file.SetDecryptWindow1(0, 320, 8), 320);
    std::memcpy(file.GetWindow1(), plain.data(), 8);
    // The 0 is the deciphered length and not a refusal: the window exists and covers 320 to 335.
    // Its first 8 bytes overlap window 1 and the other 8 lie over plain file bytes, so the letters
    // must win over both.
    ASSERT_EQ(file.SetDecryptWindow2(320, 0, 16), 0) << "a window of prefix only";
    std::memset(file.GetWindow2(), 'Z', 16);
    std::vector<uint8_t> expected(plain.begin() + 310, plain.begin() + 340);
    std::fill(expected.begin() + 10, expected.begin() + 26, 'Z');
    EXPECT_EQ(ReadAt(file, 310, 30), expected);
}

TEST_F(DiskFileIOTest, WindowsOutsideTheFileAreRefusedWithoutAllocating)
{
    WriteWhole(m_path, Protect(PlainRecording(), "secret"));
    DiskFileIO file;
    ASSERT_NE(file.Open(m_wide.c_str(), u"rb"), nullptr);
    EXPECT_EQ(file.SetDecryptWindow1(0, 320, 8), 0) << "no cipher yet";

    ASSERT_TRUE(file.SetCipher(kCipherRC5, "secret"));
    // The first two run past byte 1000, ending at 1062 and 1008. The INT_MAX length overflows 32
    // bits once the prefix is added, and the last offset overflows 64 bits, so the range check
    // must hold without wrapping.
    const struct {
        int64_t offset;
        int32_t length;
        int32_t prefix;
    } refused[] = {
        {990, 64, 8}, {0, 1000, 8}, {-8, 64, 8}, {0, -64, 8}, {0, 64, -8}, {0, INT_MAX, 8}, {INT64_MAX - 4, 64, 8},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(file.SetDecryptWindow1(r.offset, r.length, r.prefix), 0) << r.offset << " " << r.length;
        EXPECT_EQ(file.GetWindow1(), nullptr);
    }
    // Prefix and length end at 8 + 992 = 1000, the largest window that still fits from offset 0.
    EXPECT_EQ(file.SetDecryptWindow1(0, 992, 8), 992) << "the whole file";
}

// The writer's way: encipher the range of a finished export in place.
TEST_F(DiskFileIOTest, EncryptRegionEnciphersTheFileInPlace)
{
    const std::vector<uint8_t> plain = PlainRecording();
    DiskFileIO file;
    ASSERT_NE(file.Open(m_wide.c_str(), u"w+b"), nullptr);
    ASSERT_EQ(file.Write(plain.data(), 1000), 1000);
    EXPECT_EQ(file.EncryptRegion(8, 320, 0), 0) << "no cipher yet";
    EXPECT_FALSE(file.SetCipher(kCipherRC5, ""));
    EXPECT_EQ(file.EncryptRegion(8, 320, 0), 0) << "a cipher without a key";
    EXPECT_EQ(ReadWhole(m_path), plain);

    ASSERT_TRUE(file.SetCipher(kCipherRC5, "secret"));
    const struct {
        int64_t offset;
        int32_t length;
    } refused[] = {{990, 64}, {-8, 64}, {0, -64}, {INT64_MAX - 4, 64}};
    for (const auto& r : refused)
        EXPECT_EQ(file.EncryptRegion(r.offset, r.length, 0), 0) << r.offset << " " << r.length;
    EXPECT_EQ(ReadWhole(m_path), plain);

    EXPECT_EQ(file.EncryptRegion(8, 320, 0), 320);
    std::vector<uint8_t> expected = plain;
    // The expected bytes come from a separate cipher with the same key, so the comparison does not
    // lean on the object under test.
    RC5 cipher;
    cipher.SetKey("secret");
    cipher.Encrypt(expected.data() + 8, 320, expected.data() + 8);
    EXPECT_EQ(ReadWhole(m_path), expected);
    ASSERT_NE(file.GetWindow1(), nullptr);
    EXPECT_EQ(ReadAt(file, 0, 1000), expected) << "window 1 holds what the file holds";
    EXPECT_EQ(file.Close(), 0);

    ASSERT_NE(file.Open(m_wide.c_str(), u"rb"), nullptr);
    ASSERT_TRUE(file.SetCipher(kCipherRC5, "secret"));
    ASSERT_EQ(file.SetDecryptWindow1(0, 320, 8), 320);
    // The prefix is the caller's to fill, even though this file's header was left plain.
    std::memcpy(file.GetWindow1(), plain.data(), 8);
    EXPECT_EQ(ReadAt(file, 0, 1000), plain);

    // Gives -1, unlike the 0 for a bad range or an absent key, and drops the window set before it,
    // so later reads show the stored bytes again.
    EXPECT_EQ(file.EncryptRegion(8, 320, 0), -1) << "a file opened for reading cannot be enciphered";
    EXPECT_EQ(file.GetWindow1(), nullptr);
    EXPECT_EQ(ReadWhole(m_path), expected);
}

// Written files go out through large buffers that are kept from one file for the next: files
// written side by side, and then one after the other, each get only their own bytes.
TEST_F(DiskFileIOTest, FilesWrittenAtOnceOrInTurnEachGetTheirOwnBytes)
{
    constexpr int kPieces = 300;
    constexpr int kPieceBytes = 4096;
    const auto pattern = [](int file, int piece) {
        // At the same piece the two files differ by 31, so a piece that went to the wrong file
        // changes the comparison.
        return std::vector<uint8_t>(kPieceBytes, static_cast<uint8_t>(file * 31 + piece));
    };
    const auto expected = [&](int file) {
        std::vector<uint8_t> bytes;
        for (int piece = 0; piece < kPieces; ++piece) {
            const std::vector<uint8_t> part = pattern(file, piece);
            bytes.insert(bytes.end(), part.begin(), part.end());
        }
        return bytes;
    };
    // The second turn opens its files after the first turn's are closed, so it can be given
    // buffers that still hold the earlier bytes.
    for (int turn = 0; turn < 2; ++turn) {
        SCOPED_TRACE(turn);
        const std::string paths[] = {m_dir.File("a.avi"), m_dir.File("b.avi")};
        DiskFileIO files[2];
        for (int file = 0; file < 2; ++file)
            ASSERT_NE(files[file].Open(Wide(paths[file]).c_str(), u"wb"), nullptr);
        // The writes alternate between the files, so both have bytes waiting at the same time; a
        // shared buffer would mix them.
        for (int piece = 0; piece < kPieces; ++piece)
            for (int file = 0; file < 2; ++file)
                ASSERT_EQ(files[file].Write(pattern(file, piece).data(), kPieceBytes), kPieceBytes);
        for (int file = 0; file < 2; ++file) {
            EXPECT_EQ(files[file].Close(), 0);
            EXPECT_EQ(ReadWhole(paths[file]), expected(file)) << paths[file];
        }
    }
}
