/*
 * Drives the ToolBox dialog over a sparse card image and checks what reaches the card: bytes of
 * the settings sector, the setting file at the root, and the messages shown on the way. The
 * fixture makes a new card and finds its settings sector; a test then opens the dialog, changes
 * controls, presses a button and reads the card back. Setting files have to be on the card before
 * the recorder page is opened, because showing that page is what reads them. Messages pile up over
 * a whole test, so the checks count them or look at the last one. One helper damages the card's
 * FAT structures directly to test refusals.
 */
#include "../toolbox/ToolBoxFixture.h"

#include "dialogs/toolbox/SettingFile.h"
#include "card/CardLayout.h"
#include "support/card/FormattedCard.h"
#include "support/card/SparseCardImage.h"
#include "support/ToolRun.h"

#include "platform/controls/ComboBox.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/Trackbar.h"
#include "platform/controls/listview/ListViewControl.h"
#include "platform/core/CardRootFile.h"
#include "platform/core/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"

#include <filesystem>

namespace cardtools {
namespace {

using namespace platform;

// The settings sector's bytes the device settings and the time zone write.
enum SettingsByte : size_t {
    // Offsets within the 512-byte sector. The time zone and the device settings each have their
    // own mark byte, which the tests expect to be 'U' after the matching button is pressed. Level
    // Y has no name here: it is byte 46, between X and Z.
    kTvOutByte = 39,
    kTimeZoneMark = 40,
    kTimeZoneByte = 41,
    kResolutionByte = 42,
    kFrameRateByte = 43,
    kMicrophoneByte = 44,
    kLevelXByte = 45,
    kLevelZByte = 47,
    kDeviceMark = 48,
};

// The ToolBox over one card image that the card tool made, its drive the only one listed. The
// device settings, the time zone and the setting page are hidden: the tests press their buttons
// and change their controls directly.
class DeviceSettingsTest : public ToolBoxTest {
protected:
    void SetUp() override
    {
        ToolBoxTest::SetUp();
        // An image left by an earlier run is removed first, so each test starts from a newly made
        // card.
        std::filesystem::remove(m_card.Path());
        ASSERT_EQ(testsupport::RunTool("ondra-card", "make " + m_card.Path() + " 4G").status, 0);
        // The data area's position comes from the card itself, so this has to follow the make
        // step.
        m_settings = cardtest::DataAreaOf(m_card) + kCardSettingOffset;
    }
    void Open(bool withDrive = true)
    {
        DriveInfo drive;
        drive.letter = m_card.Letter();
        drive.type = DriveType::Removable;
        // The source is set before the dialog is shown, so the first listing already uses it. The
        // lambda holds copies, because the dialog may call it after Open has returned.
        m_dialog.SetDriveSource(
            [drive, withDrive] { return withDrive ? std::vector<DriveInfo>{drive} : std::vector<DriveInfo>{}; });
        Show(m_dialog);
    }
    std::vector<uint8_t> Settings() const { return m_card.Read(m_settings, 512); }
    void Choose(int combo, int item) { Combo(m_dialog, combo).SetCurSel(item); }
    void SetLevel(int id, int level) { Control::Get<Trackbar>(m_dialog.GetDlgItem(id))->SetPosition(level, false); }
    void SelectPage(int page)
    {
        Control::Get<TabControl>(m_dialog.GetDlgItem(CFormatDlg::kSettingTab))->SelectByUser(page);
        Pump();
    }
    // The tab starts on the "Drive Recorder" page without having shown it: chosen from another.
    void OpenRecorderPage()
    {
        SelectPage(2);
        SelectPage(0);
    }
    bool PutSettingFile(const std::vector<uint8_t>& bytes) const
    {
        return WriteCardRootFile(m_card.Letter(), "pvx1100.qmz", bytes.data(), bytes.size());
    }
    std::vector<uint8_t> SettingFileOnCard() const
    {
        std::vector<uint8_t> bytes;
        // A function that returns a value can't use ASSERT_TRUE, so a failed read is recorded and
        // the test goes on; callers check the size before they index the bytes.
        EXPECT_TRUE(ReadCardRootFile(m_card.Letter(), "pvx1100.qmz", kMaxSettingFileBytes, bytes));
        return bytes;
    }
    // The editors are children of the setting list, not of the dialog. Ids count from a base: 501
    // + n belongs to setting n, so 502 is setting 1.
    HWND Editor(int id) const { return GetDlgItem(m_dialog.GetDlgItem(CFormatDlg::kSettingList), id); }

