#include "dialogs/toolbox/FormatDlg.h"
#include "dialogs/toolbox/PhysicalDriveAccess.h"

#include "platform/controls/ComboBox.h"
#include "platform/controls/Control.h"
#include "platform/core/Text.h"
#include "platform/core/Trace.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/Window.h"

using namespace platform;

namespace {

// The drive that is never a card: the first floppy drive's letter.
constexpr char kFloppyLetter = 'A';

std::u16string RootOf(char letter)
{
    return {static_cast<char16_t>(letter), u':', u'\\'};
}

}  // namespace

// The removable drives (card images among them) by their roots, never drive A nor a RAM disk.
// The main window's remembered drive is chosen again; with none remembered, the first one.
void CFormatDlg::FillDriveList()
{
    ComboBox* combo = DriveCombo();
    if (!combo)
        return;
    combo->ResetContent();
    for (const DriveInfo& drive : m_driveSource())
        if (drive.type == DriveType::Removable && drive.letter != kFloppyLetter)
            combo->AddString(RootOf(drive.letter));
    if (combo->Count() == 0)
        return;
    const std::vector<driver> remembered = m_host.Drives();
    const std::u16string wanted = remembered.empty() ? u"" : std::u16string(remembered.front().path);
    const int index = wanted.empty() ? 0 : combo->FindStringExact(-1, wanted);
    if (index < 0)
        return;
    combo->SetCurSel(index);
    ShowDriveText(index);
}

// The chosen card's capacity goes to the trace, its root to the read-only field, and it is
// asked again whether it takes the main window's password.
void CFormatDlg::OnDriveSelChange()
{
    const ComboBox* combo = DriveCombo();
    if (!combo || combo->CurSel() < 0)
        return;
    const std::u16string root = combo->ItemText(combo->CurSel());
    PhysicalDriveAccess drive;
    Trace("ToolBox drive %s: %llu bytes\n", ToUtf8(root).c_str(),
          static_cast<unsigned long long>(drive.GetVolumeTotalBytes(root)));
    drive.Close();
    ShowDriveText(combo->CurSel());
    TestCardPassword();
}

void CFormatDlg::ShowDriveText(int index)
{
    const ComboBox* combo = DriveCombo();
    if (!combo || index < 0 || index >= combo->Count())
        return;
    const HWND text = GetDlgItem(kDriveText);
    SetWindowText(text, combo->ItemText(index));
    BringWindowToTop(text);
}

ComboBox* CFormatDlg::DriveCombo() const
{
    return Control::Get<ComboBox>(GetDlgItem(kDriveCombo));
}

std::u16string CFormatDlg::DriveComboText() const
{
    const ComboBox* combo = DriveCombo();
    return combo && combo->CurSel() >= 0 ? combo->ItemText(combo->CurSel()) : u"";
}
