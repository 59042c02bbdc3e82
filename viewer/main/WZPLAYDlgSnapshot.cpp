#include "main/WZPLAYDlg.h"

#include "main/MainStringIds.h"
#include "main/SnapshotExif.h"
#include "main/SnapshotName.h"
#include "app/ViewerApp.h"

#include "platform/core/File.h"
#include "platform/core/RegularFile.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "platform/ui/FileChooserText.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"

#include <filesystem>

using namespace platform;
using namespace MainString;

// The Snapshot command: the player writes the frame on screen as a JPEG file of the person's
// choosing, and with a GPS fix the file gets the frame's date and position as EXIF tags.
// Playback pauses and the window takes no input while the command runs.

namespace {

constexpr char16_t kJpegFilter[] = u"Files(*.jpg)|*.jpg||";
// What the player's snapshot request is given besides the path: no notice naming, and the
// values the window always passes.
constexpr int32_t kExactPath = 0;
constexpr int32_t kSnapshotValue = 0;
constexpr uint32_t kSnapshotColour = 255;
// Where the snapshot's path goes in the message that it was not saved.
constexpr char16_t kPathPlace[] = u"%s";

// Why the player could not write the snapshot: what the name holds when that is no regular file
// (a FIFO, a device, a folder), else the reason the write left as the system's last error.
std::string SnapshotFailureReason(const std::string& path)
{
    std::error_code ignored;
    const std::filesystem::file_type type = std::filesystem::status(path, ignored).type();
    if (type != std::filesystem::file_type::not_found && type != std::filesystem::file_type::regular &&
        type != std::filesystem::file_type::none)
        return FileFailureReason(path, 0);
    return LastErrorText();
}

// "The snapshot PATH could not be saved." with the reason on a line of its own.
std::u16string SnapshotNotSavedText(ViewerApp& app, const std::u16string& path)
{
    std::u16string text = app.LoadLangString(kSnapshotNotSaved);
    const size_t at = text.find(kPathPlace);
    if (at != std::u16string::npos)
        text.replace(at, std::char_traits<char16_t>::length(kPathPlace), path);
    const std::string reason = SnapshotFailureReason(ToUtf8(path));
    if (!reason.empty())
        text += u"\n(" + ToUtf16(reason) + u")";
    return text;
}

}  // namespace

void CWZPLAYDlg::OnSnapshot()
{
    const bool pausedBefore = m_playback.Paused();
    if (!pausedBefore)
        OnPlayPause();
    EnableWindow(Handle(), false);
    const MapGroupPosition group =
        SnapshotGroupPosition(m_lists.Records(), m_lists.LastRecord(), m_lists.CurListRow(), m_lists.CurFile());
    m_pMapWrap->SetGroupPosition(group);
    std::u16string path;
    const bool taken = ChooseSnapshotPath(group, &path) && RequestSnapshot(path);
    if (!pausedBefore && m_playback.Paused())
        OnPlayPause();
    EnableWindow(Handle(), true);
    m_lib.WZ_Media_Refresh_IF(m_source.Media());
    if (taken && m_views.GpsCur().valid)
        WriteSnapshotExif(path);
}

bool CWZPLAYDlg::ChooseSnapshotPath(const MapGroupPosition& group, std::u16string* path)
{
    FileChooserRequest request;
    request.owner = Handle();
    request.save = true;
    request.overwritePrompt = false;
    request.filters = ParseFilterString(kJpegFilter);
    request.initialName = ProposedSnapshotName(m_lists.CurListRow(), group.m_nPosInGroup, m_playback.PlayPos());
    FileChooserResult chosen;
    if (!ChooseFile(request, &chosen))
        return false;
    *path = SnapshotTargetPath(chosen.path, chosen.fileName);
    return !FileExists(ToUtf8(*path)) || m_app.DoMessageBoxId(kSureToOverwrite, MB_OKCANCEL) == IDOK;
}

bool CWZPLAYDlg::RequestSnapshot(const std::u16string& path)
{
    SetLastError(kErrorNone);
    if (m_lib.WZ_Media_SnapShot_IF(m_source.Media(), kExactPath, kSnapshotValue, kSnapshotColour, path.c_str()) == 0) {
        m_app.DoMessageBoxId(kSnapshotNotTaken, MB_ICONEXCLAMATION);
        return false;
    }
    // The player writes the paused frame while it takes the request; a file it could not write
    // left the reason as the last error, and the person learns which file and why.
    if (LastError() == kErrorNone)
        return true;
    m_app.DoMessageBox(SnapshotNotSavedText(m_app, path), MB_ICONEXCLAMATION);
    return false;
}

// The frame's moment is its recording's start and the whole seconds played; the position,
// speed and heading are the current GPS sample's. A file the player did not leave as a JPEG
// keeps what it has.
void CWZPLAYDlg::WriteSnapshotExif(const std::u16string& path) const
{
    const RecordEntry* record = m_lists.CurrentRecord();
    const _GpsValEntry& sample = m_views.GpsCur();
    if (!record)
        return;
    const SnapshotExifInfo info{SnapshotTime(*record, m_playback.PlayPos()),
                                sample.latitude,
                                sample.longitude,
                                0.0,
                                sample.speed,
                                sample.direction};
    SaveSnapshotWithExif(info, path, m_gps.SpeedUnit());
}
