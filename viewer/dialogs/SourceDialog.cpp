/*
 * Lets the user pick what to open, a card drive, a file or a folder, and leaves the outcome in the
 * shared SourceChoice and, for a card, in the caller's target record. m_kind follows the radio
 * buttons, the browse buttons and the drive list, and OnApply branches on it. A card passes the
 * text rule and a probe of its volume before the first source slot is rebuilt for it. Success ends
 * in Finish; a refused apply leaves the dialog open for another try.
 */
#include "dialogs/SourceDialog.h"

#include "dialogs/DialogStringIds.h"
#include "dialogs/PasswordChecks.h"
#include "app/SettingsFile.h"
#include "app/ViewerApp.h"

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/core/Text.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowFont.h"

#include <algorithm>
#include <cstdio>

using namespace platform;
using namespace dialogstrings;

namespace {

constexpr char16_t kApplyText[] = u"OK";
constexpr char16_t kCardSourceFormat[] = u"car2://";
constexpr char16_t kDevicePrefix[] = u"\\\\.\\";

// The password label is not listed because it has no id; ApplyMainFont reaches it through
// PasswordLabel.
const int kFontControls[] = {SourceDialog::kDiskRadio,    SourceDialog::kFileRadio,  SourceDialog::kPathRadio,
                             SourceDialog::kPasswordEdit, SourceDialog::kDriveList,  SourceDialog::kFileEdit,
                             SourceDialog::kFolderEdit,   SourceDialog::kBrowseFile, SourceDialog::kBrowseFolder,
                             SourceDialog::kApply};

}  // namespace

SourceDialog::SourceDialog(const ViewerApp& app, const LibraryExportTable& library, SourceChoice& choice,
                           STRUCT_SOURCE* target)
    : Dialog(kTemplateId), m_app(app), m_library(library), m_choice(choice), m_target(target)
{
}

bool SourceDialog::RefreshDrives()
{
    // Other methods use the list's selection as an index into m_usable, so a new scan must go
    // together with a refilled drive list.
    m_usable.clear();
    for (const STRUCT_SOURCE& drive : ScanRemovableDrives())
        if (drive.kind == STRUCT_SOURCE::kCardDrive)
            m_usable.push_back(drive);
    return true;
}

bool SourceDialog::OnInitDialog()
{
    SetTexts();
    if (Edit* password = PasswordEdit())
        password->SetLimit(kPasswordLimit);
    // The need for a password is kept in the choice, so a dialog opened again starts with the
    // field as the last drive check left it.
    EnableWindow(GetDlgItem(kPasswordEdit), m_choice.m_bNeedPassword);
    SelectKind(SourceChoice::kCard, kDiskRadio);
    // The scan must come before FillDriveList, which only copies m_usable into the list.
    RefreshDrives();
    FillDriveList();
    SetDlgItemText(Handle(), kFolderEdit, ReadOutputFolder(m_app.m_settingsPath));
    ApplyMainFont();
    return true;
}

void SourceDialog::SetTexts()
{
    SetWindowText(Handle(), m_app.LoadLangString(kSourceCaption));
    SetDlgItemText(Handle(), kDiskRadio, m_app.LoadLangString(kDiskText));
    SetDlgItemText(Handle(), kApply, kApplyText);
    SetWindowText(PasswordLabel(), m_app.LoadLangString(kPasswordLabel));
    SetDlgItemText(Handle(), kPathRadio, m_app.LoadLangString(kPathText));
    SetDlgItemText(Handle(), kFileRadio, m_app.LoadLangString(kFileText));
}

void SourceDialog::ApplyMainFont()
{
    const HFONT font = m_app.m_pMainDlg ? GetWindowFont(m_app.m_pMainDlg) : nullptr;
    if (!font)
        return;
    SetWindowFont(Handle(), font, false);
    SetWindowFont(PasswordLabel(), font, false);
    for (int id : kFontControls)
        SetWindowFont(GetDlgItem(id), font, false);
}

void SourceDialog::FillDriveList()
{
    ComboBox* list = DriveList();
    if (!list)
        return;
    // The first entry is selected as a default and a later match replaces it. With "E:\" and "F:\"
    // listed and "F:\" remembered, E is selected and then F; if the remembered drive is gone, E
    // stays.
    const std::u16string remembered = m_choice.m_vecDriver.empty() ? u"" : m_choice.m_vecDriver.front().path;
    for (const STRUCT_SOURCE& drive : m_usable) {
        const int entry = list->AddString(drive.path);
        if (entry == 0 || remembered == drive.path)
            list->SetCurSel(entry);
    }
}

