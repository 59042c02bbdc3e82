/*
 * Fills and reads the ToolBox's controls for the event thresholds, the event filters and the map
 * options. Two stores lie behind them: the map options go to the settings file, while switches and
 * thresholds live in the host as one GEventSwitches value. Handlers that change that value read
 * all of it, replace the parts their controls stand for and hand it back; after an accepted change
 * they have the host refresh the event points and redraw the graph. InitThresholdList has to run
 * before the handlers that use the threshold table, since it attaches the table to its control.
 */
#include "dialogs/toolbox/FormatDlg.h"

#include "controls/ControlStringIds.h"
#include "dialogs/DialogStringIds.h"
#include "app/SettingsFile.h"
#include "dialogs/toolbox/ThresholdTable.h"
#include "app/ViewerApp.h"

#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Control.h"
#include "platform/core/IniFile.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowFont.h"

#include <array>

// The G-sensor thresholds, the event switches of the graph and the map, and the map options.

using namespace platform;

namespace {

constexpr char16_t kMapSection[] = u"GoogleMap";
constexpr char16_t kEnableKey[] = u"Enable";
constexpr char16_t kShowInfoKey[] = u"ShowInfo";
constexpr char16_t kOn[] = u"1";
constexpr char16_t kOff[] = u"0";

// The main window's values for a view shown and hidden.
constexpr int kShowView = 5;
constexpr int kHideView = 0;

// The crash levels from this one to the last take fixed thresholds: the automatic box and its
// texts do not apply to them.
constexpr int kFirstFixedLevel = 5;
constexpr int kLastFixedLevel = 8;

constexpr std::array<uint32_t, 3> kColumnTexts{kTextSelectColumn, kTextKindColumn, kTextThresholdColumn};
constexpr std::array<uint32_t, threshold_table::kRowCount> kRowTexts{
    kTextSteering, kTextAcceleration, kTextBrake, kTextUpforce, kTextDownforce, kTextUserLockPoint};

bool Checked(HWND dialog, int id)
{
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void Check(HWND dialog, int id, bool on)
{
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// Shows the wait cursor while it lives.
class WaitCursor {
public:
    WaitCursor() : m_previous(SetCursor(LoadCursor(IDC_WAIT))) {}
    ~WaitCursor() { SetCursor(m_previous); }
    // A copy would put the previous cursor back twice, the first time while the wait still goes
    // on.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    HCURSOR m_previous;
};

}  // namespace

// A missing Enable key reads as 1 and a missing ShowInfo key as 0, so without a settings file the
// map is on and its GPS info off. Only the exact text 1 ticks a box.
void CFormatDlg::LoadMapOptions()
{
    const std::u16string& file = m_app.m_settingsPath;
    Check(Handle(), kMapDefaultVisible, GetPrivateProfileString(kMapSection, kEnableKey, kOn, file) == kOn);
    Check(Handle(), kMapShowGpsInfo, GetPrivateProfileString(kMapSection, kShowInfoKey, kOff, file) == kOn);
}

bool CFormatDlg::SaveMapEnableOption()
{
    const bool visible = Checked(Handle(), kMapDefaultVisible);
    WritePrivateProfileString(kMapSection, kEnableKey, visible ? kOn : kOff, m_app.m_settingsPath);
    HideSettingsFile(m_app.m_settingsPath);
    return true;
}

void CFormatDlg::InitThresholdList()
{
    if (!m_btnList.SubclassDlgItem(kButtonList, Handle()))
        return;
    m_btnList.SetStrings([&app = m_app](uint32_t id) { return app.LoadLangString(id); });
    const HWND list = m_btnList.Handle();
    SetWindowFont(list, m_host.Font(), false);
    // From here on the list is a child of the tab, not of the dialog, so later code reaches it
    // through m_btnList.
    SetParent(list, GetDlgItem(kSettingTab));
    std::vector<std::u16string> columns;
    for (uint32_t id : kColumnTexts)
        columns.push_back(m_app.LoadLangString(id));
    std::vector<std::u16string> rows;
    for (uint32_t id : kRowTexts)
        rows.push_back(m_app.LoadLangString(id));
    // The first callback is true for the lock point row alone, the one row given no threshold
    // below. The second does nothing: OnApplyThresholds reads the rows when the values are wanted.
    m_btnList.InitList(
        columns, rows, [](int32_t row) { return static_cast<size_t>(row) == threshold_table::kLockPointRow; },
        [](int32_t, std::u16string) {}, m_host.Font());
    const GEventSwitches switches = m_host.EventSwitches();
    for (size_t row = 0; row < threshold_table::kRowCount; ++row) {
        const int index = static_cast<int>(row);
        m_btnList.SetRowCheck(index, KindSwitch(switches.kinds, row) ? BST_CHECKED : BST_UNCHECKED);
        if (row != threshold_table::kLockPointRow)
            m_btnList.SetRowValue(index, threshold_table::FormatValue(switches.thresholds[row]));
    }
}

// Three axis boxes stand for five kinds, so X and Z are ticked when either of their two kinds is
// on: braking alone is enough for X.
void CFormatDlg::CheckEventSwitches()
{
    const GEventSwitches switches = m_host.EventSwitches();
    const GEventKinds& kinds = switches.kinds;
    Check(Handle(), kAxisCheckX, kinds.acceleration || kinds.braking);
    Check(Handle(), kAxisCheckY, kinds.steering);
    Check(Handle(), kAxisCheckZ, kinds.zPositive || kinds.zNegative);
    Check(Handle(), kDriveAssistCheck, switches.display.driveAssist);
    Check(Handle(), kParkingCheck, switches.display.parking);
    Check(Handle(), kEmergencyCheck, switches.display.emergency);
    Check(Handle(), kSpeedOverCheck, switches.display.speedOver);
}

// The axis boxes change nothing; the four event boxes decide what the graph and the map show.
void CFormatDlg::OnEventFilterChanged(int)
{
    // Taken before the refresh, so that the views can be put back to this same position at the
    // end.
    const int position = m_host.PlayPosition();
    // Starting from the host's value carries the kinds and thresholds over; only the four display
    // flags are replaced.
    GEventSwitches switches = m_host.EventSwitches();
    switches.display.driveAssist = Checked(Handle(), kDriveAssistCheck);
    switches.display.parking = Checked(Handle(), kParkingCheck);
    switches.display.emergency = Checked(Handle(), kEmergencyCheck);
    switches.display.speedOver = Checked(Handle(), kSpeedOverCheck);
    m_host.SetEventSwitches(switches);
    m_host.InvalidateGraph();
    m_host.RefreshEventPoints(false, true, true, false);
    m_host.SyncViewsToPosition(position);
}

void CFormatDlg::OnShowMapWindow()
{
    if (!SaveMapEnableOption())
        return;
    // The map is shown whether or not the box is ticked; the box only decides what the Enable key
    // stores.
    m_host.ShowMapView(kShowView);
    OnOK();
}

void CFormatDlg::OnDefaultVisible()
{
    SaveMapEnableOption();
}

void CFormatDlg::OnShowGpsInfo()
{
    const bool shown = Checked(Handle(), kMapShowGpsInfo);
    WritePrivateProfileString(kMapSection, kShowInfoKey, shown ? kOn : kOff, m_app.m_settingsPath);
    HideSettingsFile(m_app.m_settingsPath);
    // The file holds 1 or 0, but the host takes the view values 5 or 0, and the call lets the map
    // follow without reading the file again.
    m_host.SetMapShowInfo(shown ? kShowView : kHideView);
}

void CFormatDlg::OnMapSelect()
{
    // Nothing chosen is no map to switch to.
    const ComboBox* combo = Control::Get<ComboBox>(GetDlgItem(kMapSelectCombo));
    if (combo && combo->CurSel() >= 0)
        m_host.SetMapSelect(combo->CurSel());
}

// Takes the table's rows in order; a refused value shows the stored threshold again in its row
// and stops there.
void CFormatDlg::OnApplyThresholds()
{
    std::array<threshold_table::RowInput, threshold_table::kRowCount> rows;
    for (size_t row = 0; row < rows.size(); ++row) {
        const int index = static_cast<int>(row);
        rows[row] = {m_btnList.GetRowCheck(index) == BST_CHECKED, m_btnList.GetRowValue(index)};
    }
    // Kept unchanged beside the result, because a refused row gets its old threshold text from
    // here.
    const GEventSwitches stored = m_host.EventSwitches();
    threshold_table::ApplyResult result = threshold_table::Apply(stored, rows);
    if (result.refusedRow) {
        const size_t row = *result.refusedRow;
        // The host still takes the switches Apply returned, but this path ends without refreshing
        // the event points or reading the drive assist box.
        m_host.SetEventSwitches(result.switches);
        m_btnList.SetRowValue(static_cast<int>(row), threshold_table::FormatValue(stored.thresholds[row]));
        MessageBox(Handle(), m_app.LoadLangString(kTextInvalidInput), ViewerApp::kCaption, MB_OK | MB_ICONERROR);
        return;
    }
    // The box is no row of the table, so its state has to be added to Apply's result before the
    // host gets it.
    result.switches.display.driveAssist = Checked(Handle(), kShowDriveAssistPoint);
    m_host.SetEventSwitches(result.switches);
    {
        // The block limits the wait cursor to the refresh; the previous one is back before the
        // graph is redrawn.
        const WaitCursor wait;
        m_host.RefreshEventPoints(false, true, true, true);
    }
    m_host.InvalidateGraph();
}

void CFormatDlg::OnAutoThreshold()
{
    const bool automatic = Checked(Handle(), kAutoThresholdButton);
    for (int id : {kCrashLevelText1, kCrashLevelText2})
        EnableWindow(GetDlgItem(id), !automatic);
    m_btnList.EnableRowEdits(!automatic);
}

// Level 4 leaves the controls enabled, 5 to 8 disable them. A missing combo box counts as -1, the
// same as no selection, and so as not fixed.
void CFormatDlg::OnCrashLevelSelChange()
{
    const ComboBox* combo = Control::Get<ComboBox>(GetDlgItem(kCrashLevelCombo));
    const int level = combo ? combo->CurSel() : -1;
    const bool fixed = level >= kFirstFixedLevel && level <= kLastFixedLevel;
    for (int id : {kCrashLevelText1, kCrashLevelText2, kAutoThresholdButton})
        EnableWindow(GetDlgItem(id), !fixed);
}

void CFormatDlg::ApplyThresholdTexts()
{
    m_btnList.ReloadTexts();
}
