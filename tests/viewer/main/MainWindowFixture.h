#pragma once

#include "platform/ui/UiFixtures.h"
#include "HostStrings.h"
#include "app/LibraryLoader.h"
#include "RecordingContent.h"
#include "RecordingWriter.h"
#include "app/ViewerApp.h"
#include "main/WZPLAYDlg.h"
#include "support/card/SparseCardImage.h"
#include "support/LoadedLibrary.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include "platform/backend/DroppedFiles.h"
#include "platform/controls/StandardControls.h"
#include "platform/core/StringTable.h"
#include "platform/core/Text.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TranslateMessage.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace viewermain {

// The vendor value of the recorder whose recordings the viewer lists.
constexpr uint32_t kViewerVendor = 0x2000;

// A test recording of `seconds` at `fps`, written to a host file, as the recorder writes it.
inline RecordingOptions RecordingAt(int seconds, int fps, RecordingStart start = {}, uint32_t vendor = kViewerVendor)
{
    RecordingOptions options;
    options.seconds = seconds;
    options.fps = fps;
    options.width = 320;
    options.height = 240;
    options.start = start;
    options.vendorId = vendor;
    return options;
}

// A VGA recording (a resolution type that shows the on-video label).
inline RecordingOptions VgaRecording(int seconds, int fps)
{
    RecordingOptions options = RecordingAt(seconds, fps);
    options.width = 640;
    options.height = 480;
    return options;
}

inline bool WriteRecordingFile(const std::string& path, const RecordingOptions& options)
{
    RecordingContent content(options);
    std::string error;
    return WriteRecording(content, path, true, &error);
}

// Formats a registered 4 GiB card image with the card tool. The tool, not the test program,
// formats it: a format copies the running program onto the card's first volume, and a test
// program built with the sanitizers is larger than that volume.
inline bool FormatWithCardTool(const cardtest::SparseCardImage& image)
{
    // The card tool makes its image itself: the registered drive gets the tool's file.
    std::filesystem::remove(image.Path());
    return testsupport::RunTool("ondra-card", "make " + image.Path() + " 4G").status == 0;
}

// A card image registered as a drive, formatted by the card tool and holding `count`
// recordings of `seconds` each (the first `locked` of them locked).
class RecordedCard {
public:
    RecordedCard(int count, int seconds, int locked = 0, const std::string& name = "card.img") : m_image(kSize, name)
    {
        m_ok = FormatWithCardTool(m_image);
        if (m_ok && count > 0) {
            const testsupport::ToolRun recorded = testsupport::RunTool(
                "ondra-card", "record " + m_image.Path() + " --count " + std::to_string(count) + " --seconds " +
                                  std::to_string(seconds) + " --lock " + std::to_string(locked));
            m_ok = recorded.status == 0;
        }
    }
    bool Ok() const { return m_ok; }
    const cardtest::SparseCardImage& Image() const { return m_image; }

private:
    static constexpr uint64_t kSize = 4ull << 30;
    cardtest::SparseCardImage m_image;
    bool m_ok = false;
};

// A headless screen with the viewer's controls, texts, dialogs, pictures and menus, the
// library bound, the application's language English and its settings file in a temporary
// folder. CreateMainWindow makes the main window modeless so that a test can pump its messages
// and look at it.
class MainWindowTest : public uitest::HeadlessTest {
protected:
    static constexpr platform::Size kScreen{1600, 1200};

    void SetUp() override
    {
        m_backend = platform::InstallHeadlessBackend(kScreen);
        platform::RegisterStandardControls();
        platform::StringTable::Instance().Clear();
        RegisterHostStringTables();
        ASSERT_TRUE(CWZPLAYDlg::RegisterWindowClasses());
        ASSERT_NE(Library().WZ_GetObject_IF, nullptr);
        m_app = &TheApp();
        m_app->m_wLangID = 1033;
        m_app->m_settingsPath = platform::ToUtf16(m_dir.File("Default_Folder.ini"));
        std::ofstream(m_dir.File("Default_Folder.ini")) << "[System]\nLanguageID=1033\n";
    }
    void TearDown() override
    {
        m_dialog.reset();
        Pump();
        m_app->m_pMainDlg = nullptr;
        platform::StringTable::Instance().Clear();
        HeadlessTest::TearDown();
    }

