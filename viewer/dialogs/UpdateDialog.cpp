/*
 * Shows a notice whose links open through the shell, and remembers whether it was declined.
 * SetText must come before the window is made, because initialisation copies the text into the
 * link control and decides on the centred layout there. The white brush made at the same time
 * switches on the white painting: both the link's background and the dialog's upper part depend on
 * it. The way the dialog ends sets the declined flag, which the caller reads afterwards.
 */
#include "dialogs/UpdateDialog.h"

#include "app/ViewerApp.h"

#include "platform/controls/LinkLabel.h"
#include "platform/controls/NotifyRecords.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/StockIcons.h"
#include "platform/ui/IconLoad.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ShellOpen.h"
#include "platform/ui/WindowFont.h"

using namespace platform;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kCentredWidth = 640;
constexpr int kCentredHeight = 320;
// The link's margins in the centred layout, and the close button's distance from the corner.
constexpr int kLinkMargin = 15;
constexpr int kLinkBottomMargin = 70;
constexpr int kCloseRightInset = 20;
constexpr int kCloseBottomInset = 10;
// The band at the bottom that keeps the dialog's colour under the button.
constexpr int kButtonBand = 50;
// The desktop has no shell library to take the notice's icon from: the system's information
// picture stands in for it.
constexpr int kNoticeIcon = IDI_INFORMATION;

}  // namespace

UpdateDialog::UpdateDialog(const ViewerApp& app) : Dialog(kTemplateId), m_app(app) {}

void UpdateDialog::SetText(const char16_t* text, int centre)
{
    // A null text is kept as an empty one.
    m_strText = text ? text : u"";
    m_bCentre = centre;
}

bool UpdateDialog::OnInitDialog()
{
    const HWND link = GetDlgItem(kLink);
    // Without a main window, or when it has no font of its own, the template's font stays.
    if (m_app.m_pMainDlg) {
        if (const HFONT font = GetWindowFont(m_app.m_pMainDlg)) {
            SetWindowFont(Handle(), font, false);
            SetWindowFont(link, font, false);
        }
    }
    SetWindowText(link, m_strText);
    // Until this brush exists, the two colour handlers leave painting to the base dialog.
    m_hbrWhite = SolidBrushHandle(kWhite);
    if (m_bCentre)
        LayOutCentred();
    return true;
}

void UpdateDialog::LayOutCentred()
{
    const HICON icon = LoadIcon(kNoticeIcon);
    SendMessage(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    Rect desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    // On a 1920 by 1080 desktop the notice's corner lands at (1920 - 640) / 2 = 640 and (1080 -
    // 320) / 2 = 380.
    MoveWindow(Handle(), desktop.left + (desktop.Width() - kCentredWidth) / 2,
               desktop.top + (desktop.Height() - kCentredHeight) / 2, kCentredWidth, kCentredHeight, true);
    Rect client;
    // The client area is read after the move, because the link and the button are placed from the
    // new size.
    GetClientRect(Handle(), &client);
    MoveWindow(GetDlgItem(kLink), kLinkMargin, kLinkMargin, client.Width() - 2 * kLinkMargin,
               client.Height() - kLinkMargin - kLinkBottomMargin, true);
    const HWND close = GetDlgItem(kClose);
    Rect button;
    // These are screen coordinates, so only the button's width and height are used from them.
    GetWindowRect(close, &button);
    MoveWindow(close, client.Width() - kCloseRightInset - button.Width(),
               client.Height() - kCloseBottomInset - button.Height(), button.Width(), button.Height(), true);
}

void UpdateDialog::OnOK()
{
    EndDialog(IDOK);
}

void UpdateDialog::OnCancel()
{
    // The close button's id, 2, is that of IDCANCEL, so using it counts as declining too.
    m_bDeclined = 1;
    EndDialog(IDCANCEL);
}

LRESULT UpdateDialog::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NOTIFY: {
        const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
        if (static_cast<int>(header.idFrom) == kLink && header.code == NM_CLICK)
            return OnLinkClick(header);
        break;
    }
    case WM_CTLCOLORSTATIC:
        // The link is drawn without a background of its own over the returned white brush; other
        // static controls keep the base dialog's colours.
        if (reinterpret_cast<HWND>(lParam) == GetDlgItem(kLink) && m_hbrWhite) {
            auto& dc = *reinterpret_cast<DeviceContext*>(wParam);
            dc.SetBkMode(TRANSPARENT);
            dc.SetBkColor(kWhite);
            return reinterpret_cast<LRESULT>(m_hbrWhite);
        }
        break;
    case WM_ERASEBKGND: return OnEraseBkgnd(*reinterpret_cast<DeviceContext*>(wParam));
    default: break;
    }
    return Dialog::WindowProc(message, wParam, lParam);
}

LRESULT UpdateDialog::OnLinkClick(const NMHDR& header)
{
    // The cast holds only for a link's click notification, whose record begins with the plain
    // header; WindowProc has checked the control and the code.
    const auto& link = reinterpret_cast<const NMLINK&>(header);
    ShellExecute(Handle(), u"open", link.item.szUrl);
    return 0;
}

LRESULT UpdateDialog::OnEraseBkgnd(DeviceContext& dc)
{
    // The base dialog paints the whole area first and white then covers all but the lowest 50
    // units. In a client area 300 high, white ends at 250.
    Dialog::WindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
    if (m_hbrWhite) {
        Rect client;
        GetClientRect(Handle(), &client);
        client.bottom -= kButtonBand;
        dc.FillRect(client, *m_hbrWhite);
    }
    return 0;
}