    // Declared before the dialog, so it is destroyed after it and the card outlives the window
    // that works on it.
    cardtest::SparseCardImage m_card{cardtest::kFourGiB, "recorder.img"};
    uint64_t m_settings = 0;
    CFormatDlg m_dialog{m_app, m_host};
};

TEST_F(DeviceSettingsTest, DeviceSettingWritesTheChosenSettingsToTheCard)
{
    Open();
    // The controls are hidden, yet the presses and choices below still work on them.
    for (int id : {1039, 1001, 1026, 1097, 1098, 1107, 1109, 1110, 1111, 1120, 1117, 1118, 1154, 1156, 1157, 1158})
        EXPECT_FALSE(IsWindowVisible(m_dialog.GetDlgItem(id))) << id;
    EXPECT_EQ(Combo(m_dialog, CFormatDlg::kTvOutCombo).ItemText(1), u"PAL");
    EXPECT_EQ(Combo(m_dialog, CFormatDlg::kResolutionCombo).ItemText(0), u"720P");
    Choose(CFormatDlg::kTvOutCombo, 1);
    Choose(CFormatDlg::kResolutionCombo, 0);
    Choose(CFormatDlg::kFrameRateCombo, 1);
    Choose(CFormatDlg::kMicrophoneCombo, 1);
    SetLevel(CFormatDlg::kLevelTrackbarX, 3);
    SetLevel(CFormatDlg::kLevelTrackbarY, 20);
    // Above the top level on purpose: 25 arrives on the card as 20, while 3 and 20 arrive
    // unchanged.
    SetLevel(CFormatDlg::kLevelTrackbarZ, 25);
    // The map's default visibility is kept with the device settings.
    SendMessage(m_dialog.GetDlgItem(CFormatDlg::kMapDefaultVisible), BM_SETCHECK, BST_UNCHECKED, 0);
    Click(m_dialog, CFormatDlg::kDeviceApply);
    EXPECT_EQ(GetPrivateProfileString(u"GoogleMap", u"Enable", u"", m_app.m_settingsPath), u"0");

    const std::vector<uint8_t> sector = Settings();
    EXPECT_EQ(sector[kTvOutByte], 1);
    // Resolution and frame rate are stored the other way round from their items: item 0 writes 1
    // here, and item 1 writes 0 in the next check. TV out and microphone store the item number
    // itself.
    EXPECT_EQ(sector[kResolutionByte], 1);
    EXPECT_EQ(sector[kFrameRateByte], 0);
    EXPECT_EQ(sector[kMicrophoneByte], 1);
    // Bytes 45 to 47, levels X, Y and Z; the end iterator is one past Z.
    EXPECT_EQ(std::vector<uint8_t>(sector.begin() + kLevelXByte, sector.begin() + kLevelZByte + 1),
              (std::vector<uint8_t>{3, 20, 20}));
    EXPECT_EQ(sector[kDeviceMark], 'U');
    // Stops the test when the count is wrong, since the checks below index the first message.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], u"Device setting finished !!");
    EXPECT_EQ(m_backend->MessageBoxes()[0].request.type & MB_ICONMASK, MB_ICONINFORMATION);
}

// An item's number less 12 is the hour offset, so the 25 items run from -12 to +12 and the
// preselected item 20 is +8.
TEST_F(DeviceSettingsTest, TimeZoneItemsWriteWholeHoursFromMinusTwelve)
{
    Open();
    EXPECT_EQ(Combo(m_dialog, CFormatDlg::kTimeZoneCombo).Count(), 25);
    EXPECT_EQ(Combo(m_dialog, CFormatDlg::kTimeZoneCombo).CurSel(), 20);
    // Both ends and the middle: item 0 gives -12, item 12 gives 0, item 24 gives 12.
    for (const auto& [item, hours] : {std::pair{0, -12}, std::pair{12, 0}, std::pair{24, 12}}) {
        Choose(CFormatDlg::kTimeZoneCombo, item);
        Click(m_dialog, CFormatDlg::kTimeZoneApply);
        const std::vector<uint8_t> sector = Settings();
        // The byte is a signed hour: -12 is stored as 244, so it has to be read as int8_t to
        // compare equal.
        EXPECT_EQ(static_cast<int8_t>(sector[kTimeZoneByte]), hours) << item;
        EXPECT_EQ(sector[kTimeZoneMark], 'U');
    }
    EXPECT_EQ(Messages(), std::vector<std::u16string>(3, u"Device setting finished !!"));
}

TEST_F(DeviceSettingsTest, CardThatTakesNoSettingsIsNamed)
{
    // Zeroing the first sector takes away the volume's boot data; both buttons then answer with
    // the drive's name instead of writing.
    m_card.Write(0, std::vector<uint8_t>(512, 0));
    Open();
    Click(m_dialog, CFormatDlg::kDeviceApply);
    Click(m_dialog, CFormatDlg::kTimeZoneApply);
    // The letter is made a one-character string first: a char16_t added straight to the literal
    // would be pointer arithmetic.
    const std::u16string named =
        u"Please make sure your disk is " + std::u16string(1, char16_t(m_card.Letter())) + u":\\ .";
    EXPECT_EQ(Messages(), std::vector<std::u16string>(2, named));
}

TEST_F(DeviceSettingsTest, WithoutADriveNothingIsAsked)
{
    Open(false);
    Click(m_dialog, CFormatDlg::kDeviceApply);
    Click(m_dialog, CFormatDlg::kTimeZoneApply);
    Click(m_dialog, CFormatDlg::kSaveSettingFile);
    OpenRecorderPage();
    // Three presses and one page opening give four messages; passing through page 2 on the way to
    // page 0 adds none.
    EXPECT_EQ(Messages(), std::vector<std::u16string>(4, u"Please select the disk."));
}

TEST_F(DeviceSettingsTest, LevelEditsShowTheirTrackbarsPositions)
{
    Open();
    const struct {
        int trackbar;
        int edit;
        int level;
    } levels[] = {{1109, 1115, 1}, {1110, 1036, 12}, {1111, 1116, 20}};
    for (const auto& level : levels) {
        SetLevel(level.trackbar, level.level);
        // The notification a trackbar sends while it draws itself is sent by hand, because hidden
        // controls don't paint. The dialog answers it by copying the trackbar's position into the
        // edit beside it.
        NMHDR header;
        header.hwndFrom = m_dialog.GetDlgItem(level.trackbar);
        header.idFrom = static_cast<uintptr_t>(level.trackbar);
        header.code = NM_CUSTOMDRAW;
        // A result of 0 is CDRF_DODEFAULT, which lets the trackbar go on drawing itself.
        EXPECT_EQ(SendMessage(m_dialog.Handle(), WM_NOTIFY, static_cast<WPARAM>(level.trackbar),
                              reinterpret_cast<LPARAM>(&header)),
                  0);
        EXPECT_EQ(GetDlgItemText(m_dialog.Handle(), level.edit), ToUtf16(std::to_string(level.level)));
    }
}

// The recorder's file, read on the "Drive Recorder" page and saved again, comes back the same.
TEST_F(DeviceSettingsTest, SettingFileReadAndSavedComesBackTheSame)
{
    std::vector<uint8_t> data(kSettingDataLength, 0);
    const uint8_t settings[] = {1, 2, 3, 17, 16, 1, 2, 9, 1, 1, 1, 2, 1, 1, 0, 1, 1, 3, 1, 0};
    std::copy(std::begin(settings), std::end(settings), data.begin());
    const uint8_t dateTime[] = {7, 234, 3, 4, 0, 30, 15};
    std::copy(std::begin(dateTime), std::end(dateTime), data.begin() + kDateOffset);
    // The first G value byte stays 0 and the second is 125, which the page shows as 1.25.
    data[kGValueOffset + 1] = 125;
    data[kTextOffset] = 'A';
    ASSERT_TRUE(PutSettingFile(SettingFileContents(data)));
    Open();
    OpenRecorderPage();
    EXPECT_TRUE(Messages().empty());
    // Setting 3 holds 17, which the list shows only as "raw value". The comparison of the whole
    // file below proves that such a value is still saved unchanged.
    EXPECT_EQ(GetWindowText(Editor(501 + 3)), u"raw value");
    EXPECT_EQ(GetWindowText(Editor(801 + 3)), u"1.25");
    EXPECT_EQ(GetWindowText(Editor(801 + 22)), u"A");

    // Saving from another page shows that the values read stay with the dialog after the recorder
    // page is left.
    SelectPage(2);
    Click(m_dialog, CFormatDlg::kSaveSettingFile);
    const std::vector<uint8_t> saved = SettingFileOnCard();
    EXPECT_EQ(saved.size(), 60u);
    EXPECT_EQ(saved, SettingFileContents(data));
    EXPECT_EQ(Messages(), std::vector<std::u16string>{u"Device setting finished !!"});
}

// A short file changes only the settings it holds: ten bytes are settings 0 to 8 (the ninth is
// not read); the rest stay at their defaults.
TEST_F(DeviceSettingsTest, TenByteFileChangesSettingsZeroToEightOnly)
{
    const std::vector<uint8_t> ten = {1, 1, 2, 3, 4, 5, 6, 7, 1, 1};
    ASSERT_TRUE(PutSettingFile(ten));
    Open();
    OpenRecorderPage();
    Click(m_dialog, CFormatDlg::kSaveSettingFile);
    const std::vector<uint8_t> saved = SettingFileOnCard();
    // The ranges below reach into the file, so a wrong size has to end the test here.
    ASSERT_EQ(saved.size(), 60u);
    EXPECT_EQ(std::vector<uint8_t>(saved.begin(), saved.begin() + 10), ten);
    // Settings 10 to 19 at their defaults: secure mode off (1), the time zone +9:00 (21).
    const uint8_t defaults[] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 21};
    EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 10, saved.begin() + 20),
              std::vector<uint8_t>(std::begin(defaults), std::end(defaults)));
    EXPECT_EQ(std::vector<uint8_t>(saved.begin() + 20, saved.begin() + kSettingDataLength),
              std::vector<uint8_t>(kSettingDataLength - 20, 0));
}

