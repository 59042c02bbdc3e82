#include "main/WZPLAYDlg.h"

#include "controls/ColorCStatic/ColorCStatic.h"

#include "platform/controls/ToolTip.h"
#include "platform/ui/MessageQueue.h"

using namespace platform;

bool CWZPLAYDlg::PreTranslateMessage(MSG& msg)
{
    if (m_hToolTip)
        SendMessage(m_hToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE && m_viewState.FullScreen()) {
        // Escape brings the video back into the window, as a double click on it does.
        if (CColorCStatic* video = Video1())
            video->OnLButtonDblClk(0, {0, 0});
        return true;
    }
    // Enter never presses a default button: the main window only ends by Escape or closing.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN)
        return true;
    return CVxSkinDialog::PreTranslateMessage(msg);
}
