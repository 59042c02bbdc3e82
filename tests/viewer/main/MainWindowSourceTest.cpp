/*
 * Opens recorder cards, folders and lists of files in the main window and checks what the group
 * list, the grid, the playback state and the message boxes then show. Card tests build a card
 * image first and create the window afterwards, because start-up itself looks for a card to open;
 * path tests create the window and then hand it the paths. Where the card must keep its bytes,
 * they are read after the last deliberate change and before the window exists, then compared after
 * start-up. Dialogs that block inside the Open command are answered by a message hook set before
 * the command is sent.
 */
#include "CardRecordings.h"
#include "MainWindowSteps.h"
#include "MainWindowDriver.h"
#include "MainWindowFixture.h"

#include "gsensor/InfoView.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/SourceDialog.h"
#include "main/TimeZoneOffset.h"
#include "controls/GridCtrl/GridCtrl.h"
#include "card/CardLayout.h"

#include "platform/controls/listview/ListViewControl.h"
#include "platform/controls/Button.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScrollBar.h"
#include "support/AllocatedBytes.h"

#include <algorithm>
#include <ctime>
#include <sys/stat.h>

using namespace platform;
using viewermain::CardRecordingSpec;
using viewermain::Command;
using viewermain::MainWindowTest;
using viewermain::RecordingAt;
using viewermain::ShowGraph;