TEST_F(DeviceSettingsTest, MissingFileAndLockedCardAreTold)
{
    Open();
    OpenRecorderPage();
    EXPECT_EQ(Messages(), std::vector<std::u16string>{u"Cannnot find setting file."});
    m_card.RegisterReadOnly(true);
    Click(m_dialog, CFormatDlg::kSaveSettingFile);
    // The message about the missing file is still first in the list, so only the last one is
    // compared.
    EXPECT_EQ(Messages().back(), u"Please make sure your SD Card is UNLocked !!");
    m_card.RegisterReadOnly(false);
}

// A fault put into the device setting file's entry in the first volume's root directory: its
// chain made endless (its first cluster names itself in every FAT copy), its size field set and,
// when asked, its first cluster past the volume's last.
struct SettingFileFault {
    const char* what;
    uint32_t size;
    bool pastTheVolume;
    const char16_t* message;  // the drive letter in place of %c
};

// Works on the raw image, taking sector 0 as a FAT16 boot sector. It returns void because
// ASSERT_LT needs that.
void PutFault(const cardtest::SparseCardImage& card, const SettingFileFault& fault)
{
    // Below 0xFFF8, where FAT16's end-of-chain marks start, so it reads as a cluster to follow and
    // not as an end.
    constexpr uint16_t kPastTheVolume = 0xFFF0;
    const std::vector<uint8_t> boot = card.Read(0, 512);
    // Boot sector fields: reserved sectors at 14, FAT copies at 16, root entries at 17, sectors
    // per FAT at 22. The root directory starts right after the last FAT copy, and each of its
    // entries takes 32 bytes.
    const uint64_t fatOffset = cardtest::Le16(boot, 14) * 512ull;
    const uint64_t fatBytes = cardtest::Le16(boot, 22) * 512ull;
    const uint64_t rootOffset = fatOffset + boot[16] * fatBytes;
    const std::vector<uint8_t> root = card.Read(rootOffset, cardtest::Le16(boot, 17) * 32u);
    size_t at = 0;
    // The short entry behind the long name's slots ("PVX110~1QMZ").
    while (at < root.size() && (cardtest::Text(root, at, 6) != "PVX110" || cardtest::Text(root, at + 8, 3) != "QMZ"))
        at += 32;
    ASSERT_LT(at, root.size()) << "the setting file is at the root";
    const uint16_t cluster = cardtest::Le16(root, at + 26);
    const auto le16 = [](uint16_t value) { return std::vector<uint8_t>{uint8_t(value), uint8_t(value >> 8)}; };
    // A FAT16 entry takes two bytes, so cluster 5 is at byte 10 of each copy. All copies are
    // changed alike, so the fault is met whichever one is read.
    for (uint32_t copy = 0; copy < boot[16]; ++copy)
        card.Write(fatOffset + copy * fatBytes + cluster * 2ull, le16(cluster));
    card.Write(rootOffset + at + 26, le16(fault.pastTheVolume ? kPastTheVolume : cluster));
    // The size is four bytes, lowest first: 466 MiB is 0x1D200000 and is written as 00 00 20 1D.
    card.Write(rootOffset + at + 28,
               {uint8_t(fault.size), uint8_t(fault.size >> 8), uint8_t(fault.size >> 16), uint8_t(fault.size >> 24)});
}

