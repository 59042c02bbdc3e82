/*
 * Changes the password of the card chosen in the drive combo and sends a firmware image from a
 * file to it. Both tasks take the root from the combo, check their input first, and only then call
 * into the host's library with its controller; what comes back is a notice to show. A stored
 * password ends the dialog and has the main window open the card again, while an upload attempt
 * ends in OnClose. The password edits are subclassed during initialisation and restored before the
 * dialog ends on a stored password.
 */
#include "dialogs/toolbox/FormatDlg.h"

#include "dialogs/DialogStringIds.h"
#include "dialogs/PasswordChecks.h"
#include "app/ViewerApp.h"

#include "platform/ui/DialogItems.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"

// The card password and the firmware upload.

using namespace platform;
using namespace dialogstrings;

namespace {

using FileFilters = std::vector<std::pair<std::u16string, std::u16string>>;

// The position is the slot in m_passwordEdits: 0 old, 1 new, 2 confirmation. That array must not
// have more slots than there are ids here.
constexpr int kPasswordEditIds[] = {CFormatDlg::kOldPasswordEdit, CFormatDlg::kNewPasswordEdit,
                                    CFormatDlg::kConfirmPasswordEdit};
constexpr char16_t kFirmwareExtension[] = u"BIN";

FileFilters FirmwareFilters()
{
    return {{u"BIN files(*.bin)", u"*.bin"}, {u"All files(*.*)", u"*.*"}};
}

FileFilters AnyFileFilter()
{
    return {{u"*.*", u"*.*"}};
}

}  // namespace

// This check and the two after it differ only in the PasswordCheck they pass. The drive comes from
// the caller, so the combo's choice plays no part.
bool CFormatDlg::VerifyPassword(const std::u16string& driveRoot, const std::u16string& password) const
{
    return CheckCardPassword(m_app, PasswordCheck::Verify, m_host.Library(), m_host.Controller(), driveRoot, password);
}

bool CFormatDlg::IsPasswordValid(const std::u16string& driveRoot, const std::u16string& password) const
{
    return CheckCardPassword(m_app, PasswordCheck::Valid, m_host.Library(), m_host.Controller(), driveRoot, password);
}

bool CFormatDlg::IsPasswordUsable(const std::u16string& driveRoot, const std::u16string& password) const
{
    return CheckCardPassword(m_app, PasswordCheck::Usable, m_host.Library(), m_host.Controller(), driveRoot, password);
}

// The open source is closed only once the texts are good: a typo keeps it open.
void CFormatDlg::OnSetPassword()
{
    const PasswordTexts texts = ReadPasswordTexts();
    const std::u16string driveRoot = DriveComboText();
    // m_bPasswordAccepted is TestCardPassword's answer for the drive now chosen. An empty root
    // means that no drive is chosen.
    if (const auto refusal = RefusePasswordTexts(texts, m_bPasswordAccepted, !driveRoot.empty())) {
        ShowToolNotice(m_app, *refusal, driveRoot);
        return;
    }
    // The old password stays typed, since only the new one was turned down.
    if (!IsValidPassword(m_app, texts.newPassword)) {
        ClearPasswordEdits(PasswordEditsCleared::NewAndConfirmation);
        return;
    }
    // From here on the attempt has effects: the map options are saved and the source is closed
    // even when the card then refuses the change.
    SaveMapEnableOption();
    m_host.CloseSource();
    if (const auto outcome = ChangeCardPassword(m_host.Library(), m_host.Controller(), driveRoot, texts))
        ShowPasswordOutcome(*outcome, driveRoot);
}

void CFormatDlg::ShowPasswordOutcome(const PasswordChangeOutcome& outcome, const std::u16string& driveRoot)
{
    ShowToolNotice(m_app, outcome.notice, driveRoot);
    ClearPasswordEdits(outcome.cleared);
    // A change that was not stored leaves the dialog open for another try.
    if (!outcome.passwordStored)
        return;
    // The drive list stays as the main window had it: the card is opened again from scratch.
    RestorePasswordEdits();
    EndDialog(IDOK);
    // The library is stopped before the open command is posted, so the reopening does not meet the
    // old session.
    m_host.Library().WZ_Stop_IF(m_host.Controller());
    m_host.PostOpenCommand();
}