ComboBox* SourceDialog::DriveList() const
{
    return Control::Get<ComboBox>(GetDlgItem(kDriveList));
}

int SourceDialog::SelectedDrive() const
{
    const ComboBox* list = DriveList();
    // CB_ERR is negative, so the callers' test for a selection below zero also covers a missing
    // list.
    return list ? list->CurSel() : CB_ERR;
}

Edit* SourceDialog::PasswordEdit() const
{
    return Control::Get<Edit>(GetDlgItem(kPasswordEdit));
}

HWND SourceDialog::PasswordLabel() const
{
    // The template gives the label no id of its own: it is the control just before the field.
    return GetWindow(GetDlgItem(kPasswordEdit), GW_HWNDPREV);
}

// For changes that do not come from a click on a radio button: sets the kind and moves the mark
// with it. The mark is left alone while there is no window.
void SourceDialog::SelectKind(char kind, int radio)
{
    m_kind = kind;
    if (Handle())
        CheckRadioButton(Handle(), kDiskRadio, kFileRadio, radio);
}

bool SourceDialog::OnCommand(int id, unsigned code, HWND control)
{
    switch (id) {
    case kDiskRadio: m_kind = SourceChoice::kCard; return true;
    // 'F' stays inside this dialog: ApplyPathList changes it to kPathList before Finish publishes
    // the kind.
    case kFileRadio: m_kind = 'F'; return true;
    case kPathRadio: m_kind = SourceChoice::kPathList; return true;
    case kDriveList:
        // The list sends other notifications too; only a changed selection is worth asking the
        // card about.
        if (code == CBN_SELCHANGE)
            OnDriveSelected();
        return true;
    case kBrowseFile: OnBrowseFile(); return true;
    case kBrowseFolder: OnBrowseFolder(); return true;
    case kApply: OnApply(); return true;
    default: return Dialog::OnCommand(id, code, control);
    }
}

void SourceDialog::OnDriveSelected()
{
    const int selected = SelectedDrive();
    if (selected < 0 || m_usable.empty())
        return;
    SelectKind(SourceChoice::kCard, kDiskRadio);
    const std::vector<STRUCT_SOURCE> fresh = ScanRemovableDrives();
    bool usable = true;
    // The empty password asks whether the card opens without one. A card that answers with a wrong
    // password makes usable false, which enables the password field; an unformatted card passes
    // and leaves it disabled.
    if (static_cast<size_t>(selected) < fresh.size())
        usable = CheckCardPassword(m_app, PasswordCheck::Usable, m_library, m_choice.slots.Ensure(0),
                                   fresh[static_cast<size_t>(selected)].path, u"");
    m_choice.m_bNeedPassword = !usable;
    EnableWindow(GetDlgItem(kPasswordEdit), m_choice.m_bNeedPassword);
}

void SourceDialog::OnBrowseFile()
{
    FileChooserRequest request;
    request.owner = Handle();
    request.filters = {{u"Files(*.avi)", u"*.avi"}};
    request.mustExist = true;
    std::u16string path;
    if (ChooseFile(request, &path))
        SetDlgItemText(Handle(), kFileEdit, path);
    // Runs after a cancelled chooser as well: pressing the button is enough to switch to the file
    // kind, and the edit keeps its text.
    SelectKind('F', kFileRadio);
}

void SourceDialog::OnBrowseFolder()
{
    // Read before the new folder is written, because the end of this method tests the earlier
    // value: if it was empty, the kind stays as it was.
    const std::u16string stored = ReadOutputFolder(m_app.m_settingsPath);
    FileChooserRequest request;
    request.owner = Handle();
    request.title = m_app.LoadLangString(kFolderTitle);
    request.selectFolder = true;
    request.initialPath = stored;
    std::u16string folder;
    if (!ChooseFile(request, &folder))
        return;
    m_choice.m_bFolderChosen = true;
    WriteOutputFolder(m_app.m_settingsPath, folder);
    HideSettingsFile(m_app.m_settingsPath);
    // Read back from the settings so that the edit shows the folder in its stored form.
    SetDlgItemText(Handle(), kFolderEdit, ReadOutputFolder(m_app.m_settingsPath));
    if (!stored.empty())
        SelectKind(SourceChoice::kPathList, kPathRadio);
}

