/*
 * Checks what the writer puts on disk when given a protection record. The same short recording is
 * written with and without protection, and the two files are compared byte by byte: raised first
 * four bytes, an enciphered window, an untouched rest and an added check chunk. The test deciphers
 * the window and the check bytes itself with the same password, without going through the reader.
 * Further tests cover a recording without frames and a path that cannot be created.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "recording/AVIEnc.h"
#include "card/CryptoI.h"
#include "card/DiskFileIO.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

namespace {

constexpr video_format_t kVideo{kVideoFormatMjpeg, 320, 240, 0};
constexpr VideoEncodeParams kParams{kFccMJPG, kFccMJPG, 3};
constexpr audio_format_t kAudio{kAudioFormat16Mono, 16160};
constexpr char kPassword[] = "secret7";

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take the bytes raw, without skipping whitespace. A file that cannot
    // be opened gives an empty vector.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

ProtectionRecord Protection(const char16_t* hint)
{
    // Zeroed first, because the hint is copied without its terminator; a hint shorter than the
    // array ends at the zeros behind it.
    ProtectionRecord record{};
    record.protect = 1;
    std::strcpy(record.password, kPassword);
    std::char_traits<char16_t>::copy(record.hint, hint, std::char_traits<char16_t>::length(hint));
    return record;
}

class AviProtectionTest : public ::testing::Test {
protected:
    // Writes the same short recording, protected or not, and returns the file's bytes.
    std::vector<uint8_t> Write(const std::string& name, const ProtectionRecord* protection, int frames)
    {
        const std::string path = dir.File(name);
        DiskFileIO file;
        AVIEnc writer(&file);
        EXPECT_EQ(writer.Open(platform::ToUtf16(path).c_str(), nullptr, &kVideo, &kParams, 15, &kAudio, 0, protection),
                  0);
        std::vector<uint8_t> video(700);
        // A fixed pattern modulo 256 (index 20 gives 260, stored as 4), so both files hold
        // identical frames and differ by the protection alone.
        for (size_t i = 0; i < video.size(); ++i)
            video[i] = static_cast<uint8_t>(i * 13);
        for (int i = 0; i < frames; ++i) {
            video_buf_t frame{};
            frame.format = kVideoFormatMjpeg;
            frame.size = static_cast<int32_t>(video.size());
            frame.data = video.data();
            EXPECT_EQ(writer.WriteVideo(&frame), 0);
        }
        writer.Finish();
        // The file is read back below while writer and file still exist, so it has to be finished
        // and closed first.
        writer.Close();
        return FileBytes(path);
    }

    std::unique_ptr<CryptoI> Cipher()
    {
        std::unique_ptr<CryptoI> cipher = MakeCipher(kCipherRC5);
        EXPECT_TRUE(cipher && cipher->SetKey(kPassword));
        return cipher;
    }

    testsupport::TempDir dir;
};

}  // namespace

TEST_F(AviProtectionTest, ProtectedOutputIsMarkedEncipheredAndEndsWithTheCheckChunk)
{
    const ProtectionRecord protection = Protection(u"my dog's name");
    const std::vector<uint8_t> plain = Write("plain.avi", nullptr, 4);
    const std::vector<uint8_t> locked = Write("locked.avi", &protection, 4);
    // An 8-byte chunk header plus 276 bytes of protection data.
    ASSERT_EQ(locked.size(), plain.size() + 284);

    // "RIFF" with 21 (0x15) added to each byte: 'R' 0x52 becomes 0x67, 'I' 0x49 becomes 0x5E and
    // 'F' 0x46 becomes 0x5B.
    const uint8_t marked[4] = {0x67, 0x5E, 0x5B, 0x5B};
    EXPECT_EQ(std::memcmp(locked.data(), marked, 4), 0);
    // As the file is 284 bytes longer under the same length field, the added chunk is not counted
    // in it.
    EXPECT_EQ(std::memcmp(locked.data() + 4, plain.data() + 4, 4), 0) << "the RIFF length stays plain";

    // 320 bytes from offset 8 are enciphered; everything else is as in the plain file.
    std::vector<uint8_t> window(locked.begin() + 8, locked.begin() + 328);
    EXPECT_NE(std::memcmp(window.data(), plain.data() + 8, 8), 0);
    auto cipher = Cipher();
    ASSERT_EQ(cipher->Decrypt(window.data(), 320, window.data()), 320);
    EXPECT_EQ(std::memcmp(window.data(), plain.data() + 8, 320), 0);
    EXPECT_EQ(std::string(window.begin(), window.begin() + 8), "AVI LIST");
    EXPECT_EQ(std::memcmp(locked.data() + 328, plain.data() + 328, plain.size() - 328), 0);

    const size_t cryp = plain.size();
    EXPECT_EQ(std::string(locked.begin() + cryp, locked.begin() + cryp + 4), "cryp");
    uint32_t length = 0;
    std::memcpy(&length, locked.data() + cryp + 4, 4);
    EXPECT_EQ(length, 276u);
    AviProtectionChunk record;
    std::memcpy(&record, locked.data() + cryp + 8, sizeof(record));
    // The check bytes are enciphered from the cipher's starting state, so what deciphering the
    // window left behind is dropped first.
    cipher->Reset();
    ASSERT_EQ(cipher->Decrypt(record.check, 16, record.check), 16);
    // The second half repeats the first with the index added: a 100 at position 3 requires 103 at
    // position 11. The largest sum, 127 + 7 = 134, still fits a byte.
    for (int i = 0; i < 8; ++i) {
        EXPECT_LT(record.check[i], 128);
        EXPECT_EQ(record.check[i + 8], static_cast<uint8_t>(record.check[i] + i));
    }
    // The plus yields a temporary value, so EXPECT_EQ binds no reference to the record's field.
    EXPECT_EQ(+record.mode, 1u);
    EXPECT_EQ(std::u16string(record.hint), u"my dog's name");
    EXPECT_EQ(record.hint[127], 0);
}

TEST_F(AviProtectionTest, OutputWithoutChunksStaysPlain)
{
    const ProtectionRecord protection = Protection(u"hint");
    const std::vector<uint8_t> plain = Write("plain.avi", nullptr, 0);
    const std::vector<uint8_t> locked = Write("locked.avi", &protection, 0);
    // Without frames the protection record has no effect: no raised bytes, no window and no added
    // chunk.
    EXPECT_EQ(locked, plain);
    EXPECT_EQ(std::string(locked.begin(), locked.begin() + 4), "RIFF");
}

TEST_F(AviProtectionTest, UnwritableOutputFailsToOpen)
{
    DiskFileIO file;
    AVIEnc writer(&file);
    // The directory "missing" is not created, so the file cannot be either.
    const std::u16string path = platform::ToUtf16(dir.File("missing/out.avi"));
    EXPECT_EQ(writer.Open(path.c_str(), nullptr, &kVideo, &kParams, 15, &kAudio, 0, nullptr), 1);
    EXPECT_FALSE(writer.IsOpen());
}