PasswordTexts CFormatDlg::ReadPasswordTexts() const
{
    // Filled by position: old, new, confirmation.
    return {GetDlgItemText(Handle(), kOldPasswordEdit), GetDlgItemText(Handle(), kNewPasswordEdit),
            GetDlgItemText(Handle(), kConfirmPasswordEdit)};
}

void CFormatDlg::ClearPasswordEdits(PasswordEditsCleared which)
{
    if (which == PasswordEditsCleared::None)
        return;
    // NewAndConfirmation skips the old password's edit; All empties the three of them.
    for (int id : kPasswordEditIds)
        if (which == PasswordEditsCleared::All || id != kOldPasswordEdit)
            SetDlgItemText(Handle(), id, u"");
}

void CFormatDlg::OnUploadFirmware()
{
    const std::u16string driveRoot = DriveComboText();
    // Asked here to tell the person, because UploadFirmwareFrom returns silently without a drive.
    if (driveRoot.empty()) {
        ShowToolNotice(m_app, {kSelectDiskMessage, MB_ICONEXCLAMATION}, driveRoot);
        return;
    }
    UploadFirmwareFrom(driveRoot, FirmwareSlot::LibraryChoice, FirmwareFilters());
}

// The hidden buttons: a slot of their own, any file.
void CFormatDlg::OnUploadFirmware120M()
{
    UploadFirmwareFrom(DriveComboText(), FirmwareSlot::At120MiB, AnyFileFilter());
}

void CFormatDlg::OnUploadFirmware125M()
{
    UploadFirmwareFrom(DriveComboText(), FirmwareSlot::At125MiB, AnyFileFilter());
}

// A declined question, a cancelled choice or a file that is no firmware leave the ToolBox open;
// an image that reached the card ends it, whatever the card answered.
void CFormatDlg::UploadFirmwareFrom(const std::u16string& driveRoot, FirmwareSlot slot, FileFilters filters)
{
    if (driveRoot.empty())
        return;
    SaveMapEnableOption();
    // MB_DEFBUTTON2 makes No the default, so a stray Enter uploads nothing.
    if (m_app.DoMessageBoxId(kUploadQuestion, MB_YESNO | MB_DEFBUTTON2) != IDYES)
        return;
    std::u16string path;
    if (!ChooseFirmwareFile(std::move(filters), &path))
        return;
    // The file is read and judged before the library is called, so a bad file never gets to the
    // card.
    const firmware::Image image = firmware::ReadImage(path);
    if (image.status != firmware::ImageRead::Ok) {
        ShowToolNotice(m_app, {kInvalidFileMessage, MB_ICONEXCLAMATION}, driveRoot);
        return;
    }
    if (const auto notice = UploadFirmware(m_host.Library(), m_host.Controller(), driveRoot, image, slot))
        ShowToolNotice(m_app, *notice, driveRoot);
    OnClose();
}

bool CFormatDlg::ChooseFirmwareFile(FileFilters filters, std::u16string* path)
{
    FileChooserRequest request;
    request.owner = Handle();
    request.title = m_app.LoadLangString(kFirmwareFileTitle);
    request.filters = std::move(filters);
    request.defaultExtension = kFirmwareExtension;
    request.mustExist = true;
    return ChooseFile(request, path);
}

void CFormatDlg::SubclassPasswordEdits()
{
    for (size_t slot = 0; slot < m_passwordEdits.size(); ++slot)
        m_passwordEdits[slot].Subclass(GetDlgItem(kPasswordEditIds[slot]), m_app);
}

// Must run while the edit windows still exist, hence before EndDialog.
void CFormatDlg::RestorePasswordEdits()
{
    for (ToolPasswordEdit& edit : m_passwordEdits)
        edit.Restore();
}
