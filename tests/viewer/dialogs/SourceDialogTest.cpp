/*
 * Drives the source dialog and the password prompt as a user would, with sparse card images as
 * drives and a hook in place of the file chooser. A test shows a dialog on the fixture's m_app,
 * chooses a drive, folder or file, clicks, and then checks what arrived in the SourceChoice the
 * dialog was given. Browsing already changes the dialog's kind and the stored folder, while the
 * kind of source in the choice is set when the dialog is accepted. Ended asks for the result of
 * RunModalLoop only once the window is hidden, so a dialog that stays open reads as 0.
 */
#include "ViewerDialogFixture.h"

#include "dialogs/CardPasswordPrompt.h"
#include "FirstVolumeTemplate.h"
#include "dialogs/PasswordDialog.h"
#include "dialogs/SourceDialog.h"
#include "res/pictures/ViewerPictures.h"
#include "support/card/SparseCardImage.h"
#include "support/FatMount.h"

#include "platform/controls/ComboBox.h"
#include "platform/core/FatAttributes.h"
#include "platform/core/FatRecords.h"
#include "platform/core/IniFile.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowFont.h"

#include <filesystem>
#include <fstream>

using namespace platform;
using cardtest::SparseCardImage;
using viewerdialogs::ViewerDialogTest;

