/*
 * Builds firmware files, uploads them to simulated cards through the loaded library, and checks
 * both the message the user gets and the bytes left on the card. Data runs from FirmwareFile
 * through ReadFirmware, which passes it over disk into a firmware::Image, to the fixture's Upload,
 * which reduces the notice to its message id. The tests then read the slot's header sector back
 * from the card image. The last test needs neither card nor library: it maps result codes straight
 * to notices.
 */
#include "dialogs/DialogStringIds.h"
#include "dialogs/toolbox/FirmwareUpload.h"
#include "card/CardLayout.h"
#include "ToolCard.h"
#include "support/LoadedLibrary.h"
#include "support/TempDir.h"

#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace dialogstrings;
using passwordtest::ToolCard;

// A firmware file of `size` bytes whose check word at byte 4092 holds its partial sum, or a
// wrong one.
std::vector<uint8_t> FirmwareFile(uint32_t size, bool checkWordRight)
{
    // The size must cover both the summed range and the check word, so at least 4096 bytes,
    // because nothing below checks the bounds.
    std::vector<uint8_t> bytes(size);
    for (uint32_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 11 + 5);
    // The sum adds little-endian 16-bit words, so two neighbouring bytes 5 and 16 count as 5 + 16
    // * 256 = 4101, and it wraps at 32 bits.
    uint32_t partial = 0;
    for (uint32_t at = firmware::kPartialSumOffset; at < firmware::kPartialSumOffset + firmware::kPartialSumBytes;
         at += 2)
        partial += bytes[at] | (bytes[at + 1] << 8);
    // Being off by one is enough to make the stored word disagree with the sum while the rest of
    // the file stays as it was.
    if (!checkWordRight)
        ++partial;
    // The word is stored low byte first, in bytes 4092 to 4095.
    for (int i = 0; i < 4; ++i)
        bytes[4092 + i] = static_cast<uint8_t>(partial >> (8 * i));
    return bytes;
}

firmware::Image ReadFirmware(const testsupport::TempDir& dir, const std::vector<uint8_t>& bytes)
{
    // The name is the same on each call, so a later call in one test overwrites the earlier file.
    const std::string path = dir.File("fw.bin");
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before ReadImage opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return firmware::ReadImage(platform::ToUtf16(path));
}

// Gives each test its own controller and temporary directory. Cards are locals of the test bodies,
// so they are gone before TearDown releases the controller.
class FirmwareUploadTest : public ::testing::Test {
protected:
    void SetUp() override { m_controller = Library().WZ_GetObject_IF(); }
    void TearDown() override { Library().WZ_DelObject_IF(m_controller); }
    // Returns the message id of the notice, or 0 when the upload yields no notice, so a silent
    // result fails a comparison with a real message.
    uint32_t Upload(const char16_t* drive, const firmware::Image& image,
                    FirmwareSlot slot = FirmwareSlot::LibraryChoice)
    {
        const auto notice = UploadFirmware(Library(), m_controller, drive, image, slot);
        return notice ? notice->message : 0;
    }

    testsupport::TempDir m_dir;
    WZCtrl* m_controller = nullptr;
};

// The file is sent whole, padded with zeros to whole sectors, with its whole sum in the slot's
// header sector. Its word at kFirmwareSlotAProbe is not 0, so the library takes the first slot.
TEST_F(FirmwareUploadTest, AnImageLandsPaddedInTheSlotTheLibraryChooses)
{
    ToolCard card;
    ASSERT_TRUE(card.Ok());
    // 700001 is odd and not a multiple of 512, so it exercises the padding: 1368 sectors of 512
    // bytes make 700416, which adds 415 zeros.
    const std::vector<uint8_t> file = FirmwareFile(700001, true);
    // Checks the precondition for the slot choice, since a zero word here would make the reads
    // from kFirmwareSlotA below look in the wrong place.
    ASSERT_NE(cardtest::Le32(file, kFirmwareSlotAProbe), 0u);
    const firmware::Image image = ReadFirmware(m_dir, file);
    ASSERT_EQ(image.status, firmware::ImageRead::Ok);
    EXPECT_EQ(Upload(card.Drive(), image), kUploadFinishedMessage);
    // The header sector holds the sum at byte 0 and the padded length at byte 4; the image itself
    // starts one sector later.
    const std::vector<uint8_t> header = card.Image().Read(kFirmwareSlotA, 512);
    EXPECT_EQ(cardtest::Le32(header, 0), firmware::WordSumOf(image, firmware::WordSum::Whole));
    EXPECT_EQ(cardtest::Le32(header, 4), 700416u);
    std::vector<uint8_t> padded = file;
    padded.resize(700416, 0);
    EXPECT_EQ(card.Image().Read(kFirmwareSlotA + 512, padded.size()), padded);
}