// A setting file whose entry claims 466 MiB on an endless chain (as a field report found one)
// is refused before its chain is followed, and one whose chain leaves the volume names the
// damaged table; the card keeps every byte, and the page keeps no file to build on.
TEST_F(DeviceSettingsTest, AnOversizedOrBrokenSettingFileIsRefusedAndTheCardKept)
{
    const SettingFileFault faults[] = {
        {"466 MiB on an endless chain", 466u << 20, false,
         u"The device setting file pvx1100.qmz on the card in drive %c: is larger than the recorder makes it, so it "
         u"was not read."},
        {"60 bytes from a cluster past the volume", 60, true,
         u"The card in drive %c: could not be read: its file table is damaged."},
    };
    Open();
    for (const SettingFileFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        // A new card for each fault, so the second doesn't build on the damage of the first.
        std::filesystem::remove(m_card.Path());
        ASSERT_EQ(testsupport::RunTool("ondra-card", "make " + m_card.Path() + " 4G").status, 0);
        ASSERT_TRUE(PutSettingFile(SettingFileContents(std::vector<uint8_t>(kSettingDataLength, 1))));
        PutFault(m_card, fault);
        // Taken after the fault is in place, so any later difference comes from the dialog or from
        // the read below.
        const std::string before = m_card.Snapshot();
        const size_t shown = Messages().size();
        OpenRecorderPage();
        ASSERT_EQ(Messages().size(), shown + 1);
        std::u16string message = fault.message;
        message.replace(message.find(u"%c"), 2, 1, static_cast<char16_t>(m_card.Letter()));
        EXPECT_EQ(Messages().back(), message);
        // Filled beforehand, so the empty result shows that a refused read clears the caller's
        // buffer.
        std::vector<uint8_t> read(3, 0xEE);
        EXPECT_FALSE(ReadCardRootFile(m_card.Letter(), "pvx1100.qmz", kMaxSettingFileBytes, read));
        EXPECT_TRUE(read.empty());
        EXPECT_EQ(m_card.Snapshot(), before);
    }
}

