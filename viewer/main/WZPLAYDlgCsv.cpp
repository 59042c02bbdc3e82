/*
 * Exports the recording list: it pauses playback, asks for a folder, writes the file and reports a
 * failure. An empty list is refused before playback is touched.
 */
#include "main/WZPLAYDlg.h"

#include "main/CsvFolderChoice.h"
#include "main/MainStringIds.h"
#include "main/RecordingCsv.h"
#include "app/ViewerApp.h"

#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"

#include <ctime>

using namespace MainString;

namespace {

constexpr char16_t kPathPlace[] = u"%s";

}  // namespace

// The recording list written as a CSV file into a folder the person chooses.
void CWZPLAYDlg::ExportRecordingListCsv()
{
    if (m_lists.Records().Count() == 0) {
        m_app.DoMessageBoxId(kNoCsvRecordings, platform::MB_ICONINFORMATION);
        return;
    }
    // OnPlayPause is a toggle, so it is called only when not yet paused; playback is not resumed
    // here afterwards.
    if (!m_playback.Paused())
        OnPlayPause();
    const std::u16string folder =
        ChooseCsvFolder(Handle(), m_app.m_settingsPath, m_app.LoadLangString(kCsvFolderTitle));
    // No folder chosen ends the export without a message, with playback left paused.
    if (folder.empty())
        return;
    m_source.Choice().m_bFolderChosen = true;
    const Strings strings = [this](uint32_t id) { return m_app.LoadLangString(id); };
    const CsvResult result =
        WriteRecordingCsv(folder, strings, m_lists.Records(), static_cast<int64_t>(std::time(nullptr)));
    if (result.outcome != CsvOutcome::NotWritten)
        return;
    std::u16string text = m_app.LoadLangString(kCsvNotWritten);
    const size_t at = text.find(kPathPlace);
    // Puts the path in place of the first "%s"; a text without that mark is shown as it is.
    if (at != std::u16string::npos)
        text.replace(at, std::char_traits<char16_t>::length(kPathPlace), result.path);
    if (!result.reason.empty())
        text += u"\n(" + platform::ToUtf16(result.reason) + u")";
    m_app.DoMessageBox(text, platform::MB_ICONEXCLAMATION);
}
