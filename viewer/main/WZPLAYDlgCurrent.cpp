#include "main/WZPLAYDlg.h"

#include "controls/GridCtrl/GridCtrl.h"

#include "platform/gfx/GdiHandles.h"
#include "platform/ui/MessageQueue.h"

// The current recording and the grid rows as the play state reads them.

int CWZPLAYDlg::GridRows() const
{
    const CGridCtrl* grid = Grid();
    return grid ? grid->GetRowCount() : 0;
}

CVxSkinButton* CWZPLAYDlg::PlayButton()
{
    constexpr size_t kPlayIndex = 2;
    static_assert(kSkinButtonIds[kPlayIndex] == kPlayButton, "the play button's place among the skin buttons");
    return m_skinButtons[kPlayIndex];
}

// The window's 10.5-point font (the window's own font once the fonts are made).
std::shared_ptr<platform::Font> CWZPLAYDlg::TimeStripFont() const
{
    const auto handle = platform::SendMessage(Handle(), platform::WM_GETFONT, 0, 0);
    return platform::FontFromHandle(reinterpret_cast<platform::HFONT>(handle));
}
