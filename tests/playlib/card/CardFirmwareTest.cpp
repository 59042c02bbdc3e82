/*
 * Tests CDiskSystem::FWUpdate against sparse card images and checks the bytes it leaves on the
 * card. MakeImage builds an upload that carries the boot mark, the check word or neither, and the
 * tests pass it on together with the header word and check word that FWUpdate expects. The first
 * test formats a card, uploads, and reads back header, image, padding and settings sector. The
 * second compares the card's allocated bytes before and after uploads that must be refused. Each
 * case builds a new card, so no case sees another's writes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "card/CDiskSystem.h"
#include "card/TimeZoneHours.h"
#include "card/CardLayout.h"
#include "support/card/FormattedCard.h"
#include "support/card/SmallCard.h"
#include "support/AllocatedBytes.h"

namespace {

using cardtest::SparseCardImage;

constexpr uint32_t kHeaderWord = 0x31415926;
constexpr uint32_t kExpectedWord = 0xC0DEF00D;

enum Mark { kBootMark, kCheckWord, kNoMark };

// The fill is a fixed pattern, so a chunk written to the wrong place shows up in the comparison.
// The word at 4092 is set to zero unless kCheckWord is asked for, so that the pattern cannot pass
// for the check word. An image under 4,096 bytes gets no such word.
std::vector<uint8_t> MakeImage(uint32_t length, Mark mark, uint32_t slotAProbe = 0)
{
    std::vector<uint8_t> image(length);
    for (uint32_t i = 0; i < length; ++i)
        image[i] = static_cast<uint8_t>(i * 13 + 1);
    if (mark == kBootMark)
        std::memcpy(image.data(), "WZBOOT", 6);
    else
        image[0] = 'X';
    if (length >= 4096)
        cardtest::PutLe32(image, 4092, mark == kCheckWord ? kExpectedWord : 0);
    // A shorter image has no probe word, and slotAProbe is then silently ignored.
    if (length >= kFirmwareSlotAProbe + 4)
        cardtest::PutLe32(image, kFirmwareSlotAProbe, slotAProbe);
    return image;
}

}  // namespace

TEST(CardFirmware, ImageLandsInItsSlotWithItsHeader)
{
    const struct {
        const char* what;
        uint32_t length;
        Mark mark;
        uint32_t slotAProbe;
        // Zero leaves the choice of slot to the image. Any other value is a byte address in MiB:
        // 125 puts the header at 131,072,000.
        uint32_t positionMiB;
        uint64_t expectedAt;
    } cases[] = {
        {"700,000 bytes, zero word at 0xA81F8", 700000, kBootMark, 0, 0, kFirmwareSlotB},
        {"700,000 bytes, word at 0xA81F8 set", 700000, kBootMark, 1, 0, kFirmwareSlotA},
        {"600,000 bytes", 600000, kBootMark, 0, 0, kFirmwareSlotB},
        {"check word instead of the mark", 300000, kCheckWord, 0, 0, kFirmwareSlotB},
        {"position given in MiB", 300000, kBootMark, 1, 125, 125ull << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SparseCardImage card(cardtest::kFourGiB);
        ASSERT_TRUE(cardtest::FormatRecorderCard(card));
        const auto image = MakeImage(c.length, c.mark, c.slotAProbe);
        CDiskSystem disk;
        ASSERT_EQ(disk.FWUpdate(card.Drive(), image.data(), c.length, kHeaderWord, kExpectedWord, c.positionMiB),
                  kCardToolOk);
        const auto header = card.Read(c.expectedAt, 512);
        EXPECT_EQ(cardtest::Le32(header, 0), kHeaderWord);
        EXPECT_EQ(cardtest::Le32(header, 4), c.length);
        EXPECT_EQ(std::vector<uint8_t>(header.begin() + 8, header.end()), std::vector<uint8_t>(504, 0));
        // The image starts one sector after its header. For 700,000 bytes the padding below runs
        // to 7 x 102,400 = 716,800, so 16,800 zero bytes must follow the image.
        EXPECT_EQ(card.Read(c.expectedAt + 512, c.length), image);
        // The last chunk is padded with zeros to its full 102,400 bytes.
        const uint32_t padded = (c.length + kFirmwareChunkSize - 1) / kFirmwareChunkSize * kFirmwareChunkSize;
        EXPECT_EQ(card.Read(c.expectedAt + 512 + c.length, padded - c.length),
                  std::vector<uint8_t>(padded - c.length, 0));
        const auto settings = card.Read(cardtest::DataAreaOf(card) + kCardSettingOffset, 512);
        EXPECT_EQ(settings[40], 'U');
        // The hour offset is stored in one signed byte, so zones west of UTC need the cast before
        // the comparison.
        EXPECT_EQ(static_cast<int8_t>(settings[41]), ComputerTimeZoneHours());
    }
}

// Nothing is written to a card whose image or layout the upload refuses.
TEST(CardFirmware, RefusedUploadsWriteNothing)
{
    const struct {
        const char* what;
        uint32_t length;
        Mark mark;
        uint32_t positionMiB;
        bool unformat;
        int expected;
    } cases[] = {
        {"neither mark", 300000, kNoMark, 0, false, kCardToolBadImage},
        {"too short to carry the check word", 4000, kBootMark, 0, false, kCardToolBadImage},
        {"larger than slot B", 4u << 20, kBootMark, 0, false, kCardToolBadImage},
        {"starting inside the first volume", 300000, kBootMark, 1, false, kCardToolBadImage},
        {"position in the data partition, where recordings lie", 4096, kBootMark, 504, false, kCardToolBadImage},
        {"running past the card's end", 300000, kBootMark, 4096, false, kCardToolBadImage},
        {"card without the recorder's layout", 300000, kBootMark, 0, true, kCardToolNotInitialised},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SparseCardImage card(cardtest::kFourGiB);
        ASSERT_TRUE(cardtest::FormatRecorderCard(card));
        CDiskSystem disk;
        if (c.unformat) {
            ASSERT_TRUE(disk.DoRmvFormat(card.Drive(), nullptr, 0));
        }
        const std::string before = testsupport::AllocatedBytes(card.Path());
        const auto image = MakeImage(c.length, c.mark);
        EXPECT_EQ(disk.FWUpdate(card.Drive(), image.data(), c.length, kHeaderWord, kExpectedWord, c.positionMiB),
                  c.expected);
        // Comparing inside EXPECT_TRUE keeps a failure from printing both copies of the card's
        // contents, as EXPECT_EQ would.
        EXPECT_TRUE(testsupport::AllocatedBytes(card.Path()) == before) << "the card changed";
    }
    // A 2 GiB card gets the general failure code, not the one for a card without the recorder's
    // layout.
    SparseCardImage small(2ull << 30);
    CDiskSystem disk;
    const auto image = MakeImage(300000, kBootMark);
    EXPECT_EQ(disk.FWUpdate(small.Drive(), image.data(), 300000, kHeaderWord, kExpectedWord, 0), kCardToolFailed);
    EXPECT_EQ(disk.FWUpdate(small.Drive(), nullptr, 300000, kHeaderWord, kExpectedWord, 0), kCardToolFailed);
}
