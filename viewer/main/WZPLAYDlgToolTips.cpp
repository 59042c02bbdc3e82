#include "WZPLAYDlg.h"

#include "ViewerApp.h"

#include "platform/controls/ToolTip.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Window.h"

using namespace platform;

// The tips of the window's buttons, in the UI language; reloaded after a language change.

namespace {

struct ToolTipText {
    int controlId;
    uint32_t stringId;
};

// The slow button keeps the tip it was given first; the map and graph buttons are added by
// their state below.
constexpr ToolTipText kToolTipTexts[] = {
    {CWZPLAYDlg::kPlayButton, 107},      {CWZPLAYDlg::kStopButton, 246},     {CWZPLAYDlg::kOpenButton, 106},
    {CWZPLAYDlg::kSnapshotButton, 110},  {CWZPLAYDlg::kSaveButton, 111},     {CWZPLAYDlg::kFastButton, 112},
    {CWZPLAYDlg::kRewindButton, 113},    {CWZPLAYDlg::kLastButton, 245},     {CWZPLAYDlg::kNextButton, 244},
    {CWZPLAYDlg::kToolBoxButton, 114},   {CWZPLAYDlg::kToolDelete, 349},     {CWZPLAYDlg::kToolUnlock, 32791},
    {CWZPLAYDlg::kFrameBackButton, CWZPLAYDlg::kTipRepeat},                  {CWZPLAYDlg::kToolCsv, 258},
    {CWZPLAYDlg::kToolKml, 188},         {CWZPLAYDlg::kToolRotation, 148},   {CWZPLAYDlg::kToolRepair, 450},
    {CWZPLAYDlg::kToolViewSize0, 32796}, {CWZPLAYDlg::kToolViewSize1, 32796}, {CWZPLAYDlg::kToolViewSize2, 32794},
};
constexpr uint32_t kTipMapOn = 32793;
constexpr uint32_t kTipGraphOn = 32792;

}  // namespace

void CWZPLAYDlg::SetToolTipText(int controlId, uint32_t stringId)
{
    const HWND control = GetDlgItem(controlId);
    if (!control || !m_hToolTip)
        return;
    std::u16string text = m_app.LoadLangString(stringId);
    TOOLINFO tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<uintptr_t>(control);
    tool.lpszText = text.data();
    const bool known = SendMessage(m_hToolTip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&tool)) != 0;
    tool.lpszText = text.data();
    SendMessage(m_hToolTip, known ? TTM_UPDATETIPTEXT : TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
}

std::u16string CWZPLAYDlg::ToolTipTextOf(int controlId) const
{
    const ToolTip* tip = Control::Get<ToolTip>(m_hToolTip);
    const ToolTip::Tool* tool = tip ? tip->FindTool(Handle(), reinterpret_cast<uintptr_t>(GetDlgItem(controlId))) : nullptr;
    return tool ? tool->text : std::u16string();
}

void CWZPLAYDlg::UpdateUiTexts()
{
    for (const ToolTipText& entry : kToolTipTexts)
        SetToolTipText(entry.controlId, entry.stringId);
    SetToolTipText(kToolMap, kTipMapOn);
    SetToolTipText(kToolGSensor, kTipGraphOn);
}