TEST_F(DeviceSettingsTest, PagesShowTheirOwnControlsAndDefaultsComeBack)
{
    Open();
    // Looks at the window's own style bit. IsWindowVisible would also need every parent to be
    // visible, and the setting page is hidden.
    const auto shown = [this](int id) {
        return (GetWindowLongPtr(m_dialog.GetDlgItem(id), GWL_STYLE) & WS_VISIBLE) != 0;
    };
    const TabControl& tab = *Control::Get<TabControl>(m_dialog.GetDlgItem(CFormatDlg::kSettingTab));
    ASSERT_EQ(tab.Count(), 3);
    EXPECT_EQ(tab.GetItem(0)->text, u"Drive Recorder");
    EXPECT_EQ(tab.GetItem(1)->text, u"graph / map view setting");
    EXPECT_EQ(tab.GetItem(2)->text, u"Others");
    EXPECT_EQ(GetDlgItemText(m_dialog.Handle(), CFormatDlg::kSetDefaultSettings), u"set default");

    ASSERT_TRUE(PutSettingFile(std::vector<uint8_t>{1, 2}));
    OpenRecorderPage();
    for (int id : {1156, 1157, 1158})
        EXPECT_TRUE(shown(id)) << id;
    for (int id : {1040, 1000, 1029, 1155})
        EXPECT_FALSE(shown(id)) << id;
    EXPECT_EQ(GetWindowText(Editor(502)), u"10 fps");
    // The file's second byte, 2, gave 10 fps; the button brings back the default in the list
    // without reopening the page.
    Click(m_dialog, CFormatDlg::kSetDefaultSettings);
    EXPECT_EQ(GetWindowText(Editor(502)), u"30 fps");

    SelectPage(1);
    // This list is a child of the tab control, so it is looked up there and not through the
    // dialog.
    const HWND buttonList = GetDlgItem(m_dialog.GetDlgItem(CFormatDlg::kSettingTab), CFormatDlg::kButtonList);
    ASSERT_NE(buttonList, nullptr);
    EXPECT_TRUE((GetWindowLongPtr(buttonList, GWL_STYLE) & WS_VISIBLE) != 0);
    for (int id : {1142, 1145, 1147})
        EXPECT_TRUE(shown(id)) << id;
    for (int id : {1156, 1040})
        EXPECT_FALSE(shown(id)) << id;

    SelectPage(2);
    EXPECT_FALSE((GetWindowLongPtr(buttonList, GWL_STYLE) & WS_VISIBLE) != 0);
    for (int id : {1040, 1000, 1029, 1103})
        EXPECT_TRUE(shown(id)) << id;
    for (int id : {1156, 1157, 1158})
        EXPECT_FALSE(shown(id)) << id;
}

}  // namespace
}  // namespace cardtools
