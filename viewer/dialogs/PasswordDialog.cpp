/*
 * Prompts for a card password in a dialog that takes over the main window's font and paints a
 * padlock beside its text. OnOK copies the typed text into the object, so Password() can still
 * give it after DoModal has returned.
 */
#include "dialogs/PasswordDialog.h"

#include "dialogs/DialogStringIds.h"
#include "app/ViewerApp.h"

#include "platform/gfx/IconDraw.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/IconLoad.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Paint.h"
#include "platform/ui/WindowFont.h"

using namespace platform;

PasswordDialog::PasswordDialog(const ViewerApp& app) : Dialog(kTemplateId), m_app(app) {}

bool PasswordDialog::OnInitDialog()
{
    if (m_app.m_pMainDlg) {
        // Without a main window, or when it has no font, the prompt keeps its own.
        if (const HFONT font = GetWindowFont(m_app.m_pMainDlg)) {
            SetWindowFont(Handle(), font, false);
            SetWindowFont(GetDlgItem(kPasswordEdit), font, false);
        }
    }
    SetWindowText(Handle(), m_app.LoadLangString(dialogstrings::kPasswordCaption));
    m_hIcon = LoadIcon(kPadlockIcon);
    return true;
}

LRESULT PasswordDialog::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PaintIcon();
        return 0;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

// Without its picture the prompt paints nothing of its own.
void PasswordDialog::PaintIcon()
{
    // Made even when there is no icon, because WindowProc answers WM_PAINT itself and does not
    // pass it to the base class.
    PaintDC dc(Handle());
    if (m_hIcon)
        DrawIcon(dc.Dc(), kIconLeft, kIconTop, m_hIcon);
}

void PasswordDialog::OnOK()
{
    // Read before EndDialog, while the edit control is still there.
    m_password = GetDlgItemText(Handle(), kPasswordEdit);
    EndDialog(IDOK);
}
