#include "PasswordDialog.h"

#include "DialogStringIds.h"
#include "ViewerApp.h"

#include "platform/ui/DialogItems.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowFont.h"

using namespace platform;

PasswordDialog::PasswordDialog(const ViewerApp& app) : Dialog(kTemplateId), m_app(app) {}

bool PasswordDialog::OnInitDialog()
{
    if (m_app.m_pMainDlg) {
        if (const HFONT font = GetWindowFont(m_app.m_pMainDlg)) {
            SetWindowFont(Handle(), font, false);
            SetWindowFont(GetDlgItem(kPasswordEdit), font, false);
        }
    }
    SetWindowText(Handle(), m_app.LoadLangString(dialogstrings::kPasswordCaption));
    return true;
}

void PasswordDialog::OnOK()
{
    m_password = GetDlgItemText(Handle(), kPasswordEdit);
    EndDialog(IDOK);
}