namespace {

// The left operand is 64 bits wide, because 4 << 30 does not fit in a 32-bit int.
constexpr uint64_t kFourGiB = 4ull << 30;

// A recorder card image, formatted, with a password when one is given.
class RecorderCard {
public:
    // Formats the image through the given controller and then sets the password. A constructor
    // cannot return a failure, so the outcome is kept in m_formatted, and a test must check Ready
    // before it uses the card.
    RecorderCard(WZCtrl* controller, const char16_t* password = u"")
    {
        // Starts as a failure, so a format call that returns true without writing the error does
        // not count as success.
        int32_t error = 1;
        m_formatted = Library().WZ_DoFormat_IF(controller, m_image.Drive(), kFirstVolumeTemplate,
                                               kFirstVolumeTemplateSize, nullptr, 0, &error) &&
                      error == 0;
        // The empty default password skips this step and leaves the card open. Otherwise the card
        // is ready only if both the format and the password call succeed.
        if (m_formatted && *password)
            m_formatted = Library().WZ_SetPasswd_IF(controller, m_image.Drive(), u"", password) == 0;
    }
    bool Ready() const { return m_formatted; }
    const SparseCardImage& Image() const { return m_image; }

private:
    // Initialised before the constructor's body runs, which needs the drive of this image for the
    // format.
    SparseCardImage m_image{kFourGiB};
    bool m_formatted = false;
};

class SourceDialogTest : public ViewerDialogTest {
protected:
    static ComboBox& DriveList(SourceDialog& dialog)
    {
        return *Control::Get<ComboBox>(dialog.GetDlgItem(SourceDialog::kDriveList));
    }
    // The drive list's entry for a drive root.
    static int EntryOf(SourceDialog& dialog, const char16_t* root)
    {
        // The search starts at the top of the list with -1, and a negative result means that the
        // drive is not listed.
        return DriveList(dialog).FindStringExact(-1, root);
    }
    // Chooses the drive in the list as the user does.
    void ChooseDrive(SourceDialog& dialog, const char16_t* root)
    {
        const int entry = EntryOf(dialog, root);
        // On failure this leaves the helper alone, and the calling test goes on with the drive
        // that was selected before.
        ASSERT_GE(entry, 0);
        DriveList(dialog).SetCurSel(entry);
        // Selecting from code sends no notification, as in Win32. The dialog is told by hand, or
        // it would not look at the newly chosen card and m_bNeedPassword would not follow it.
        SendMessage(dialog.Handle(), WM_COMMAND, MakeCommandWParam(SourceDialog::kDriveList, CBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(dialog.GetDlgItem(SourceDialog::kDriveList)));
        Pump();
    }
    // The dialog's result once it ended; 0 while it is still open.
    static intptr_t Ended(SourceDialog& dialog) { return IsWindowVisible(dialog.Handle()) ? 0 : dialog.RunModalLoop(); }
};

TEST_F(SourceDialogTest, ACardGivesItsSourceToTheFirstController)
{
    // The card is formatted through slot 0, the same controller that must hold the source once the
    // dialog has ended.
    RecorderCard card(m_choice.slots.At(0));
    ASSERT_TRUE(card.Ready());
    const SparseCardImage& image = card.Image();
    SourceDialog dialog(m_app, Library(), m_choice, &m_choice.m_srcChosen);
    Show(dialog);
    EXPECT_EQ(GetWindowText(dialog.Handle()), u"Open");
    EXPECT_EQ(GetDlgItemText(dialog.Handle(), SourceDialog::kApply), u"OK");
    EXPECT_EQ(IsDlgButtonChecked(dialog.Handle(), SourceDialog::kDiskRadio), 1u);
    ChooseDrive(dialog, image.Drive());
    EXPECT_FALSE(m_choice.m_bNeedPassword);
    WritePicture(dialog.Handle(), "source_dialog.png");
    Click(dialog, SourceDialog::kApply);

    // The checks below read what accepting the dialog stored, so they have no meaning unless it
    // ended with OK.
    ASSERT_EQ(Ended(dialog), IDOK);
    EXPECT_EQ(m_choice.m_cSourceKind, 'C');
    EXPECT_EQ(m_choice.slots.m_nSourceSlotCount, 1);
    EXPECT_EQ(std::u16string(Library().WZ_GetSource_IF(m_choice.slots.At(0))),
              u"car2://" + ToUtf16(std::to_string(image.PhysicalNumber())));
    // The device name is built from the drive letter: a card on E gives \\.\E: as the device,
    // while m_srcChosen keeps the drive root.
    EXPECT_EQ(m_choice.m_strDevice, std::u16string(u"\\\\.\\") + static_cast<char16_t>(image.Letter()) + u":");
    EXPECT_EQ(std::u16string(m_choice.m_srcChosen.path), image.Drive());
    EXPECT_EQ(m_choice.m_srcChosen.kind, STRUCT_SOURCE::kCardDrive);
    ASSERT_EQ(m_choice.m_vecDriver.size(), 1u);
    EXPECT_EQ(std::u16string(m_choice.m_vecDriver[0].path), image.Drive());
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SourceDialogTest, TextsComeFromTheLanguagesTableAndTheFontFromTheMainWindow)
{
    const HFONT font = MakeFontHandle(Font::CreatePointFont(110, u"Arial"));
    // The main window here is a bare window that answers WM_GETFONT with the font made above,
    // which gives the dialog a known font to take over.
    m_app.m_pMainDlg =
        Make(nullptr, {0, 0, 300, 200}, WS_VISIBLE, [font](HWND, uint32_t message, WPARAM, LPARAM, LRESULT* result) {
            if (message != WM_GETFONT)
                return false;
            *result = reinterpret_cast<LRESULT>(font);
            return true;
        });
    const struct {
        uint16_t language;
        std::u16string caption, disk, path, file, passwordLabel;
    } cases[] = {
        {1033, u"Open", u"SD card", u"PATH", u"FILE", u"Password:"},
        {1031, u"Öffnen", u"SD-Karte", u"Pfad", u"Datei", u"Kennwort:"},
        {1041, u"参照先", u"SDカード", u"フォルダー", u"ファイル", u"パスワード："},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        m_app.m_wLangID = c.language;
        SourceDialog dialog(m_app, Library(), m_choice, &m_choice.m_srcChosen);
        Show(dialog);
        // The template gives the label no id: it is the control just before the password field.
        const HWND label = GetWindow(dialog.GetDlgItem(SourceDialog::kPasswordEdit), GW_HWNDPREV);
        EXPECT_EQ(GetWindowText(dialog.Handle()), c.caption);
        EXPECT_EQ(GetDlgItemText(dialog.Handle(), SourceDialog::kDiskRadio), c.disk);
        EXPECT_EQ(GetDlgItemText(dialog.Handle(), SourceDialog::kPathRadio), c.path);
        EXPECT_EQ(GetDlgItemText(dialog.Handle(), SourceDialog::kFileRadio), c.file);
        EXPECT_EQ(GetWindowText(label), c.passwordLabel);
        EXPECT_EQ(GetDlgItemText(dialog.Handle(), SourceDialog::kApply), u"OK");
        // The handles themselves are compared, so the dialog, the label and the controls must
        // share the main window's font and not hold a copy that looks alike.
        for (HWND window : {dialog.Handle(), label, dialog.GetDlgItem(SourceDialog::kDriveList),
                            dialog.GetDlgItem(SourceDialog::kFileEdit), dialog.GetDlgItem(SourceDialog::kApply)})
            EXPECT_EQ(GetWindowFont(window), font) << GetDlgCtrlID(window);
        WritePicture(dialog.Handle(), "source_dialog_" + std::to_string(c.language) + ".png");
        // No button ended this dialog, so its window is destroyed by hand before the next language
        // is shown.
        DestroyWindow(dialog.Handle());
    }
    // The pointer is cleared before the font is deleted, so that m_app no longer leads to a window
    // that hands out a dead font handle.
    m_app.m_pMainDlg = nullptr;
    DeleteFontHandle(font);
}

TEST_F(SourceDialogTest, TheRememberedDriveIsSelectedAndTheCloseBoxKeepsTheShownOne)
{
    SparseCardImage first{kFourGiB, "first.img"};
    SparseCardImage second{kFourGiB, "second.img"};
    std::u16string remembered = second.Drive();
    m_choice.m_vecDriver.resize(1);
    // The copy brings no terminating zero. It relies on the rest of path being zero after the
    // resize.
    std::copy(remembered.begin(), remembered.end(), m_choice.m_vecDriver[0].path);
    int returns = 0;
    m_choice.returnToSliderPosition = [&] { ++returns; };
    SourceDialog dialog(m_app, Library(), m_choice, &m_choice.m_srcChosen);
    Show(dialog);
    EXPECT_EQ(DriveList(dialog).CurSel(), EntryOf(dialog, second.Drive()));
    // The selection changes without a notification, so the drive stored on closing must come from
    // the list itself and not from an earlier message.
    DriveList(dialog).SetCurSel(EntryOf(dialog, first.Drive()));
    SendMessage(dialog.Handle(), WM_CLOSE, 0, 0);
    Pump();
    ASSERT_EQ(Ended(dialog), IDCANCEL);
    ASSERT_EQ(m_choice.m_vecDriver.size(), 1u);
    EXPECT_EQ(std::u16string(m_choice.m_vecDriver[0].path), first.Drive());
    EXPECT_EQ(returns, 1) << "back to the main window's slider position";
    // The close box remembers the drive but chooses no source, so the kind keeps its initial 0.
    EXPECT_EQ(m_choice.m_cSourceKind, 0);
}

TEST_F(SourceDialogTest, AFolderChosenIsStoredAndHandedBackAsAList)
{
    const std::string folder = m_dir.File("recordings");
    std::filesystem::create_directories(folder);
    // Answers in place of the user: the path is written through the pointer, and true means that
    // something was chosen. The hook captures folder by reference, so folder must live as long as
    // the dialog can browse.
    m_backend->SetFileChooserHook([&](const FileChooserRequest& request, std::u16string* path) {
        EXPECT_TRUE(request.selectFolder);
        EXPECT_EQ(request.title, u"Select the backup folder");
        *path = ToUtf16(folder);
        return true;
    });
    SourceDialog dialog(m_app, Library(), m_choice, &m_choice.m_srcChosen);
    Show(dialog);
    Click(dialog, SourceDialog::kBrowseFolder);
    // The chooser gave the folder without a slash at the end and the dialog adds it: a path ending
    // in recordings is stored ending in recordings/.
    const std::u16string stored = ToUtf16(folder + "/");
    EXPECT_EQ(GetDlgItemText(dialog.Handle(), SourceDialog::kFolderEdit), stored);
    // The folder is in the settings file as soon as it was browsed for, before the dialog is
    // accepted.
    EXPECT_EQ(GetPrivateProfileString(u"FolderPath", u"Path", nullptr, m_app.m_settingsPath), stored);
    EXPECT_EQ(IsDlgButtonChecked(dialog.Handle(), SourceDialog::kPathRadio), 1u);
    EXPECT_EQ(dialog.Kind(), 'L');
    EXPECT_TRUE(m_choice.m_bFolderChosen);
    Click(dialog, SourceDialog::kApply);
    ASSERT_EQ(Ended(dialog), IDOK);
    // The kind reaches the choice on OK. Until then the dialog's own Kind holds it.
    EXPECT_EQ(m_choice.m_cSourceKind, 'L');
    EXPECT_EQ(m_choice.m_vecFiles, std::vector<std::u16string>{stored});
}

// A viewer run from the card keeps its settings on the card's FAT volume, hidden there once a
// folder was chosen; elsewhere the file has no attributes to change.
TEST_F(SourceDialogTest, AFolderChosenOnTheCardsVolumeHidesTheSettingsFile)
{
    testsupport::FatMount volume;
    // Mounting needs rights that the account running the tests may lack. The test is then skipped
    // and not failed.
    if (!volume.Mounted())
        GTEST_SKIP() << "no right to mount a FAT volume here";
    // The settings file is moved to the volume before the dialog is built, so that browsing writes
    // it there.
    m_app.m_settingsPath = ToUtf16(volume.File("Default_Folder.ini"));
    m_backend->SetFileChooserHook([&](const FileChooserRequest&, std::u16string* path) {
        *path = ToUtf16(volume.Path());
        return true;
    });
    SourceDialog dialog(m_app, Library(), m_choice, &m_choice.m_srcChosen);
    Show(dialog);
    Click(dialog, SourceDialog::kBrowseFolder);
    EXPECT_EQ(GetPrivateProfileString(u"FolderPath", u"Path", nullptr, m_app.m_settingsPath),
              ToUtf16(volume.Path() + "/"));
    // The whole attribute value is compared, so hidden must be the one attribute set on the file.
    EXPECT_EQ(GetFatAttributes(m_app.m_settingsPath), kFatAttrHidden);
    Click(dialog, SourceDialog::kApply);
    EXPECT_EQ(Ended(dialog), IDOK);
}

TEST_F(SourceDialogTest, AFileIsHandedBackAsAListOfOneAndAnEmptyFileKeepsTheDialog)
{
    // The hook reads this variable at each call: while it is empty the chooser counts as
    // cancelled, and once a path is assigned below the same hook hands that path back.
    std::u16string answer;
    m_backend->SetFileChooserHook([&](const FileChooserRequest& request, std::u16string* path) {
        EXPECT_TRUE(request.mustExist);
        *path = answer;
        return !answer.empty();
    });
    SourceDialog dialog(m_app, Library(), m_choice, &m_choice.m_srcChosen);
    Show(dialog);
    Click(dialog, SourceDialog::kBrowseFile);  // cancelled: FILE is chosen all the same
    EXPECT_EQ(IsDlgButtonChecked(dialog.Handle(), SourceDialog::kFileRadio), 1u);
    // Tab from OK wraps into the kinds' group and lands on the kind chosen, not on DISK.
    SendMessage(dialog.Handle(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(dialog.GetDlgItem(SourceDialog::kApply)), 1);
    // The focus was put on OK just before. Press and release go through the backend, so the key
    // takes the usual way through the dialog's keyboard handling.
    m_backend->Key(VK_TAB, true);
    m_backend->Key(VK_TAB, false);
    Pump();
    EXPECT_EQ(GetFocus(), dialog.GetDlgItem(SourceDialog::kFileRadio));
    Click(dialog, SourceDialog::kApply);
    // Without a file OK does not end the dialog, and the kind of file stays chosen for the next
    // try.
    EXPECT_EQ(Ended(dialog), 0);
    EXPECT_EQ(dialog.Kind(), 'F') << "the kind stays until a file is there";

    const std::string file = m_dir.File("0001.avi");
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before it is chosen.
    std::ofstream(file) << "RIFF";
    answer = ToUtf16(file);
    Click(dialog, SourceDialog::kBrowseFile);
    Click(dialog, SourceDialog::kApply);
    ASSERT_EQ(Ended(dialog), IDOK);
    // A single file ends up as kind 'L' like a folder. The dialog's own 'F' does not reach the
    // choice, and the path is stored both in m_strFile and as the one entry of the list.
    EXPECT_EQ(m_choice.m_cSourceKind, 'L');
    EXPECT_EQ(m_choice.m_strFile, answer);
    EXPECT_EQ(m_choice.m_vecFiles, std::vector<std::u16string>{answer});
    EXPECT_TRUE(Messages().empty());
}

TEST_F(SourceDialogTest, ADriveThatCannotBeOpenedIsNamedAndTheDialogStays)
{
    SparseCardImage image{kFourGiB};
    const struct {
        VolumeOpen state;
        std::u16string message;
    } cases[] = {
        {VolumeOpen::Refused, u"No Privilege, Request Administrator Privilege!!!"},
        {VolumeOpen::Failed,
         u"Please make sure your disk is " + std::u16string(1, static_cast<char16_t>(image.Letter())) + u":\\ ."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.message));
        // A fresh choice for each case, so that the checks for an untouched choice below cannot be
        // upset by the round before.
        SourceChoice choice{Library()};
        SourceDialog dialog(m_app, Library(), choice, &choice.m_srcChosen);
        // The probe replaces the real query of the device and reports the state of this case, so
        // the image itself can stay readable.
        dialog.SetDeviceProbe([&](char16_t) { return DeviceNumber{c.state, -1, -1}; });
        // The list of messages grows over both rounds, so the count is taken first and exactly one
        // more is expected.
        const size_t before = Messages().size();
        Show(dialog);
        ChooseDrive(dialog, image.Drive());
        Click(dialog, SourceDialog::kApply);
        EXPECT_EQ(Ended(dialog), 0);
        ASSERT_EQ(Messages().size(), before + 1);
        EXPECT_EQ(Messages().back(), c.message);
        EXPECT_EQ(m_backend->MessageBoxes().back().request.caption, u"Pavoviewer");
        EXPECT_EQ(choice.m_cSourceKind, 0);
        EXPECT_EQ(choice.slots.m_nSourceSlotCount, 0);
        EXPECT_TRUE(choice.m_vecDriver.empty());
        // A refused drive leaves the dialog open, so it has to be destroyed before the next round.
        DestroyWindow(dialog.Handle());
    }
}

TEST_F(SourceDialogTest, NoDriveToChooseAsksForOne)
{
    SourceDialog dialog(m_app, Library(), m_choice, &m_choice.m_srcChosen);
    Show(dialog);
    // Clears the selection whether or not the machine lists a drive, so that OK finds nothing to
    // open.
    DriveList(dialog).SetCurSel(-1);
    Click(dialog, SourceDialog::kApply);
    EXPECT_EQ(Ended(dialog), 0);
    EXPECT_EQ(Messages(), std::vector<std::u16string>{u"Please select the disk."});
}

TEST_F(SourceDialogTest, ACardWithAPasswordWantsOneAndOnlyTheRightOneOpensIt)
{
    RecorderCard card(m_choice.slots.At(0), u"abc");
    ASSERT_TRUE(card.Ready());
    SourceDialog dialog(m_app, Library(), m_choice, &m_choice.m_srcChosen);
    Show(dialog);
    ChooseDrive(dialog, card.Image().Drive());
    EXPECT_TRUE(m_choice.m_bNeedPassword);
    const HWND field = dialog.GetDlgItem(SourceDialog::kPasswordEdit);
    EXPECT_TRUE(IsWindowEnabled(field));
    // The field takes eight characters; backspace still works once they are in.
    for (char16_t c : std::u16string(u"abcdefghij"))
        SendMessage(field, WM_CHAR, c, 0);
    // Ten characters were sent one by one and the last two were dropped at the limit of eight.
    EXPECT_EQ(GetWindowText(field), u"abcdefgh");
    // A real backspace arrives as a key press and then as a character. Both are sent, and together
    // they must remove one character, not two.
    SendMessage(field, WM_KEYDOWN, VK_BACK, 0);
    SendMessage(field, WM_CHAR, u'\b', 0);
    EXPECT_EQ(GetWindowText(field), u"abcdefg");
    SetWindowText(field, u"");
    // The dialog accepts the card although the field is empty. The password is checked afterwards,
    // by AcceptCardPassword in the loop below.
    Click(dialog, SourceDialog::kApply);
    ASSERT_EQ(Ended(dialog), IDOK);
    ASSERT_EQ(m_choice.m_cSourceKind, 'C');

    const struct {
        std::u16string typed;
        bool opens;
        std::u16string message;
    } cases[] = {
        {u"abd", false, u"Wrong password !!\""},
        {u"a b", false, u"Input string is invalid as password."},
        {u"abc", true, u""},
    };
    for (const auto& c : cases) {
        const size_t before = Messages().size();
        EXPECT_EQ(AcceptCardPassword(m_app, Library(), m_choice, c.typed), c.opens) << ToUtf8(c.typed);
        EXPECT_EQ(Messages().size(), before + (c.opens ? 0 : 1));
        if (!c.opens) {
            EXPECT_EQ(Messages().back(), c.message);
        }
        EXPECT_EQ(m_choice.m_strPassword, c.opens ? c.typed : u"");
    }
}

TEST_F(SourceDialogTest, ThePasswordPromptHandsBackWhatWasTyped)
{
    PasswordDialog dialog(m_app);
    Show(dialog);
    EXPECT_EQ(GetWindowText(dialog.Handle()), u"input password");
    const HWND field = dialog.GetDlgItem(PasswordDialog::kPasswordEdit);
    // Typed as single characters, so the text passes the field's own input handling as it does for
    // a user.
    for (char16_t c : std::u16string(u"secret-1"))
        SendMessage(field, WM_CHAR, c, 0);
    Pump();
    WritePicture(dialog.Handle(), "password_dialog.png");
    Click(dialog, IDOK);
    EXPECT_EQ(dialog.RunModalLoop(), IDOK);
    EXPECT_EQ(dialog.Password(), u"secret-1");
}

// The prompt shows its padlock at its top left, clear of its text and of the edit.
TEST_F(SourceDialogTest, ThePasswordPromptShowsItsPadlockBesideItsText)
{
    // The pictures are registered before the prompt is built, as the padlock is one of them.
    ASSERT_TRUE(pictures::RegisterViewerPictures());
    PasswordDialog dialog(m_app);
    Show(dialog);
    WritePicture(dialog.Handle(), "password_dialog_padlock.png");
    constexpr int kIconSide = 32;
    int padlock = 0;
    {
        // The block releases the window's device context before the dialog is clicked and closed.
        WindowDC dc(dialog.Handle());
        for (int y = PasswordDialog::kIconTop; y < PasswordDialog::kIconTop + kIconSide; ++y)
            for (int x = PasswordDialog::kIconLeft; x < PasswordDialog::kIconLeft + kIconSide; ++x) {
                // A COLORREF holds red in its low byte and blue in bits 16 to 23.
                const uint32_t pixel = dc.Dc().GetPixel(x, y);
                const int red = static_cast<int>(pixel & 0xFF);
                const int blue = static_cast<int>((pixel >> 16) & 0xFF);
                // Gold has far more red than blue. Grey, black and white have the two equal, so a
                // plain background adds nothing to the count.
                padlock += red - blue > 80 ? 1 : 0;
            }
    }
    // More than 128 of the 1024 pixels must be gold, which leaves room for the picture's
    // background and outline.
    EXPECT_GT(padlock, kIconSide * kIconSide / 8) << "the padlock's gold shows";
    for (const int id : {1175, PasswordDialog::kPasswordEdit}) {
        Rect control;
        GetWindowRect(dialog.GetDlgItem(id), &control);
        // The rectangle comes in screen coordinates and is mapped to the dialog's client area,
        // where the icon's position is counted.
        MapWindowRect(nullptr, dialog.Handle(), &control);
        EXPECT_GE(control.left, PasswordDialog::kIconLeft + kIconSide) << id;
    }
    Click(dialog, IDCANCEL);
    EXPECT_EQ(dialog.RunModalLoop(), IDCANCEL);
}

}  // namespace
