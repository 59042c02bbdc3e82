/*
 * Puts an About entry in the window's system menu, opens the dialog when that entry is picked, and
 * shows or hides the splash picture. OnSysCommand compares the masked id with kAboutCommand, so
 * that constant must have its low four bits clear or the entry would never match.
 */
#include "main/WZPLAYDlg.h"

#include "dialogs/AboutDialog.h"
#include "dialogs/DialogStringIds.h"
#include "app/ViewerApp.h"

#include "platform/ui/Menu.h"
#include "platform/ui/Resources.h"

using namespace platform;

namespace {

constexpr int kSplashPicture = 205;
constexpr uint32_t kSplashSeeThrough = 0x808080;
// The low four bits of a system command are the system's own.
constexpr WPARAM kSystemCommandMask = 0xFFF0;

}  // namespace

void CWZPLAYDlg::AddAboutToSystemMenu()
{
    const HMENU menu = GetSystemMenu(Handle(), false);
    const std::u16string text = m_app.LoadLangString(dialogstrings::kAboutTitle);
    // Tested before the separator goes in, so a missing text does not leave a lone line in the
    // menu.
    if (!menu || text.empty())
        return;
    AppendMenu(menu, MF_SEPARATOR, 0, u"");
    AppendMenu(menu, MF_STRING, kAboutCommand, text);
}

bool CWZPLAYDlg::OnSysCommand(WPARAM id)
{
    if ((id & kSystemCommandMask) != kAboutCommand)
        return false;
    AboutDialog about(m_app);
    about.DoModal(Handle());
    return true;
}

void CWZPLAYDlg::ShowSplash(bool show)
{
    m_bSplashShown = show;
    if (!show) {
        m_splash.Hide();
        return;
    }
    const std::shared_ptr<Bitmap> picture = LoadBitmapResource(kSplashPicture);
    // A picture that cannot be loaded clears the bitmap, and the splash is still shown.
    m_splash.SetBitmap(picture ? MakeBitmapHandle(picture) : nullptr);
    m_splash.SetTransparentColor(kSplashSeeThrough);
    m_splash.Show();
}
