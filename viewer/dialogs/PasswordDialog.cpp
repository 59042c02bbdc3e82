#include "PasswordDialog.h"

#include "ViewerApp.h"

#include "platform/ui/DialogItems.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/MessageBox.h"

using namespace platform;

namespace {

constexpr uint32_t kCaptionText = 249;

}  // namespace

PasswordDialog::PasswordDialog(const ViewerApp& app) : Dialog(kTemplateId), m_app(app) {}

bool PasswordDialog::OnInitDialog()
{
    if (m_app.m_pMainDlg) {
        const LRESULT font = SendMessage(m_app.m_pMainDlg, WM_GETFONT, 0, 0);
        if (font) {
            SendMessage(Handle(), WM_SETFONT, static_cast<WPARAM>(font), 0);
            SendDlgItemMessage(Handle(), kPasswordEdit, WM_SETFONT, static_cast<WPARAM>(font), 0);
        }
    }
    SetWindowText(Handle(), m_app.LoadLangString(kCaptionText));
    return true;
}

void PasswordDialog::OnOK()
{
    m_password = GetDlgItemText(Handle(), kPasswordEdit);
    EndDialog(IDOK);
}
