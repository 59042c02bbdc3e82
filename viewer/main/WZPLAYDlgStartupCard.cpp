/*
 * Opens a card at program start without showing the source dialog, and renews the group list's
 * texts. The scan takes the usable drives in turn and opens the first whose password check passes;
 * a refused drive is reported with its reason and the scan goes on. OpenCardSource then follows
 * the same close, initialise, load and read sequence as an opening from the dialog, but keeps
 * quiet about results it has no specific message for.
 */
#include "main/WZPLAYDlg.h"
#include "main/MainStringIds.h"

#include "main/GroupListMessages.h"
#include "dialogs/PasswordChecks.h"
#include "dialogs/SourceDialog.h"
#include "app/StartFileMessages.h"
#include "main/StartupCardReason.h"
#include "app/ViewerApp.h"

#include "controls/GridCtrl/GridCtrl.h"

#include "platform/core/DriveTable.h"
#include "platform/core/Text.h"
#include "platform/ui/Paint.h"

#include <algorithm>
#include <array>
#include <optional>

using namespace platform;

namespace {

constexpr char16_t kCardSourcePrefix[] = u"car2://";
constexpr char16_t kDevicePrefix[] = u"\\\\.\\";
constexpr int kSelectAllCaptionX = 2;
constexpr int kSelectAllCaptionY = -2;
constexpr std::array<uint32_t, 5> kGroupListHeadings = {MainString::kColumnId, MainString::kColumnResolution,
                                                        MainString::kColumnStartTime, MainString::kColumnLength,
                                                        MainString::kColumnSize};

}  // namespace

// The dialog object is used for its drive list and is not shown.
void CWZPLAYDlg::OpenStartupCard()
{
    SourceDialog scan(m_app, m_lib, m_source.Choice(), &m_source.Choice().m_srcChosen);
    scan.RefreshDrives();
    SetGridDate();
    for (const STRUCT_SOURCE& drive : scan.UsableDrives()) {
        m_source.SetPasswordOk(CheckCardPassword(m_app, PasswordCheck::Valid, m_lib, m_source.FirstController(),
                                                 drive.path, m_source.Password()));
        if (!m_source.PasswordOk()) {
            ReportUnusableStartupCard(drive.path);
            continue;
        }
        m_source.ChooseCardDrive(drive.path);
        const DeviceNumber number = GetDeviceNumber(drive.path[0]);
        // A volume whose device number cannot be read ends the start-up opening; later drives are
        // not tried.
        if (number.state != VolumeOpen::Opened)
            return;
        size_t slot = 0;
        m_source.Slots().AddSourceObject(&slot, kCardSourcePrefix + ToUtf16(std::to_string(number.device)));
        m_source.SetDevice(std::u16string(kDevicePrefix) + drive.path[0] + u':');
        OpenCardSource();
        return;
    }
}

void CWZPLAYDlg::ReportUnusableStartupCard(const std::u16string& root)
{
    // The layout is checked before the password, so the opening names the damage and never
    // opens a card that wants a password; the password check names a card too small or one the
    // user may not open.
    const int32_t check = AskCardPassword(m_lib, m_source.FirstController(), root, m_source.Password());
    const int32_t opened = m_lib.WZ_DiskSystem_Init_IF(root.c_str(), u"");
    // The card was opened just to learn the result, so it is released at once.
    if (opened == kCardOpened)
        m_lib.WZ_DiskSystem_Release_IF();
    const uint32_t reason = StartupCardReason(check, opened);
    const char16_t letter = root.empty() ? u' ' : root[0];
    // The drive table takes a plain char, so a letter outside ASCII is treated as an unknown
    // drive. Without a reason or a known drive nothing is reported.
    const std::optional<DriveInfo> drive =
        letter < 0x80 ? DriveTable::Instance().ByLetter(static_cast<char>(letter)) : std::nullopt;
    if (reason == 0 || !drive)
        return;
    ReportUnusableCardImage(m_app, drive->devicePath, NameDrive(m_app.LoadLangString(reason), letter));
}

void CWZPLAYDlg::OpenCardSource()
{
    // Whatever was open closes as every opening closes it; the card then opens with the empty
    // password, the one the start-up scan tried it with.
    CloseSource();
    m_pMapWrap->SetReady();
    EnableWindow(GetDlgItem(kToolBoxButton), true);
    m_lib.WZ_Media_SetMediaSourceMode_IF(m_source.Media(), SourceState::kCardSourceMode);
    if (m_source.Drivers().empty()) {
        RunDiskChanged();
        return;
    }
    const int32_t result = m_lib.WZ_DiskSystem_Init_IF(m_source.Drive().c_str(), m_source.Password().c_str());
    if (result != kCardOpened) {
        m_source.ClearLoadText();
        ShowCardOpenFailure(result, false);
        RunDiskChanged();
        return;
    }
    m_lib.WZ_Media_CloseFile_IF(m_source.Media());
    m_source.SetFileCount(m_lib.WZ_Media_LoadFileList_IF(m_source.Media(), nullptr));
    // Written before the count is looked at, so that an empty card gets it too.
    // LoadRecordsOnWaitDialog(false) does not write it again.
    WriteCardTimeZone(m_source.Drive());
    if (m_source.FileCount() == 0) {
        RunDiskChanged();
        return;
    }
    LoadRecordsOnWaitDialog(false);
}

void CWZPLAYDlg::ReloadGroupListTexts()
{
    const HWND list = GetDlgItem(kGroupList);
    for (size_t column = 0; column < kGroupListHeadings.size(); ++column)
        grouplist::SetColumnHeading(list, static_cast<int>(column), m_app.LoadLangString(kGroupListHeadings[column]));
    m_selectAll.UpdateCaption(Handle(), m_app.LoadLangString(MainString::kSelectAllText), kSelectAllCaptionX,
                              kSelectAllCaptionY, m_viewState.ViewMode());
    // With no open player or no accepted password there are no records to read again, and the new
    // headings and caption are enough.
    if (!m_lib.WZ_Media_IsOpen_IF(m_source.Media()) || !m_source.PasswordOk())
        return;
    // While the last record is -1, SelectGridFile refuses to switch, so emptying and refilling the
    // list cannot start another recording.
    m_lists.SetLastRecord(-1);
    grouplist::DeleteAll(list);
    SetFocus(list);
    // SelectFirstRecording is left out on purpose of keeping speed and pause state: the same
    // records are read again, and the texts built from them come out new.
    RunRecordLoad();
}
