/*
 * Enables and disables the window's controls for the phase of work it is in. A table gives each
 * group of controls one switch per state; setting a state walks the table from top to bottom and
 * applies the switches that are not Keep. Dialog controls and tool buttons are reached by id,
 * while the views beside the video are switched together.
 */
#include "main/WZPLAYDlg.h"

#include "controls/BitmapSlider/BitmapSlider.h"
#include "controls/ColorCStatic/ColorCStatic.h"
#include "controls/GridCtrl/GridCtrl.h"
#include "gsensor/InfoView.h"

#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

#include <array>
#include <vector>

// Which controls the window offers in each phase of work.

namespace {

// RDW_UPDATENOW paints before the call returns, without waiting for the next paint message.
constexpr uint32_t kRedrawNow = platform::RDW_INVALIDATE | platform::RDW_ERASE | platform::RDW_UPDATENOW;

enum class Switch { Keep, On, Off };
constexpr Switch K = Switch::Keep;
constexpr Switch N = Switch::On;
constexpr Switch F = Switch::Off;

// The states, in the order of a line's columns.
constexpr std::array<int, 5> kStates{CWZPLAYDlg::kUiStart, CWZPLAYDlg::kUiNoSource, CWZPLAYDlg::kUiCardOpen,
                                     CWZPLAYDlg::kUiJobRunning, CWZPLAYDlg::kUiOpening};

enum class Owner { Dialog, ToolButton, Views };

// One line of the state table: some controls and what each state does with them.
struct UiStateLine {
    Owner owner;
    std::vector<int> ids;
    std::array<Switch, kStates.size()> switches;
};

using Id = CWZPLAYDlg::ControlId;

// Keep makes the result depend on the state before: entering kUiOpening leaves the save button on
// after kUiCardOpen but off after kUiNoSource. The kUiJobRunning column switches every line off.
const std::vector<UiStateLine>& StateTable()
{
    static const std::vector<UiStateLine> table{
        {Owner::Dialog, {Id::kOpenButton}, {N, K, K, F, N}},
        {Owner::Dialog,
         {Id::kPlayButton, Id::kStopButton, Id::kSnapshotButton, Id::kRewindButton, Id::kFastButton, Id::kLastButton,
          Id::kNextButton, Id::kSlowButton, Id::kFrameBackButton},
         {F, F, N, F, N}},
        {Owner::Dialog, {Id::kSaveButton}, {F, F, N, F, K}},
        {Owner::ToolButton, {1112, 1113, 1121}, {F, F, N, F, K}},
        {Owner::ToolButton, {1124, 1125, 1126}, {F, F, N, F, N}},
        {Owner::ToolButton, {1127}, {F, F, K, F, K}},
        {Owner::Dialog, {Id::kToolBoxButton, Id::kGroupList, Id::kGrid}, {K, K, K, F, K}},
        {Owner::Views, {}, {K, K, N, F, K}},
    };
    return table;
}

// A state with no column yields Keep for every line, so setting it records the state and changes
// no control.
Switch SwitchOf(const UiStateLine& line, int state)
{
    for (size_t column = 0; column < kStates.size(); ++column)
        if (kStates[column] == state)
            return line.switches[column];
    return Switch::Keep;
}

}  // namespace

void CWZPLAYDlg::SetUiState(int state, int)
{
    m_nUiState = state;
    for (const UiStateLine& line : StateTable()) {
        const Switch change = SwitchOf(line, state);
        if (change == Switch::Keep)
            continue;
        const bool enable = change == Switch::On;
        if (line.owner == Owner::Views)
            EnableViews(enable);
        for (const int id : line.ids)
            platform::EnableWindow(line.owner == Owner::ToolButton ? ToolButtonWindow(id) : GetDlgItem(id), enable);
    }
}

platform::HWND CWZPLAYDlg::ToolButtonWindow(int id) const
{
    // Checked before the subtraction below, since a smaller id would turn into a huge unsigned
    // index.
    if (id < kFirstToolButton || id > kLastToolButton)
        return nullptr;
    const CVxSkinButton* tool = m_toolButtons[static_cast<size_t>(id - kFirstToolButton)];
    return tool ? tool->Handle() : nullptr;
}

// The graph and the map are used without a check, so both objects must exist before a state that
// switches the views; the panel and the sliders may be missing.
void CWZPLAYDlg::EnableViews(bool enable)
{
    m_pGSensorDlg->EnableWindow(enable);
    m_pMapWrap->EnableWindow(enable);
    if (CInfoView* panel = InfoView())
        panel->EnableButtons(enable);
    for (const int id : {kGrid, kVideo1})
        platform::EnableWindow(GetDlgItem(id), enable);
    for (CBitmapSlider* slider : {VolumeSlider(), PositionSlider()}) {
        if (!slider)
            continue;
        slider->Enable(enable);
        platform::RedrawWindow(slider->Handle(), nullptr, nullptr, kRedrawNow);
    }
}