TEST_F(FirmwareUploadTest, TheHiddenButtonsChooseTheirSlot)
{
    ToolCard card;
    ASSERT_TRUE(card.Ok());
    // 655360 is exactly 1280 sectors, so the length in the header equals the file size with no
    // padding.
    const firmware::Image image = ReadFirmware(m_dir, FirmwareFile(655360, true));
    const struct {
        FirmwareSlot slot;
        uint64_t at;
    } cases[] = {{FirmwareSlot::At120MiB, 120ull << 20}, {FirmwareSlot::At125MiB, 125ull << 20}};
    // Both uploads go to the same card. The slots lie 5 MiB apart, so the first image does not
    // reach the header of the second.
    for (const auto& c : cases) {
        EXPECT_EQ(Upload(card.Drive(), image, c.slot), kUploadFinishedMessage);
        EXPECT_EQ(cardtest::Le32(card.Image().Read(c.at, 512), 4), 655360u);
    }
}

TEST_F(FirmwareUploadTest, EveryRefusalIsTold)
{
    // Read before the blocks because the first one overwrites fw.bin with the wrong file; the
    // later blocks upload this image, already read.
    const firmware::Image good = ReadFirmware(m_dir, FirmwareFile(700000, true));
    {
        SCOPED_TRACE("an image whose check word is wrong");
        ToolCard card;
        ASSERT_TRUE(card.Ok());
        EXPECT_EQ(Upload(card.Drive(), ReadFirmware(m_dir, FirmwareFile(700000, false))), kInvalidFileMessage);
        EXPECT_EQ(cardtest::Le32(card.Image().Read(kFirmwareSlotB, 512), 4), 0xFFFFFFFFu);
    }
    {
        SCOPED_TRACE("a card without the recorder's layout");
        cardtest::SparseCardImage blank(passwordtest::kFourGiB, "blank.img");
        EXPECT_EQ(Upload(blank.Drive(), good), kNotFormattedMessage);
    }
    {
        SCOPED_TRACE("a card of 2 GiB");
        // This image is as unformatted as the one above, yet its size leads to kCheckDiskMessage
        // instead of kNotFormattedMessage.
        cardtest::SparseCardImage small(2ull << 30, "small.img");
        EXPECT_EQ(Upload(small.Drive(), good), kCheckDiskMessage);
    }
    {
        SCOPED_TRACE("a card that may only be read");
        ToolCard card;
        ASSERT_TRUE(card.Ok());
        // The card is marked read-only after it has been set up, so the layout is in place and
        // only the writing is refused.
        card.Image().RegisterReadOnly(true);
        EXPECT_EQ(Upload(card.Drive(), good), kCardReadOnlyMessage);
    }
}

TEST(FirmwareUploadNotice, EveryAnswerOfTheCardHasItsMessage)
{
    // An empty message marks the codes that produce no notice; for those the icon is compared as
    // 0.
    const struct {
        int32_t result;
        std::optional<uint32_t> message;
        uint32_t icon;
    } cases[] = {
        {0, kUploadFinishedMessage, platform::MB_ICONINFORMATION},
        {-1, kCheckDiskMessage, platform::MB_ICONEXCLAMATION},
        {-5, kInvalidFileMessage, platform::MB_ICONEXCLAMATION},
        {-6, kMemoryMessage, platform::MB_ICONERROR},
        {-7, kNotFormattedMessage, platform::MB_ICONERROR},
        {-13, kNoPrivilegeMessage, platform::MB_ICONEXCLAMATION},
        {-14, kCardReadOnlyMessage, platform::MB_ICONEXCLAMATION},
        {-2, std::nullopt, 0},
        {-3, std::nullopt, 0},
        {-4, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        const auto notice = FirmwareUploadNotice(c.result);
        // Comparing optionals keeps "no notice" apart from a notice whose message happens to be 0.
        EXPECT_EQ(notice ? std::optional<uint32_t>(notice->message) : std::nullopt, c.message);
        EXPECT_EQ(notice ? notice->icon : 0u, c.icon);
    }
}

}  // namespace
