/*
 * Tests the firmware upload from the button press to the card and back to the message the person
 * reads. One test runs the library's own upload against a card image and reads the sectors back;
 * the others use a table in which NoteUpload takes its place, records the arguments and gives the
 * answer the test asked for. A run goes through the question, the file chooser and the check of
 * the file before the upload is called, and each answer tried here then ends the ToolBox. The
 * record is global, so it is cleared in SetUp and its answer is set before the click.
 */
#include "../toolbox/ToolBoxFixture.h"
#include "card/CardLayout.h"
#include "ToolCard.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"

#include <fstream>

namespace cardtools {
namespace {

using namespace platform;
using passwordtest::ToolCard;

// Asked before the file chooser. Where nothing is said afterwards it stays the last message, which
// is how the tests see a silent outcome.
constexpr char16_t kQuestion[] = u"Are you sure you want to upload the firmware to the SD card?";

// What the card was handed by the last upload of a library table that answers every upload
// with `answer`.
struct Upload {
    int32_t answer = 0;
    std::u16string drive;
    uint32_t length = 0, wholeSum = 0, partialSum = 0, slot = 0;
    std::vector<uint8_t> bytes;
};
// Global because the table entry is a plain function pointer, which cannot carry the test object
// along.
Upload g_upload;
int32_t NoteUpload(WZCtrl*, const char16_t* drive, const uint8_t* image, uint32_t length, uint32_t wholeSum,
                   uint32_t partialSum, uint32_t slot)
{
    g_upload.drive = drive;
    // Copied, so the bytes can be compared after the upload call has returned.
    g_upload.bytes.assign(image, image + length);
    g_upload.length = length;
    g_upload.wholeSum = wholeSum;
    g_upload.partialSum = partialSum;
    g_upload.slot = slot;
    return g_upload.answer;
}

// A firmware file whose byte i is (i * 3 + 1) mod 256, with its check word at byte 4092.
std::vector<uint8_t> FirmwareBytes(uint32_t size)
{
    // The size must be at least 655,360, that is 4096 + 651,264, because the sum below reads up to
    // there without a check.
    std::vector<uint8_t> bytes(size);
    for (uint32_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 3 + 1);
    uint32_t partial = 0;
    // Adds little-endian 16-bit words, wrapping at 32 bits. The first pair, bytes 4096 and 4097,
    // is 1 and 4 and adds 0x0401, or 1025.
    for (uint32_t at = 4096; at < 4096 + 651264; at += 2)
        partial += bytes[at] | (bytes[at + 1] << 8);
    // The sum goes in low byte first at 4092 to 4095, just before the summed range, so writing it
    // does not change it.
    for (int i = 0; i < 4; ++i)
        bytes[4092 + i] = static_cast<uint8_t>(partial >> (8 * i));
    return bytes;
}

class ToolBoxFirmwareTest : public ToolBoxTest {
protected:
    void SetUp() override
    {
        ToolBoxTest::SetUp();
        // The library's table is copied and one entry replaced, so the other entries stay the
        // library's own. The base SetUp has to come first, as it makes the window and the
        // controller handed on below.
        m_noting = Library();
        m_noting.WZ_FWUpdate_IF = &NoteUpload;
        m_notingHost.window = m_host.window;
        m_notingHost.controller = m_host.controller;
        m_notingHost.font = m_host.font;
        g_upload = {};
    }
    void ShowOverDrive(CFormatDlg& dialog, char letter)
    {
        DriveInfo drive;
        drive.letter = letter;
        drive.type = DriveType::Removable;
        dialog.SetDriveSource([drive] { return std::vector<DriveInfo>{drive}; });
        Show(dialog);
    }
    std::string WriteFirmware(const std::vector<uint8_t>& bytes)
    {
        // The same name each time, so a later call overwrites the earlier file. The temporary
        // stream has closed it by the end of its statement.
        const std::string path = m_dir.File("fw.bin");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    // The person says Yes to the question and picks the file (none: cancels the chooser).
    void AnswerYesAndChoose(const std::string& path)
    {
        m_backend->QueueMessageBoxAnswer(IDYES);
        m_backend->SetFileChooserScript([path](const FileChooserRequest&, FileChooserResult* result) {
            result->path = ToUtf16(path);
            return !path.empty();
        });
    }
    static bool Ended(CFormatDlg& dialog) { return !IsWindowVisible(dialog.Handle()); }
    // Closes the ToolBox if the test left it up, then runs the modal loop in both cases, so that
    // the dialog is wound up before it goes out of scope.
    static void CloseIfOpen(CFormatDlg& dialog)
    {
        if (!Ended(dialog))
            SendMessage(dialog.Handle(), WM_CLOSE, 0, 0);
        dialog.RunModalLoop();
    }
    // Needs at least one message box. The question has no icon bits, so it gives 0.
    uint32_t LastIcon() const { return m_backend->MessageBoxes().back().request.type & MB_ICONMASK; }

    // Declared before the host, which keeps a reference to it; filling it later in SetUp therefore
    // reaches the host too.
    LibraryExportTable m_noting;
    FakeToolBoxHost m_notingHost{m_noting};
};

TEST_F(ToolBoxFirmwareTest, AnImageGoesToTheCardPaddedAndTheToolBoxEnds)
{
    ToolCard card;
    ASSERT_TRUE(card.Ok());
    // 700,001 is odd and no multiple of 512, so the upload has to pad it to 1368 sectors, which
    // make 700,416 bytes.
    const std::vector<uint8_t> file = FirmwareBytes(700001);
    AnswerYesAndChoose(WriteFirmware(file));
    CFormatDlg dialog(m_app, m_host);
    ShowOverDrive(dialog, card.Image().Letter());
    Click(dialog, CFormatDlg::kFirmwareButton);

    ASSERT_EQ(Messages(), (std::vector<std::u16string>{kQuestion, u"Firmware upload finished !!"}));
    // The second button is the default, so a stray Enter means No.
    EXPECT_EQ(m_backend->MessageBoxes()[0].request.type, static_cast<uint32_t>(MB_YESNO | MB_DEFBUTTON2));
    EXPECT_EQ(LastIcon(), MB_ICONINFORMATION);
    ASSERT_EQ(m_backend->FileChoosers().size(), 1u);
    const FileChooserRequest chooser = m_backend->FileChoosers()[0];
    EXPECT_EQ(chooser.title, u"Please select the BIN (.bin) file.");
    EXPECT_EQ(chooser.defaultExtension, u"BIN");
    EXPECT_TRUE(chooser.mustExist);
    EXPECT_EQ(chooser.filters, (std::vector<std::pair<std::u16string, std::u16string>>{{u"BIN files(*.bin)", u"*.bin"},
                                                                                       {u"All files(*.*)", u"*.*"}}));
    ASSERT_TRUE(Ended(dialog));
    EXPECT_EQ(dialog.RunModalLoop(), IDOK);
    // The library's choice for this image is the slot at 120 MiB (its word at 688,632 is set).
    const std::vector<uint8_t> header = card.Image().Read(kFirmwareSlotA, 512);
    // The slot starts with a 512-byte header whose word at byte 4 is the padded length; the image
    // follows it.
    EXPECT_EQ(cardtest::Le32(header, 4), 700416u);
    std::vector<uint8_t> padded = file;
    padded.resize(700416, 0);
    EXPECT_EQ(card.Image().Read(kFirmwareSlotA + 512, padded.size()), padded);
}

TEST_F(ToolBoxFirmwareTest, TheCardIsHandedTheSectorsTheSumsAndItsSlot)
{
    const std::vector<uint8_t> file = FirmwareBytes(700001);
    uint64_t whole = 0;
    // The length is odd, so the last word, at 700,000, has no second byte and counts as its low
    // byte alone, 33. Zero padding adds nothing, so this equals the sum over the padded sectors.
    for (size_t at = 0; at < file.size(); at += 2)
        whole += file[at] | ((at + 1 < file.size() ? file[at + 1] : 0) << 8);
    // The shown button leaves the slot at 0, while the two hidden ones name theirs.
    const struct {
        int button;
        uint32_t slot;
    } cases[] = {{CFormatDlg::kFirmwareButton, 0}, {CFormatDlg::kFirmware120M, 120}, {CFormatDlg::kFirmware125M, 125}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        g_upload = {};
        AnswerYesAndChoose(WriteFirmware(file));
        CFormatDlg dialog(m_app, m_notingHost);
        ShowOverDrive(dialog, 'K');
        Click(dialog, c.button);
        EXPECT_EQ(g_upload.drive, u"K:\\");
        EXPECT_EQ(g_upload.length, 700416u);
        EXPECT_EQ(g_upload.slot, c.slot);
        EXPECT_EQ(g_upload.wholeSum, static_cast<uint32_t>(whole));
        // FirmwareBytes stored this sum in the file, so the file's own word is the expectation.
        EXPECT_EQ(g_upload.partialSum, cardtest::Le32(file, 4092));
        EXPECT_TRUE(std::equal(file.begin(), file.end(), g_upload.bytes.begin()));
        // The count equals the whole padding, 700,416 - 700,001, so each added byte is zero.
        EXPECT_EQ(std::count(g_upload.bytes.begin() + 700001, g_upload.bytes.end(), 0), 415);
        if (c.button != CFormatDlg::kFirmwareButton) {
            EXPECT_EQ(m_backend->FileChoosers().back().filters,
                      (std::vector<std::pair<std::u16string, std::u16string>>{{u"*.*", u"*.*"}}));
        }
        EXPECT_TRUE(Ended(dialog));
        CloseIfOpen(dialog);
    }
}

TEST_F(ToolBoxFirmwareTest, EveryAnswerOfTheCardIsToldAndEndsTheToolBox)
{
    const struct {
        int32_t answer;
        std::u16string message;
        uint32_t icon;
    } cases[] = {
        {0, u"Firmware upload finished !!", MB_ICONINFORMATION},
        {-1, u"Please make sure your disk is K:\\ .", MB_ICONEXCLAMATION},
        {-5, u"This is not a valid file !!", MB_ICONEXCLAMATION},
        {-6, u"Memory alloc failed !!", MB_ICONERROR},
        {-7, u"Disk not formatted !!", MB_ICONERROR},
        {-2, kQuestion, 0},
        {-4, kQuestion, 0},
    };
    // The smallest size the ToolBox takes, one byte less being refused; one file serves all the
    // cases.
    const std::string path = WriteFirmware(FirmwareBytes(655360));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        g_upload.answer = c.answer;
        AnswerYesAndChoose(path);
        CFormatDlg dialog(m_app, m_notingHost);
        ShowOverDrive(dialog, 'K');
        Click(dialog, CFormatDlg::kFirmwareButton);
        // Messages pile up over the cases, yet each case asks its question first, so the last one
        // belongs to it. For -2 and -4 nothing follows the question, hence its text and icon 0 in
        // the table.
        EXPECT_EQ(Messages().back(), c.message) << "no message: the question was the last";
        EXPECT_EQ(LastIcon(), c.icon);
        EXPECT_TRUE(Ended(dialog));
        CloseIfOpen(dialog);
    }
}

// Nothing reaches the card and the ToolBox stays when the person says no, cancels the choice or
// picks a file that is no firmware.
TEST_F(ToolBoxFirmwareTest, AnUploadThatNeverStartsLeavesTheToolBoxOpen)
{
    const struct {
        const char* what;
        bool yes;
        std::string file;  // empty: the chooser is cancelled
        std::vector<std::u16string> messages;
    } cases[] = {
        {"the question answered No", false, WriteFirmware(FirmwareBytes(655360)), {kQuestion}},
        {"the chooser cancelled", true, "", {kQuestion}},
        {"one byte too short", true, WriteFirmware(FirmwareBytes(655360)), {kQuestion, u"This is not a valid file !!"}},
        {"a folder, which cannot be read as a file", true, m_dir.Path(), {kQuestion, u"This is not a valid file !!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cut to 655,359 here and not in the table, because both firmware rows share one path. The
        // first row, which answers No, has been through by then.
        if (std::string(c.what) == "one byte too short")
            std::filesystem::resize_file(c.file, 655359);
        m_backend->SetFileChooserScript([path = c.file](const FileChooserRequest&, FileChooserResult* result) {
            result->path = ToUtf16(path);
            return !path.empty();
        });
        if (c.yes)
            m_backend->QueueMessageBoxAnswer(IDYES);
        // The backend keeps the messages of earlier cases, so just those added from here on are
        // compared.
        const size_t before = Messages().size();
        CFormatDlg dialog(m_app, m_notingHost);
        ShowOverDrive(dialog, 'K');
        Click(dialog, CFormatDlg::kFirmwareButton);
        const std::vector<std::u16string> all = Messages();
        EXPECT_EQ(std::vector<std::u16string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
                  c.messages);
        // The record was cleared in SetUp, and an upload would have put the drive's root in it.
        EXPECT_TRUE(g_upload.drive.empty());
        EXPECT_FALSE(Ended(dialog));
        CloseIfOpen(dialog);
    }
}

TEST_F(ToolBoxFirmwareTest, WithoutADriveTheUploadAsksForOne)
{
    CFormatDlg dialog(m_app, m_notingHost);
    dialog.SetDriveSource([] { return std::vector<DriveInfo>{}; });
    Show(dialog);
    Click(dialog, CFormatDlg::kFirmwareButton);
    EXPECT_EQ(Messages(), std::vector<std::u16string>{u"Please select the disk."});
    EXPECT_EQ(LastIcon(), MB_ICONEXCLAMATION);
    // The hidden buttons do not ask: without a drive they do nothing.
    Click(dialog, CFormatDlg::kFirmware120M);
    Click(dialog, CFormatDlg::kFirmware125M);
    // The one message is still that of the shown button.
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(m_backend->FileChoosers().empty());
    EXPECT_FALSE(Ended(dialog));
    CloseIfOpen(dialog);
}

}  // namespace
}  // namespace cardtools
