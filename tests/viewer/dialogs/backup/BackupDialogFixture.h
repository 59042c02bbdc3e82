/*
 * Provides the backup dialog tests with a scripted main window and a headless screen to open the
 * dialog on. A test fills the public fields of FakeBackupHost, opens a CBackUpDlg on m_app and
 * m_host through Show, and afterwards reads the calls the dialog made from the same host. The host
 * is the only channel for jobs, so nothing is really copied, deleted or exported. SetUp registers
 * window classes, texts, templates and pictures before a dialog can be created.
 */
#pragma once

#include "platform/ui/UiFixtures.h"
#include "dialogs/backup/BackUpDlg.h"
#include "dialogs/backup/BackupHost.h"
#include "HostStrings.h"
#include "app/ViewerApp.h"
#include "res/pictures/ViewerPictures.h"
#include "ondra_viewer_dialog_templates.h"

#include "platform/controls/Button.h"
#include "platform/controls/StandardControls.h"
#include "platform/core/StringTable.h"
#include "platform/core/Text.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TranslateMessage.h"

#include <filesystem>
#include <string>
#include <vector>

namespace backuptest {

// The main window as the backup dialog sees it: a recording table, a chosen group, the job the
// dialog is opened for; it records the jobs it was asked to start.
class FakeBackupHost final : public BackupHost {
public:
    BackupMode Mode() const override { return mode; }
    std::vector<BackupRecording> Recordings() const override { return recordings; }
    int SelectedGroup() const override { return selectedGroup; }
    int KeepRow() const override { return keepRow; }
    // Writes the same field KeepRow reads, so a test both sets the kept row and sees how the
    // dialog moved it.
    void SetKeepRow(int row) override { keepRow = row; }
    platform::HFONT DialogFont() const override { return dialogFont; }
    platform::HFONT SmallFont() const override { return smallFont; }
    bool RunGroupJob(const std::vector<BackupGroup>& groups) override
    {
        // Recorded before the answer is given, so a refused job still counts as asked for.
        jobs.push_back(groups);
        return startsJobs;
    }
    std::vector<GPSLOG_LIST> GpsLogSegments() override { return gpsLog; }
    bool ExportGpsLog(const std::vector<GPSLOG_LIST>& segments) override
    {
        exports.push_back(segments);
        return startsJobs;
    }
    void DropJobRequests() override { ++dropped; }

    // From here on come the answers a test sets before it opens the dialog; jobs, exports and
    // dropped are filled by the dialog's calls.
    BackupMode mode = BackupMode::Backup;
    std::vector<BackupRecording> recordings;
    int selectedGroup = 0;
    int keepRow = 0;
    platform::HFONT dialogFont = nullptr;
    platform::HFONT smallFont = nullptr;
    // One switch for both kinds of job: false makes RunGroupJob and ExportGpsLog refuse.
    bool startsJobs = true;
    std::vector<std::vector<BackupGroup>> jobs;
    std::vector<GPSLOG_LIST> gpsLog;
    std::vector<std::vector<GPSLOG_LIST>> exports;
    int dropped = 0;
};

// One kind per recording, so none made by Recording is both locked and repairable.
enum RecordingKind { kPlain, kLocked, kRepairable };

// A recording of the group, `sizeMiB` large, running through minute `minute` past noon.
inline BackupRecording Recording(int minute, int group, double sizeMiB = 10.0, RecordingKind kind = kPlain)
{
    // Adding 10 keeps the minute at two digits: minute 3 runs from 12:13:00 to 12:13:59. The text
    // is a valid time for minutes 0 to 49.
    const std::u16string at = u"2026/01/01 12:" + platform::ToUtf16(std::to_string(10 + minute));
    return {at + u":00", at + u":59", group, kind == kLocked, kind == kRepairable, sizeMiB};
}

// A headless screen with the viewer's controls, texts, templates and pictures.
class BackupDialogTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        platform::RegisterStandardControls();
        // The dialog's own window classes have to exist before its template is turned into
        // windows.
        ASSERT_TRUE(CBackUpDlg::RegisterWindowClasses());
        platform::StringTable::Instance().Clear();
        RegisterHostStringTables();
        Register_ondra_viewer_dialog_templates();
        ASSERT_TRUE(pictures::RegisterViewerPictures());
        m_app.m_wLangID = 1033;
    }
    void TearDown() override
    {
        platform::StringTable::Instance().Clear();
        HeadlessTest::TearDown();
    }

    // Opens the dialog modeless, as its modal run would show it.
    static void Show(CBackUpDlg& dialog)
    {
        ASSERT_TRUE(dialog.Create());
        platform::ShowWindow(dialog.Handle(), platform::SW_SHOWNORMAL);
        Pump();
    }
    // Reads the end from the hidden window alone, without entering the modal loop.
    static bool Ended(const CBackUpDlg& dialog) { return !platform::IsWindowVisible(dialog.Handle()); }
    // Loads the text through the app, so expectations follow the language set in SetUp.
    std::u16string Text(uint32_t id) const { return m_app.LoadLangString(id); }
    void WritePicture(platform::HWND window, const std::string& name)
    {
        std::filesystem::create_directories(SHOTS_DIR);
        EXPECT_TRUE(m_backend->WritePng(window, std::string(SHOTS_DIR) + "/" + name));
    }

    ViewerApp m_app;
    FakeBackupHost m_host;
};

}  // namespace backuptest