    // Creates and shows the main window, as the program's run does, and handles what it posted.
    // The window drives the views given, or its own placeholders.
    CWZPLAYDlg& CreateMainWindow(CWZPLAYDlg::ViewSet views = {})
    {
        m_dialog = std::make_unique<CWZPLAYDlg>(*m_app, Library());
        m_dialog->UseViews(std::move(views));
        return ShowMainWindow();
    }
    // The same with the map's page host and connection given, and the window's own views.
    CWZPLAYDlg& CreateMainWindow(MapRuntime runtime)
    {
        m_dialog = std::make_unique<CWZPLAYDlg>(*m_app, Library());
        m_dialog->UseMapRuntime(std::move(runtime));
        return ShowMainWindow();
    }
    CWZPLAYDlg& ShowMainWindow()
    {
        EXPECT_TRUE(m_dialog->Create());
        m_app->m_pMainDlg = m_dialog->Handle();
        platform::ShowWindow(m_dialog->Handle(), platform::SW_SHOWNORMAL);
        Pump();
        return *m_dialog;
    }
    // Drops the paths on the middle of the main window, as a file manager does; whether the
    // window took the drop.
    bool DropOnMainWindow(const std::vector<std::u16string>& paths)
    {
        platform::Rect frame;
        platform::GetWindowRect(m_dialog->Handle(), &frame);
        return platform::DeliverDrop({frame.left + frame.Width() / 2, frame.top + frame.Height() / 2}, paths);
    }
    // A folder "backup" that the settings name as the group jobs' output folder; its path.
    std::string UseBackupFolder()
    {
        const std::string folder = m_dir.File("backup");
        std::filesystem::create_directories(folder);
        std::ofstream(m_dir.File("Default_Folder.ini"))
            << "[System]\nLanguageID=1033\n[FolderPath]\nPath=" << folder << "/\n";
        return folder;
    }
    // Closes the main window as the person would (its window is destroyed).
    void DestroyMainWindow()
    {
        platform::DestroyWindow(m_dialog->Handle());
        Pump();
    }

    static bool PumpUntil(const std::function<bool()>& done) { return uitest::PumpUntil(done); }

    // Handles what is queued but the step timers' ticks and the player's frame notices. On a slow
    // machine these come faster than they are handled, so that a pump waiting for an empty queue
    // would run on until playback or stepping ends, past the state the test checks.
    static void PumpAllButPlayback()
    {
        struct Range {
            uint32_t low;
            uint32_t high;
        };
        const Range ranges[] = {{0, platform::WM_TIMER - 1},
                                {platform::WM_TIMER + 1, WM_WZ_PLAY_TIME - 1},
                                {WM_WZ_PLAY_TIME + 1, UINT32_MAX}};
        for (bool handled = true; handled;) {
            handled = false;
            for (const Range& range : ranges) {
                platform::MSG msg;
                while (platform::PeekMessage(&msg, nullptr, range.low, range.high, platform::PM_REMOVE)) {
                    handled = true;
                    if (!platform::PreTranslateMessage(msg)) {
                        platform::TranslateMessage(msg);
                        platform::DispatchMessage(msg);
                    }
                }
            }
        }
    }

    // A folder with one recording file per entry.
    std::string FolderOfRecordings(const std::vector<RecordingOptions>& recordings, const std::string& name = "rec")
    {
        const std::string folder = m_dir.File(name);
        std::filesystem::create_directories(folder);
        for (size_t i = 0; i < recordings.size(); ++i) {
            const std::string path = folder + "/" + std::to_string(100 + i) + ".avi";
            EXPECT_TRUE(WriteRecordingFile(path, recordings[i])) << path;
        }
        return folder;
    }

    // The main window (and its visible children) as a PNG under the build's shots folder.
    void Shot(const std::string& name)
    {
        std::filesystem::create_directories(SHOTS_DIR);
        EXPECT_TRUE(m_backend->WritePng(m_dialog->Handle(), std::string(SHOTS_DIR) + "/" + name + ".png"));
    }

    testsupport::TempDir m_dir;
    ViewerApp* m_app = nullptr;
    std::unique_ptr<CWZPLAYDlg> m_dialog;
};

}  // namespace viewermain