namespace {

// Given to RecordingAt as its fourth argument to mark the one recording that the lists must leave
// out.
constexpr uint32_t kOtherVendor = 0x1234;
// The ull suffix makes the shift 64 bits wide: 4 << 30 is 4,294,967,296, one more than 32 bits
// hold.
constexpr uint64_t kFourGiB = 4ull << 30;
// The starts differ in their seconds alone, so the distance between two recordings is the
// difference of the arguments.
constexpr RecordingStart kAt(int second)
{
    return {2026, 1, 1, 12, 0, second};
}

// The case every source is tried with: two recordings 1 s apart that join, a locked third, and
// a fourth of another recorder that is not listed.
std::vector<RecordingOptions> JoinedThenLocked()
{
    // Starts 3 s apart with 2 s of length leave a gap of 1 s each time. The third follows the
    // second as closely as the second follows the first, so it is the lock that puts it into a
    // group of its own.
    return {RecordingAt(2, 10, kAt(0)), RecordingAt(2, 10, kAt(3)), RecordingAt(2, 10, kAt(6)),
            RecordingAt(2, 10, kAt(9), kOtherVendor)};
}
// An index from 0, so 2 is the third recording. Record() compares it with its loop index, and in a
// folder it gives the file name 100 + 2, "102.avi".
constexpr size_t kLockedRecording = 2;

// A formatted card image, with a password when one is given.
class FormattedCard {
public:
    // The constructor reports no failure by itself: a test must check Ok() before it records on
    // the card. The password must not be null, since its first character is read to see whether
    // there is one.
    explicit FormattedCard(const char16_t* password = u"", const std::string& name = "card.img")
        : m_image(kFourGiB, name)
    {
        m_ok = viewermain::FormatWithCardTool(m_image);
        if (m_ok && *password) {
            WZCtrl* controller = Library().WZ_GetObject_IF();
            // The old password is empty because the card has just been formatted. The call answers
            // 0 for success, so a refused password makes Ok() false.
            m_ok = Library().WZ_SetPasswd_IF(controller, m_image.Drive(), u"", password) == 0;
            Library().WZ_DelObject_IF(controller);
        }
    }
    // Writes the recordings and locks the one at index `locked`. An index past the end locks none,
    // which is why callers pass SIZE_MAX for a card without a lock. The library's reason for a
    // failure is reported here; the returned value lets the caller stop the test.
    bool Record(const std::vector<RecordingOptions>& recordings, size_t locked)
    {
        std::vector<CardRecordingSpec> specs;
        for (size_t i = 0; i < recordings.size(); ++i)
            specs.push_back({recordings[i], i == locked});
        std::string error;
        const bool recorded = viewermain::RecordOnCard(m_image.Letter(), specs, &error);
        EXPECT_TRUE(recorded) << error;
        return recorded;
    }
    bool Ok() const { return m_ok; }
    const cardtest::SparseCardImage& Image() const { return m_image; }
    // Gives the card a time zone other than the computer's, which opening it replaces.
    bool SetOtherTimeZone()
    {
        // The zone must differ from the computer's, or start-up would write the value that is
        // already there and a comparison of bytes could not notice the write. At an offset of 5
        // the card gets 6; at any other, such as 1, it gets 5.
        const int8_t computer = UtcOffsetHours(std::time(nullptr));
        WZCtrl* controller = Library().WZ_GetObject_IF();
        const bool set = Library().WZ_TimeZoneSetting_IF(controller, m_image.Drive(), computer == 5 ? 6 : 5) == 0;
        Library().WZ_DelObject_IF(controller);
        return set;
    }
    // From now on the card is given for reading only, as evidence is, or again for writing.
    void RegisterReadOnly(bool readOnly) { m_image.RegisterReadOnly(readOnly); }

private:
    cardtest::SparseCardImage m_image;
    bool m_ok = false;
};

// The fixture for opening sources. Its helpers read the window through m_dialog, so one must have
// been created before they are called, and a test that goes through several cases must destroy and
// reset it between them.
class MainWindowSourceTest : public MainWindowTest {
protected:
    std::vector<std::u16string> ListLabels() const
    {
        std::vector<std::u16string> labels;
        ListViewControl* list = m_dialog->GroupList();
        for (int row = 0; row < list->GetItemCount(); ++row)
            labels.push_back(list->GetItemText(row, 0));
        return labels;
    }
    // The grid's text of a recording's row (1 on) in a column, in whichever layout it has.
    std::u16string GridText(int row, int column) const
    {
        // Without the row layout the grid is turned on its side, recordings running across it. Row
        // 3, column 0 is then read from cell (0, 3) instead of (3, 0), and callers need not care
        // which layout is in use.
        const bool rowLayout = m_dialog->Lists().GridRowLayout();
        return m_dialog->Grid()->GetItemText(rowLayout ? row : column, rowLayout ? column : row);
    }
    std::vector<std::u16string> FileNumbers() const
    {
        std::vector<std::u16string> numbers;
        // LastRecord() counts from 0 while grid row 0 is the heading, so a last record of 2 gives
        // rows 1 to 3. With nothing open it is -1, the loop does not run and the result is empty.
        for (int row = 1; row <= m_dialog->Lists().LastRecord() + 1; ++row)
            numbers.push_back(GridText(row, 0));
        return numbers;
    }
    std::string FolderWithLockedThird()
    {
        const std::string folder = FolderOfRecordings(JoinedThenLocked());
        const std::string locked = folder + "/" + std::to_string(100 + kLockedRecording) + ".avi";
        // Taking away the write permission is what marks a file as locked in a folder. The check
        // is an EXPECT because the fatal ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_EQ(chmod(locked.c_str(), 0444), 0);
        return folder;
    }
    // Opens paths as dropped files do: without the source dialog.
    void OpenPaths(const std::vector<std::u16string>& paths)
    {
        // The paths have to be in the source before OpenSource runs. Pump then handles the
        // messages that the opening posted, so callers see the window settled.
        m_dialog->Source().ChooseFiles(paths);
        MainWindowSteps::OpenSource(*m_dialog, true);
        Pump();
    }
    // The texts of the message boxes shown after the first `seen`.
    std::vector<std::u16string> MessagesSince(size_t seen) const
    {
        const std::vector<std::u16string> all = Messages();
        // The smaller of the two counts keeps the start of the range from passing its end when
        // fewer than `seen` messages exist. With 3 messages and `seen` 1, the last two are
        // returned.
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())), all.end()};
    }
    // Answers the dialogs the Open command shows, in turn, as the person would: the source
    // dialog takes the first card drive, the password prompt each password given.
    void AnswerDialogs(std::vector<std::u16string> passwords)
    {
        // The Open command does not return while its dialogs are up, so the answers must come from
        // inside their message loops. A WM_NULL posted to the main window serves as the signal:
        // the hook answers the dialog that is active and posts another for the next one. The hook
        // stays set until another replaces it or it is cleared with nullptr.
        const HWND main = m_dialog->Handle();
        m_answers = std::move(passwords);
        SetPreTranslateHook(main, [this, main](MSG& msg) {
            // Returning false lets every other message take its normal way; returning true below
            // swallows the signal.
            if (msg.hwnd != main || msg.message != WM_NULL)
                return false;
            const HWND shown = GetActiveWindow();
            // A dialog is recognised by a control that it has: the drive list for the source
            // dialog, the password box for the prompt. A prompt that comes up with no answers left
            // ends the chain unanswered, so the caller must give one password for each prompt it
            // expects.
            if (GetDlgItem(shown, SourceDialog::kDriveList)) {
                Press(shown, SourceDialog::kApply);
            } else if (GetDlgItem(shown, PasswordDialog::kPasswordEdit) && !m_answers.empty()) {
                SetDlgItemText(shown, PasswordDialog::kPasswordEdit, m_answers.front());
                // The answer is taken off the list before the button is pressed, so whatever runs
                // during the press already finds the next one at the front.
                m_answers.erase(m_answers.begin());
                Press(shown, IDOK);
            } else {
                return true;  // no dialog of the command is up any more
            }
            // The next dialog comes up once this one has ended.
            PostMessage(main, WM_NULL, 0, 0);
            return true;
        });
        // Posted rather than sent, so it waits in the queue until the dialog's loop fetches it.
        // Pumping messages between this call and the command would let the hook find no dialog and
        // end the chain too early.
        PostMessage(main, WM_NULL, 0, 0);
    }
    static void Press(HWND dialog, int id)
    {
        // Sends what a clicked button sends to its parent: the control's id with BN_CLICKED, and
        // its handle. SendMessage returns only after the dialog has handled it.
        SendMessage(dialog, WM_COMMAND, MakeCommandWParam(id, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }
    void ExpectClosed() const
    {
        // The two empty values differ because the last record is an index from 0, with -1 for
        // none, while the current file is a number from 1, with 0 for none.
        EXPECT_EQ(m_dialog->Lists().LastRecord(), -1);
        EXPECT_EQ(m_dialog->Lists().CurFile(), 0);
        EXPECT_EQ(m_dialog->GroupList()->GetItemCount(), 0);
        // The product holds in both grid layouts: the heading is 1 row of 8 columns or 8 rows of 1
        // column.
        EXPECT_EQ(m_dialog->Grid()->GetRowCount() * m_dialog->Grid()->GetColumnCount(), 8) << "the header alone";
        EXPECT_EQ(m_dialog->GetCheckedSizeText(), u"?MB");
        EXPECT_FALSE(m_dialog->Source().Loaded());
    }
    void ExpectJoinedThenLockedListed() const
    {
        // The expected outcome of JoinedThenLocked(), from a card or a folder alike: the first two
        // share group 001, the locked third is alone in 002, and the fourth appears in neither
        // list. A file number is the group followed by the place in it, so "02-001" is the first
        // recording of the second group.
        EXPECT_EQ(ListLabels(), (std::vector<std::u16string>{u"001", u"002 -Locked"}));
        EXPECT_EQ(FileNumbers(), (std::vector<std::u16string>{u"01-001", u"01-002", u"02-001"}));
        EXPECT_EQ(m_dialog->Lists().CurFile(), 1);
        EXPECT_TRUE(m_dialog->Playback().Paused());
        EXPECT_EQ(m_dialog->Source().LoadText(), u"Working");
        EXPECT_EQ(m_dialog->GetCurGroup(), 0);
        EXPECT_EQ(m_dialog->Grid()->GetItemBkColour(m_dialog->Lists().GridRowLayout() ? 3 : 0,
                                                    m_dialog->Lists().GridRowLayout() ? 0 : 3),
                  m_dialog->ViewState().Table().m_clrMarkBk1)
            << "the locked recording's row";
    }

    // The passwords still to be typed, the next one in front. A member because the hook reads it
    // after AnswerDialogs() has returned.
    std::vector<std::u16string> m_answers;
};

TEST_F(MainWindowSourceTest, StartupCardListsJoinedGroupsAndLeavesOtherRecordersOut)
{
    FormattedCard card;
    ASSERT_TRUE(card.Ok());
    ASSERT_TRUE(card.Record(JoinedThenLocked(), kLockedRecording));
    CWZPLAYDlg& dialog = CreateMainWindow();
    // Nothing is opened by the test itself: the card is there before the window is made, and
    // start-up finds it.
    EXPECT_EQ(dialog.Source().Kind(), CWZPLAYDlg::kKindCard);
    EXPECT_EQ(dialog.Source().Drive(), card.Image().Drive());
    ExpectJoinedThenLockedListed();
    EXPECT_EQ(dialog.GroupList()->GetItemText(1, 1), dialog.GroupList()->GetItemText(0, 1)) << "one resolution";
    EXPECT_TRUE(Messages().empty());
    Shot("card_grid_filled");
}

// A card whose layout is damaged is named, with its image, as such at start-up and keeps every byte: the
// time zone that the start-up writes into a sound card is never written into it.
TEST_F(MainWindowSourceTest, StartupNamesADamagedCardAndWritesNothingToIt)
{
    // A byte offset into the image, 128 MiB from its start. The two boot sector cases damage
    // fields counted from here.
    constexpr uint64_t kDataBootSector = 0x8000000;
    // An empty `bytes` stands for the case whose place depends on the card's layout and is worked
    // out in the loop; its `at` is not used.
    const struct {
        const char* what;
        uint64_t at;
        std::vector<uint8_t> bytes;
        const char16_t* says;
    } cases[] = {
        {"reserved sectors 0", kDataBootSector + 14, {0, 0}, u"a boot sector is damaged."},
        {"FAT count 255", kDataBootSector + 16, {255}, u"a boot sector is damaged."},
        {"mark sector gone", 0, {}, u"its file table is damaged."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FormattedCard card;
        ASSERT_TRUE(card.Ok());
        ASSERT_TRUE(card.Record(JoinedThenLocked(), kLockedRecording));
        const cardtest::SparseCardImage& image = card.Image();
        // Worked out before any damage is done, because the calculation reads the same boot sector
        // that the first two cases spoil.
        const uint64_t dataArea = kDataBootSector + CardDataAreaOffset(image.Read(kDataBootSector, 512).data());
        if (c.bytes.empty())
            image.Write(dataArea + kCardMarkOffset, std::vector<uint8_t>(512, 0));
        else
            image.Write(c.at, c.bytes);
        // Taken after the damage, so that whatever differs later was written by the window.
        const std::string before = testsupport::AllocatedBytes(image.Path());
        const size_t seen = Messages().size();
        CWZPLAYDlg& dialog = CreateMainWindow();
        const std::u16string drive(1, static_cast<char16_t>(image.Letter()));
        const std::u16string expected = platform::ToUtf16(image.Path()) +
                                        u" cannot be opened as a card:\nThe card in drive " + drive +
                                        u": could not be read: " + c.says;
        EXPECT_EQ(MessagesSince(seen), std::vector<std::u16string>{expected});
        EXPECT_EQ(dialog.Lists().LastRecord(), -1);
        EXPECT_EQ(dialog.GroupList()->GetItemCount(), 0);
        // Compared inside EXPECT_TRUE, so a failure prints the short note and not the contents of
        // both copies.
        EXPECT_TRUE(testsupport::AllocatedBytes(image.Path()) == before) << "the card changed";
        // The window goes before the card, which lives until the end of the loop body, and the
        // next case starts with a new one.
        DestroyMainWindow();
        m_dialog.reset();
    }
}

// A card not in the recorder's format, one byte of its first volume's label changed or one plain
// FAT32 volume after the format's removal, is named at start-up as the card's opening names it,
// and the time zone that the start-up writes into a recorder card is never written into it.
TEST_F(MainWindowSourceTest, StartupNamesACardNotInTheRecordersFormatAndWritesNothingToIt)
{
    const struct {
        const char* what;
        bool removeFormat;
    } cases[] = {{"label byte 43 changed", false}, {"plain FAT32 volume", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FormattedCard card;
        ASSERT_TRUE(card.Ok());
        ASSERT_TRUE(card.Record(JoinedThenLocked(), kLockedRecording));
        // Gives the card a zone that start-up would want to replace. Without it, a zone wrongly
        // written could equal the one already there and the snapshots would still match.
        ASSERT_TRUE(card.SetOtherTimeZone());
        const cardtest::SparseCardImage& image = card.Image();
        if (c.removeFormat) {
            WZCtrl* controller = Library().WZ_GetObject_IF();
            // Success is a non-zero answer here, unlike the password and time zone calls, which
            // answer 0.
            ASSERT_TRUE(Library().WZ_DoRmvFormat_IF(controller, image.Drive(), nullptr, 0));
            Library().WZ_DelObject_IF(controller);
        } else {
            image.Write(43, {'X'});
        }
        const std::string before = image.Snapshot();
        const size_t seen = Messages().size();
        CWZPLAYDlg& dialog = CreateMainWindow();
        EXPECT_EQ(MessagesSince(seen),
                  std::vector<std::u16string>{platform::ToUtf16(image.Path()) +
                                              u" cannot be opened as a card:\nDisk not formatted !!"});
        EXPECT_EQ(dialog.Lists().LastRecord(), -1);
        DestroyMainWindow();
        m_dialog.reset();
        // Compared after the window is gone, so a write made while closing would be caught as
        // well.
        EXPECT_EQ(image.Snapshot(), before) << "the card changed";
    }
}

// A card that may only be read opens at start-up as any other, and nothing is written to it:
// not even the computer's time zone.
TEST_F(MainWindowSourceTest, StartupOpensAReadOnlyCardWithoutWritingToIt)
{
    FormattedCard card;
    ASSERT_TRUE(card.Ok());
    ASSERT_TRUE(card.Record(JoinedThenLocked(), kLockedRecording));
    ASSERT_TRUE(card.SetOtherTimeZone());
    // Has to follow the recordings and the time zone, both of which are written to the card.
    card.RegisterReadOnly(true);
    const std::string before = card.Image().Snapshot();
    CreateMainWindow();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(m_dialog->Source().Drive(), card.Image().Drive());
    ExpectJoinedThenLockedListed();
    DestroyMainWindow();
    m_dialog.reset();
    EXPECT_EQ(card.Image().Snapshot(), before);

    // Given for writing, the same card takes the computer's time zone at start-up.
    card.RegisterReadOnly(false);
    CreateMainWindow();
    ExpectJoinedThenLockedListed();
    DestroyMainWindow();
    m_dialog.reset();
    // The counterpart of the comparison above: the same card does change once it may be written.
    // This shows that the earlier equality comes from the read-only state and not from a start-up
    // that had nothing to write.
    EXPECT_NE(card.Image().Snapshot(), before);
}

// A card whose file table is damaged, a recording's chain in the FAT looping back into itself,
// opens at start-up and lists as its table names the recordings, but the time zone that the
// start-up writes into a sound card is not written into it: not one byte changes.
TEST_F(MainWindowSourceTest, StartupWritesNoTimeZoneIntoACardWithADamagedFileTable)
{
    FormattedCard card;
    ASSERT_TRUE(card.Ok());
    ASSERT_TRUE(card.Record(JoinedThenLocked(), kLockedRecording));
    ASSERT_TRUE(card.SetOtherTimeZone());
    const cardtest::SparseCardImage& image = card.Image();
    constexpr uint64_t kDataBootSector = 0x8000000;
    // In FAT32 the first table follows the reserved sectors, whose count is the 16-bit value at
    // byte 14 of the boot sector. With 32 of them, the table would start 32 * 512 = 16,384 bytes
    // after the boot sector.
    const uint64_t fat = kDataBootSector + cardtest::Le16(image.Read(kDataBootSector, 512), 14) * 512ull;
    // A FAT32 entry takes 4 bytes, little-endian, so this sets the entry of cluster 4200 to
    // 0x1004, which is 4100. A chain that runs from 4100 up to 4200 is thereby sent back to where
    // it has already been.
    image.Write(fat + 4200 * 4, {0x04, 0x10, 0, 0});
    const std::string before = image.Snapshot();
    CreateMainWindow();
    // The damage does not keep the card from opening: the drive and the full listing are expected
    // as for a sound card, and only the write is held back.
    EXPECT_EQ(m_dialog->Source().Drive(), image.Drive());
    ExpectJoinedThenLockedListed();
    DestroyMainWindow();
    m_dialog.reset();
    EXPECT_EQ(image.Snapshot(), before);
}

TEST_F(MainWindowSourceTest, FolderListsJoinedGroupsWithTheLockAsTheFileMarksIt)
{
    CreateMainWindow();
    OpenPaths({ToUtf16(FolderWithLockedThird())});
    ExpectJoinedThenLockedListed();
    EXPECT_TRUE(Messages().empty());
    Shot("folder_grid_filled");

    // Closing empties every list again.
    m_dialog->CloseSource();
    // Closing may leave messages in the queue; they are handled before the empty state is checked.
    Pump();
    ExpectClosed();
}

TEST_F(MainWindowSourceTest, FailedOpeningsTellWhyAndLeaveNothingOpen)
{
    FormattedCard empty;
    ASSERT_TRUE(empty.Ok());
    cardtest::SparseCardImage unformatted(kFourGiB, "raw.img");
    struct Case {
        const char* what;
        char kind;
        std::u16string path;
        std::u16string message;
    };
    const std::u16string missingRoot = u"Q:\\";
    // For a card, an empty path means that no drive is chosen at all, while "Q:\" names a drive
    // that does not exist. The two lead to different messages.
    const Case cases[] = {
        {"a folder without recordings", CWZPLAYDlg::kKindList, ToUtf16(m_dir.File("")), u"File not found"},
        {"a file that is not there", CWZPLAYDlg::kKindFile, ToUtf16(m_dir.File("none.avi")), u"File not found"},
        {"a card with no drive", CWZPLAYDlg::kKindCard, u"", u"Disk data error or no video data!!"},
        {"a card drive that is not there", CWZPLAYDlg::kKindCard, missingRoot, u"Please make sure your disk is Q:\\ ."},
        // The card's password check finds nothing to read on it.
        {"a card not formatted", CWZPLAYDlg::kKindCard, unformatted.Drive(),
         u"Please make sure your disk is " + std::u16string(1, unformatted.Drive()[0]) + u":\\ ."},
        {"a card without recordings", CWZPLAYDlg::kKindCard, empty.Image().Drive(),
         u"Disk data error or no video data!!"},
    };
    CWZPLAYDlg& dialog = CreateMainWindow();
    for (const Case& c : cases) {
        // Counted anew for each case, so neither what start-up said about the two cards nor an
        // earlier case's message is mixed in.
        const size_t seen = Messages().size();
        dialog.Source().SetKind(c.kind);
        SourceChoice& choice = dialog.Source().Choice();
        // The path is put into the list and the single file name alike, and the drives are
        // cleared, so no case can run on the choice left by the one before.
        choice.m_vecFiles = {c.path};
        choice.m_strFile = c.path;
        choice.m_vecDriver.clear();
        if (c.kind == CWZPLAYDlg::kKindCard && !c.path.empty()) {
            driver root;
            std::copy(c.path.begin(), c.path.end(), root.path);
            choice.m_vecDriver.push_back(root);
        }
        MainWindowSteps::OpenSource(dialog, true);
        Pump();
        EXPECT_EQ(MessagesSince(seen), std::vector<std::u16string>{c.message}) << c.what;
        // A failed opening must leave the same state as a closed source; the next case starts from
        // it.
        ExpectClosed();
    }
}

TEST_F(MainWindowSourceTest, MoreRecordingsThanTheListHoldsAreRefused)
{
    const std::string folder = FolderOfRecordings({RecordingAt(1, 10, kAt(0))});
    const std::u16string one = ToUtf16(folder + "/100.avi");
    CWZPLAYDlg& dialog = CreateMainWindow();

    // The same file given repeatedly counts as one recording each time, so a single file on disk
    // is enough to go over the limit: 257 entries are refused as a whole, and the list stays empty
    // instead of holding the first 256.
    OpenPaths(std::vector<std::u16string>(RecordTable::kCapacity + 1, one));
    EXPECT_EQ(Messages(), std::vector<std::u16string>{u"The source holds more recordings than the list can show "
                                                      u"(at most 256)."});
    EXPECT_EQ(dialog.Lists().LastRecord(), -1);
    EXPECT_EQ(dialog.GroupList()->GetItemCount(), 0);

    const size_t seen = Messages().size();
    // Exactly 256 entries fit, which makes the last index 255. This also shows that the refusal
    // before does not block a later opening.
    OpenPaths(std::vector<std::u16string>(RecordTable::kCapacity, one));
    EXPECT_TRUE(MessagesSince(seen).empty());
    EXPECT_EQ(dialog.Lists().LastRecord(), RecordTable::kCapacity - 1) << "a full list still loads";
}

TEST_F(MainWindowSourceTest, StartupOpensTheFirstCardThatTheEmptyPasswordOpens)
{
    struct Case {
        const char* what;
        const char16_t* firstPassword;
        const char16_t* secondPassword;
        int opened;  // which card, 0 none
    };
    const Case cases[] = {
        {"both open: the first", u"", u"", 1},
        {"the first wants a password: the second", u"secret", u"", 2},
        {"both want one: none", u"secret", u"other", 0},
    };
    for (const Case& c : cases) {
        FormattedCard first(c.firstPassword, "first.img");
        FormattedCard second(c.secondPassword, "second.img");
        ASSERT_TRUE(first.Ok() && second.Ok()) << c.what;
        ASSERT_TRUE(first.Record({RecordingAt(1, 10, kAt(0))}, SIZE_MAX)) << c.what;
        // The second card holds two recordings and the first only one, so the last record, 0 or 1,
        // tells which card was opened. SIZE_MAX matches no index and leaves them all unlocked.
        ASSERT_TRUE(second.Record({RecordingAt(1, 10, kAt(0)), RecordingAt(1, 10, kAt(30))}, SIZE_MAX)) << c.what;
        CWZPLAYDlg& dialog = CreateMainWindow();
        // Start-up passes over a card that wants a password without a message, even when no card
        // is left to open.
        EXPECT_TRUE(Messages().empty()) << c.what;
        switch (c.opened) {
        case 1:
            EXPECT_EQ(dialog.Source().Drive(), first.Image().Drive()) << c.what;
            EXPECT_EQ(dialog.Lists().LastRecord(), 0) << c.what;
            break;
        case 2:
            EXPECT_EQ(dialog.Source().Drive(), second.Image().Drive()) << c.what;
            EXPECT_EQ(dialog.Lists().LastRecord(), 1) << c.what;
            break;
        default:
            EXPECT_EQ(dialog.Lists().LastRecord(), -1) << c.what;
            EXPECT_EQ(dialog.GroupList()->GetItemCount(), 0) << c.what;
            break;
        }
        DestroyMainWindow();
        m_dialog.reset();
    }
}

TEST_F(MainWindowSourceTest, CurrentRecordingMovesTheListAndGridSelection)
{
    CWZPLAYDlg& dialog = CreateMainWindow();
    OpenPaths({ToUtf16(FolderWithLockedThird())});
    ListViewControl* list = dialog.GroupList();
    const auto selected = [list](int row) { return list->GetItemState(row, LVIS_SELECTED) != 0; };
    ASSERT_EQ(dialog.Lists().CurFile(), 1);
    EXPECT_TRUE(selected(0));

    // Recordings are numbered from 1 here and groups from 0: recording 3 is the locked one, in
    // group 1, so the selection leaves list row 0 for row 1.
    MainWindowSteps::CheckGridFileIndx(dialog, 3);
    EXPECT_EQ(dialog.Lists().FileChange(), 3);
    EXPECT_EQ(dialog.GetCurGroup(), 1);
    EXPECT_FALSE(selected(0));
    EXPECT_TRUE(selected(1));
    MainWindowSteps::CheckGridFileIndx(dialog, 2);
    EXPECT_EQ(dialog.Lists().FileChange(), 2);
    // The second call names the same recording as the one before, and FileChange() then gives 1
    // instead of 2: a repeat leaves a different value than a move does.
    MainWindowSteps::CheckGridFileIndx(dialog, 2);
    EXPECT_EQ(dialog.Lists().FileChange(), 1);

    // Steps on to recording 3, which is list row 1 and grid row 3, the heading being grid row 0.
    // As 3 is the last, the next step comes round to recording 1 and list row 0.
    MainWindowSteps::UpdateFileFocus(dialog, true);
    EXPECT_EQ(dialog.Lists().CurFile(), 3);
    EXPECT_EQ(dialog.Lists().CurListRow(), 1);
    EXPECT_EQ(dialog.Grid()->GetFocusCell().row, 3);
    MainWindowSteps::UpdateFileFocus(dialog, true);
    EXPECT_EQ(dialog.Lists().CurFile(), 1) << "past the last recording comes the first";
    EXPECT_TRUE(selected(0));
    EXPECT_FALSE(selected(1));

    // With groups listed but none ticked the size is "0MB"; the "?MB" that ExpectClosed() looks
    // for belongs to a window with no source.
    EXPECT_EQ(dialog.GetCheckedSizeText(), u"0MB") << "groups, none ticked";
}

TEST_F(MainWindowSourceTest, LanguageChangeRetextsTheListAndRebuildsItsRows)
{
    FormattedCard card;
    ASSERT_TRUE(card.Ok());
    ASSERT_TRUE(card.Record(JoinedThenLocked(), kLockedRecording));
    CWZPLAYDlg& dialog = CreateMainWindow();
    ASSERT_EQ(dialog.GroupList()->GetItemCount(), 2);
    // The first recording is open, as selecting it leaves it; the GPS sample of the frame it
    // shows is freed here, playback's notifications being another test's concern.
    SetPreTranslateHook(dialog.Handle(), [](MSG& msg) {
        if (msg.message != WM_WZ_GPS_DATA)
            return false;
        // The message carries a pointer to the sample in lParam, and the receiver has to free it
        // with the library's own WZ_Delete. Returning true keeps the window from handling a sample
        // that is already freed.
        Library().WZ_Delete(reinterpret_cast<void*>(msg.lParam));
        return true;
    });
    Library().WZ_Media_SeekList_IF(dialog.Source().Media(), 0);
    ASSERT_TRUE(Library().WZ_Media_IsOpen_IF(dialog.Source().Media()));

    // 1041 is the Windows language identifier for Japanese. It has to be set before the texts are
    // reloaded, since the reload reads them in the current language.
    m_app->m_wLangID = 1041;
    dialog.ReloadGroupListTexts();
    Pump();
    LVCOLUMN column;
    char16_t text[64] = {};
    // The mask asks for the text alone, which is copied into the given buffer; cchTextMax must not
    // exceed the size of `text`.
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = 64;
    ASSERT_TRUE(dialog.GroupList()->GetColumn(1, &column));
    EXPECT_EQ(std::u16string(text), u"解像度");
    // The group numbers stay as they were; only the lock's suffix changes with the language, so it
    // is looked up instead of written out here.
    EXPECT_EQ(ListLabels(), (std::vector<std::u16string>{u"001", u"002" + m_app->LoadLangString(174)}));
    SetPreTranslateHook(dialog.Handle(), nullptr);
}

TEST_F(MainWindowSourceTest, OpenCommandAsksForTheCardPasswordAndOpensOnlyWithTheRightOne)
{
    FormattedCard card(u"pw12");
    ASSERT_TRUE(card.Ok());
    ASSERT_TRUE(card.Record({RecordingAt(1, 10, kAt(0))}, SIZE_MAX));
    CWZPLAYDlg& dialog = CreateMainWindow();
    ASSERT_EQ(dialog.Lists().LastRecord(), -1) << "the card stays closed at start-up";

    // The card is tried first with a wrong password, which must leave everything closed, and then
    // with the right one on the same window. The second AnswerDialogs() call replaces both the
    // hook and the answers of the first.
    AnswerDialogs({u"nope"});
    Command(dialog, CWZPLAYDlg::kOpenButton);
    Pump();
    EXPECT_EQ(Messages(), std::vector<std::u16string>{u"Wrong password !!\""});
    ExpectClosed();

    AnswerDialogs({u"pw12"});
    Command(dialog, CWZPLAYDlg::kOpenButton);
    Pump();
    SetPreTranslateHook(dialog.Handle(), nullptr);
    // Still the one message from the wrong password: the right one opens the card without another.
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(dialog.Source().Password(), u"pw12");
    EXPECT_EQ(dialog.Lists().LastRecord(), 0);
    EXPECT_EQ(ListLabels(), std::vector<std::u16string>{u"001"});
}

TEST_F(MainWindowSourceTest, TheSourceDialogPutsTheWindowBackAtItsSliderPosition)
{
    CWZPLAYDlg& dialog = CreateMainWindow();
    // The test sets the slider alone, so the play position of 250 checked at the end must have
    // been taken from it.
    dialog.Playback().SetSliderPos(250);
    const HWND main = dialog.Handle();
    SetPreTranslateHook(main, [main](MSG& msg) {
        if (msg.hwnd != main || msg.message != WM_NULL)
            return false;
        const HWND shown = GetActiveWindow();
        // Closes the source dialog without choosing anything. No further signal is posted, because
        // no second dialog is expected.
        if (GetDlgItem(shown, SourceDialog::kDriveList))
            SendMessage(shown, WM_CLOSE, 0, 0);
        return true;
    });
    PostMessage(main, WM_NULL, 0, 0);
    Command(dialog, CWZPLAYDlg::kOpenButton);
    SetPreTranslateHook(main, nullptr);
    EXPECT_EQ(dialog.Playback().PlayPos(), 250);
}

// The password texts the card was asked about, through a library table whose password check
// notes each question before asking the library's own.
std::vector<std::u16string>& PasswordsAsked()
{
    // The library table holds plain function pointers, which can carry no state, so the check and
    // the test share this one list. It keeps its contents until cleared.
    static std::vector<std::u16string> asked;
    return asked;
}

int32_t CheckPasswordNoted(WZCtrl* controller, const char16_t* drive, const char16_t* password)
{
    // A null password is noted as an empty text, since a string cannot be built from a null
    // pointer. The call passes on what it was given, null included, and returns the library's
    // answer unchanged.
    PasswordsAsked().push_back(password ? password : u"");
    return Library().WZ_CheckPassword_IF(controller, drive, password);
}

TEST_F(MainWindowSourceTest, ThePasswordTypedAtThePromptIsPutToTheCardOnce)
{
    FormattedCard card(u"pw12");
    ASSERT_TRUE(card.Ok());
    ASSERT_TRUE(card.Record({RecordingAt(1, 10, kAt(0))}, SIZE_MAX));
    // Static because the window lives in the fixture's m_dialog and is still there when the test
    // body's locals are gone. It is filled by assignment so that each run of the test starts from
    // a fresh table.
    static LibraryExportTable noting;
    noting = Library();
    noting.WZ_CheckPassword_IF = &CheckPasswordNoted;
    m_dialog = std::make_unique<CWZPLAYDlg>(*m_app, noting);
    ASSERT_TRUE(m_dialog->Create());
    Pump();
    // Start-up may already have asked the card, so the list is emptied to count what the Open
    // command asks. Only the typed password is counted below; other questions, such as one with an
    // empty password, do not matter.
    PasswordsAsked().clear();

    AnswerDialogs({u"pw12"});
    Command(*m_dialog, CWZPLAYDlg::kOpenButton);
    Pump();
    SetPreTranslateHook(m_dialog->Handle(), nullptr);
    EXPECT_EQ(m_dialog->Lists().LastRecord(), 0);
    EXPECT_EQ(std::count(PasswordsAsked().begin(), PasswordsAsked().end(), u"pw12"), 1);
}

// Opening the card found at start-up closes what was open as every opening does: nothing of
// the source before stays on the panel.
TEST_F(MainWindowSourceTest, TheStartupCardOpeningClosesWhatWasOpenAsTheOpenCommandDoes)
{
    FormattedCard card;
    ASSERT_TRUE(card.Ok());
    ASSERT_TRUE(card.Record({RecordingAt(1, 10, kAt(0))}, SIZE_MAX));
    const std::string folder = FolderOfRecordings({RecordingAt(1, 10, kAt(0)), RecordingAt(1, 10, kAt(60))});
    CWZPLAYDlg& dialog = CreateMainWindow();
    // Without the graph, which fills the panel's values again from the card's recording.
    ShowGraph(dialog, false);
    OpenPaths({ToUtf16(folder + "/100.avi"), ToUtf16(folder + "/101.avi")});
    // Two recordings are open now, while the card holds one, so the last record of 0 further down
    // shows that the card has taken their place.
    ASSERT_EQ(dialog.Lists().LastRecord(), 1);
    CInfoView* panel = dialog.InfoView();
    // Values put on the panel by hand, standing for what the earlier source left there; opening
    // the card must remove them.
    panel->SetSpeed(u"88");
    panel->SetLineText(InfoLine::UpDown, u"+1.00G");

    MainWindowSteps::OpenStartupCard(dialog);
    Pump();
    EXPECT_EQ(dialog.Source().Kind(), CWZPLAYDlg::kKindCard);
    EXPECT_EQ(dialog.Lists().LastRecord(), 0);
    // The card's recording may show its own speed already.
    EXPECT_NE(panel->Speed(), u"88");
    EXPECT_TRUE(panel->LineText(InfoLine::UpDown).empty());
}

TEST_F(MainWindowSourceTest, GridScrollsTheCurrentRecordingIntoView)
{
    const std::string folder = FolderOfRecordings({RecordingAt(1, 10, kAt(0))});
    CWZPLAYDlg& dialog = CreateMainWindow();
    constexpr int kRecordings = 40;
    // One file repeated 40 times makes a list longer than the grid. The two visibility checks that
    // follow confirm it, without which the scrolling below would prove nothing.
    OpenPaths(std::vector<std::u16string>(kRecordings, ToUtf16(folder + "/100.avi")));
    ASSERT_EQ(dialog.Lists().LastRecord(), kRecordings - 1);
    CGridCtrl* grid = dialog.Grid();
    ASSERT_TRUE(grid->IsCellVisible(1, 0));
    ASSERT_FALSE(grid->IsCellVisible(kRecordings, 0)) << "the list is longer than the grid";

    // Takes an index from 0, while the grid counts its heading as row 0: index 39 is row 40, and
    // index 0 further down is row 1 with the scroll bar back at 0.
    MainWindowSteps::UpdateGridScroll(dialog, kRecordings - 1, true);
    EXPECT_TRUE(grid->IsCellVisible(kRecordings, 0));
    EXPECT_EQ(grid->GetFocusCell().row, kRecordings);
    MainWindowSteps::UpdateGridScroll(dialog, 0, true);
    EXPECT_EQ(grid->GetScrollPos32(SB_VERT), 0);
    EXPECT_TRUE(grid->IsCellVisible(1, 0));
}

// While a list plays on from recording to recording, the grid follows the player: the row of
// each recording it moves to lies whole inside the grid, below the heading and above the foot.
TEST_F(MainWindowSourceTest, ThePlayersNextRecordingsRowComesIntoViewWhole)
{
    const std::string folder = FolderOfRecordings({RecordingAt(1, 10, kAt(0))});
    CWZPLAYDlg& dialog = CreateMainWindow();
    constexpr int kRecordings = 30;
    OpenPaths(std::vector<std::u16string>(kRecordings, ToUtf16(folder + "/100.avi")));
    ASSERT_EQ(dialog.Lists().LastRecord(), kRecordings - 1);
    dialog.Lists().SetFirstSelect(false);
    CGridCtrl* grid = dialog.Grid();
    Rect client;
    GetClientRect(grid->Handle(), &client);
    const int columns = grid->GetColumnCount();
    // Starts at 1 because opening the list already makes the first recording, index 0, the current
    // one.
    for (int index = 1; index < kRecordings; ++index) {
        // Posts the message with the index from 0 in lParam, as the player's move to another
        // recording. The current file and the grid row are both one higher: index 19 gives row 20.
        PostMessage(dialog.Handle(), WM_WZ_PLAY_NEXT, 0, index);
        Pump();
        const int row = index + 1;
        ASSERT_EQ(dialog.Lists().CurFile(), row);
        Rect first;
        Rect last;
        // The first and the last cell of the row are measured, so that the four comparisons below
        // cover its whole width as well as its height.
        ASSERT_TRUE(grid->GetCellRect(row, 0, &first)) << "row " << row << " is not shown at all";
        ASSERT_TRUE(grid->GetCellRect(row, columns - 1, &last)) << row;
        // The heading stays in place while the rows scroll beneath it, so a row can be inside the
        // client area and still be covered; its top must be no higher than the heading's height.
        EXPECT_GE(first.top, grid->GetFixedRowHeight()) << "row " << row << " lies under the heading";
        EXPECT_LE(first.bottom, client.bottom) << "row " << row << " is cut at the grid's foot";
        EXPECT_GE(first.left, client.left) << row;
        EXPECT_LE(last.right, client.right) << row;
        if (row == 20)
            Shot("grid_follows_the_player");
    }
}

}  // namespace
