/*
 * Gives the buttons their tips through one tooltip window, which finds a tool by the dialog's
 * handle and the button's handle. CreateToolTips makes that window and fills it from the table,
 * and UpdateUiTexts runs over the same table again for a new language. Both go through
 * SetToolTipText, which adds a tool or changes its text, so it can be called repeatedly for the
 * same button. Until the tooltip window exists, setting a text does nothing.
 */
#include "main/WZPLAYDlg.h"
#include "main/MainStringIds.h"

#include "app/ViewerApp.h"

#include "platform/controls/ToolTip.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"

using namespace platform;

// The tips of the window's buttons, in the UI language; reloaded after a language change.

namespace {

enum class TipReload { OnLanguageChange, Never };

struct ToolTipText {
    int controlId;
    uint32_t stringId;
    // Never keeps UpdateUiTexts from overwriting the tip; CreateToolTips still sets it once.
    TipReload reload;
};

using namespace MainString;
constexpr TipReload kReload = TipReload::OnLanguageChange;

// Every button's tip; the slow button keeps the tip it was given first. The map and graph tips
// name what the button does next: show the view, since neither view is shown yet.
constexpr ToolTipText kToolTipTexts[] = {
    {CWZPLAYDlg::kPlayButton, kTipPause, kReload},
    {CWZPLAYDlg::kStopButton, kTipStop, kReload},
    {CWZPLAYDlg::kOpenButton, kTipOpen, kReload},
    {CWZPLAYDlg::kSnapshotButton, kTipSnapshot, kReload},
    {CWZPLAYDlg::kSaveButton, kTipSave, kReload},
    {CWZPLAYDlg::kFastButton, kTipFast, kReload},
    {CWZPLAYDlg::kRewindButton, kTipRewind, kReload},
    {CWZPLAYDlg::kSlowButton, kFrameForward, TipReload::Never},
    {CWZPLAYDlg::kLastButton, kTipLast, kReload},
    {CWZPLAYDlg::kNextButton, kTipNext, kReload},
    {CWZPLAYDlg::kToolBoxButton, kTipToolBox, kReload},
    {CWZPLAYDlg::kToolDelete, kTipDelete, kReload},
    {CWZPLAYDlg::kToolUnlock, kTipUnlock, kReload},
    {CWZPLAYDlg::kFrameBackButton, kTipRepeat, kReload},
    {CWZPLAYDlg::kToolCsv, kTipCsv, kReload},
    {CWZPLAYDlg::kToolKml, kTipKml, kReload},
    {CWZPLAYDlg::kToolRotation, kTipRotation, kReload},
    {CWZPLAYDlg::kToolRepair, kTipRepair, kReload},
    {CWZPLAYDlg::kToolViewSize0, kTipLargeView, kReload},
    {CWZPLAYDlg::kToolViewSize1, kTipLargeView, kReload},
    {CWZPLAYDlg::kToolViewSize2, kTipSmallView, kReload},
    {CWZPLAYDlg::kToolMap, kTipMapOn, kReload},
    {CWZPLAYDlg::kToolGSensor, kTipGSensorOn, kReload},
};

}  // namespace

void CWZPLAYDlg::SetToolTipText(int controlId, uint32_t stringId)
{
    const HWND control = GetDlgItem(controlId);
    // A button the dialog doesn't have is skipped quietly, so the table may list more than is
    // there.
    if (!control || !m_hToolTip)
        return;
    std::u16string text = m_app.LoadLangString(stringId);
    TOOLINFO tool;
    // TTF_IDISHWND makes uId a window handle rather than a number, and TTF_SUBCLASS lets the
    // tooltip see the button's mouse messages without the dialog relaying them.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<uintptr_t>(control);
    tool.lpszText = text.data();
    const bool known = SendMessage(m_hToolTip, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&tool)) != 0;
    // The query works on the same struct and may change it, so the text pointer is set again
    // before the struct is sent on.
    tool.lpszText = text.data();
    SendMessage(m_hToolTip, known ? TTM_UPDATETIPTEXT : TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
}

// Gives an empty string if there is no tooltip window or no tool for the control.
std::u16string CWZPLAYDlg::ToolTipTextOf(int controlId) const
{
    const ToolTip* tip = Control::Get<ToolTip>(m_hToolTip);
    const ToolTip::Tool* tool =
        tip ? tip->FindTool(Handle(), reinterpret_cast<uintptr_t>(GetDlgItem(controlId))) : nullptr;
    return tool ? tool->text : std::u16string();
}

void CWZPLAYDlg::CreateToolTips()
{
    WindowCreate create;
    create.className = kToolTipClass;
    create.style = WS_POPUP;
    create.parent = Handle();
    m_hToolTip = CreateWindowEx(create);
    if (!m_hToolTip)
        return;
    for (const ToolTipText& entry : kToolTipTexts)
        SetToolTipText(entry.controlId, entry.stringId);
    SendMessage(m_hToolTip, TTM_ACTIVATE, 1, 0);
}

// The loop first resets the map and graph tips to their "on" texts, so the two calls that follow
// it must come last to match the current state.
void CWZPLAYDlg::UpdateUiTexts()
{
    for (const ToolTipText& entry : kToolTipTexts) {
        if (entry.reload == TipReload::OnLanguageChange)
            SetToolTipText(entry.controlId, entry.stringId);
    }
    // The map's and the graph's buttons name what they do next.
    SetToolTipText(kToolMap, m_views.MapShowInfo() != 0 ? kTipMapOff : kTipMapOn);
    SetToolTipText(kToolGSensor, m_pGSensorDlg->IsOpen() ? kTipGSensorOff : kTipGSensorOn);
}