void SourceDialog::OnApply()
{
    // Done before the input is checked, so the main window returns to its frame even when the
    // apply is refused.
    ReturnToSliderPosition();
    switch (m_kind) {
    case 'F':
        if (ApplyPathList(kFileEdit)) {
            // ApplyPathList has just stored exactly one path, so front() is valid. Only the file
            // kind fills m_strFile; a folder goes into m_vecFiles alone.
            m_choice.m_strFile = m_choice.m_vecFiles.front();
            Finish();
        }
        return;
    case SourceChoice::kPathList:
        if (ApplyPathList(kFolderEdit))
            Finish();
        return;
    case SourceChoice::kCard:
        if (ApplyCard())
            Finish();
        return;
    default: Finish(); return;
    }
}

bool SourceDialog::ApplyPathList(int editId)
{
    const std::u16string path = GetDlgItemText(Handle(), editId);
    // An empty edit refuses the apply without a message and leaves the kind unchanged.
    if (path.empty())
        return false;
    m_kind = SourceChoice::kPathList;
    m_choice.m_vecFiles = {path};
    return true;
}

// Takes the selected drive in the order selection, password text, volume. The card is not asked
// here whether the password opens it; only the text rule is applied.
bool SourceDialog::ApplyCard()
{
    const int selected = SelectedDrive();
    if (selected < 0 || static_cast<size_t>(selected) >= m_usable.size()) {
        m_app.DoMessageBoxId(kSelectDiskMessage, MB_ICONINFORMATION);
        return false;
    }
    *m_target = m_usable[static_cast<size_t>(selected)];
    // The target already holds the selected drive at this point, and keeps it if a later step
    // refuses.
    const std::u16string password = GetDlgItemText(Handle(), kPasswordEdit);
    if (!IsValidPassword(m_app, password)) {
        SetDlgItemText(Handle(), kPasswordEdit, u"");
        return false;
    }
    if (m_target->kind != STRUCT_SOURCE::kCardDrive) {
        m_choice.m_strPassword = password;
        return true;
    }
    if (!GiveCardToController())
        return false;
    // Stored only once the controller has the card, so a failed probe leaves the earlier password
    // in place.
    m_choice.m_strPassword = password;
    return true;
}

// Probes the volume before touching the choice: a refused or failed open returns with the slots,
// the device name and the remembered drive as they were.
bool SourceDialog::GiveCardToController()
{
    const char16_t letter = m_target->path[0];
    const DeviceNumber number = m_probe(letter);
    switch (number.state) {
    case VolumeOpen::Refused: m_app.DoMessageBoxId(kNoPrivilegeMessage, MB_ICONEXCLAMATION); return false;
    case VolumeOpen::Failed:
        m_app.DoMessageBox(NameDrive(m_app.LoadLangString(kCheckDiskMessage), letter), MB_ICONEXCLAMATION);
        return false;
    case VolumeOpen::Opened: break;
    }
    std::printf("%d %d\n", number.device, number.partition);
    // The source in the first slot is stopped before the slot count is reset and the slot is
    // filled again.
    if (WZCtrl* first = m_choice.slots.At(0))
        m_library.WZ_Stop_IF(first);
    m_choice.slots.m_nSourceSlotCount = 0;
    m_choice.m_vecDriver.clear();
    // For drive E this gives "\\.\E:", the Windows form of a volume's device name.
    m_choice.m_strDevice = std::u16string(kDevicePrefix) + letter + u':';
    size_t slot = 0;
    m_choice.slots.AddSourceObject(&slot, kCardSourceFormat + ToUtf16(std::to_string(number.device)));
    // The list was cleared above, so this record is its first, the one the password prompt and
    // FillDriveList look at.
    m_choice.m_vecDriver.push_back(DriverRecord(m_target->path));
    return true;
}

// The only place here that publishes the kind; a cancelled dialog leaves the earlier
// m_cSourceKind.
void SourceDialog::Finish()
{
    m_choice.m_cSourceKind = m_kind;
    EndDialog(IDOK);
}

void SourceDialog::OnCancel()
{
    // Cancelling still remembers the drive shown in the list, so FillDriveList can select it next
    // time. One record is stored even when the list shows no text.
    m_choice.m_vecDriver.clear();
    m_choice.m_vecDriver.push_back(DriverRecord(GetWindowText(GetDlgItem(kDriveList))));
    ReturnToSliderPosition();
    EndDialog(IDCANCEL);
}

void SourceDialog::ReturnToSliderPosition() const
{
    // Calling an empty std::function would throw, so the hook may be left unset.
    if (m_choice.returnToSliderPosition)
        m_choice.returnToSliderPosition();
}
