#include "support/display/GtkFixture.h"
#include "support/display/ScreenChecks.h"
#include "support/display/XScreen.h"

#include "HostStrings.h"
#include "app/LibraryLoader.h"
#include "app/ViewerApp.h"
#include "main/WZPLAYDlg.h"
#include "support/LoadedLibrary.h"
#include "support/TempDir.h"
#include "support/TileServer.h"

#include "platform/controls/StandardControls.h"
#include "platform/core/StringTable.h"
#include "platform/core/Text.h"
#include "platform/gfx/PngFile.h"
#include "platform/ui/Menu.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace gtktest {
namespace {

using namespace std::chrono_literals;

constexpr char kAboutTitle[] = "&About PVX Viewer";
constexpr int kDarkLevel = 16;
constexpr double kDrawnShare = 0.9;
constexpr int kLooks = 100;
constexpr int kKeyTries = 40;
constexpr int kRunLimitMs = 60000;

// The viewer's main window in real windows on the virtual display, with English texts.
class MainWindowAboutGtkTest : public GtkWindowTest {
protected:
    void SetUp() override
    {
        GtkWindowTest::SetUp();
        if (IsSkipped())
            return;
        platform::RegisterStandardControls();
        platform::StringTable::Instance().Clear();
        RegisterHostStringTables();
        ASSERT_TRUE(CWZPLAYDlg::RegisterWindowClasses());
        ASSERT_NE(Library().WZ_GetObject_IF, nullptr);
        // The map's connection probe goes to a closed loopback port, not to the network.
        m_noMapServer.Stop();
        std::ofstream(m_dir.File("Default_Folder.ini"))
            << "[System]\nLanguageID=1033\n[Map]\nTileUrl=" << m_noMapServer.UrlTemplate()
            << "\nProbeUrl=" << m_noMapServer.ProbeUrl() << "\n";
        m_app.m_settingsPath = platform::ToUtf16(m_dir.File("Default_Folder.ini"));
        m_app.m_wLangID = 1033;
    }
    void TearDown() override
    {
        m_main.reset();
        m_app.m_pMainDlg = nullptr;
        GtkWindowTest::TearDown();
        platform::StringTable::Instance().Clear();
    }

    testsupport::TempDir m_dir;
    testsupport::TileServer m_noMapServer;
    ViewerApp& m_app = TheApp();
    std::unique_ptr<CWZPLAYDlg> m_main;
};

// The person: once the system menu is up, picks its About item by its mnemonic (typed again
// until the box comes, as on a slow machine); looks at the box once it is drawn and closes it
// with Enter.
void ChooseAboutLookAndClose(XScreen& screen, std::atomic<bool>* looked, std::atomic<bool>* closed)
{
    std::optional<TopWindow> box;
    for (int attempt = 0; attempt < kKeyTries && !box; ++attempt) {
        screen.TypeKey("a");
        box = screen.WaitForWindow(
            getpid(), [](const TopWindow& w) { return w.title == kAboutTitle; }, 500ms);
    }
    ASSERT_TRUE(box) << "no about box";
    PixelBuffer shot = screen.Shot(box->rect);
    const Rect whole{0, 0, box->rect.Width(), box->rect.Height()};
    for (int look = 0; look < kLooks && LitShare(shot, whole, kDarkLevel) <= kDrawnShare; ++look) {
        std::this_thread::sleep_for(100ms);
        shot = screen.Shot(box->rect);
    }
    std::filesystem::create_directories(SHOTS_DIR);
    EXPECT_TRUE(platform::WritePngFile(shot, std::string(SHOTS_DIR) + "/about_box.png"));
    EXPECT_GT(LitShare(shot, whole, kDarkLevel), kDrawnShare) << "the about box is drawn";
    *looked = true;
    for (int attempt = 0; attempt < kKeyTries && !screen.WindowsOf(getpid()).empty(); ++attempt) {
        const auto windows = screen.WindowsOf(getpid());
        if (std::none_of(windows.begin(), windows.end(), [](const TopWindow& w) { return w.title == kAboutTitle; }))
            break;
        screen.TypeKey("Return");
        std::this_thread::sleep_for(500ms);
    }
    *closed = true;
}

TEST_F(MainWindowAboutGtkTest, TheSystemMenusAboutItemOpensTheAboutBoxOverTheWindow)
{
    m_main = std::make_unique<CWZPLAYDlg>(m_app, Library());
    ASSERT_TRUE(m_main->Create());
    m_app.m_pMainDlg = m_main->Handle();
    platform::ShowWindow(m_main->Handle(), platform::SW_SHOWNORMAL);
    XScreen screen(s_display->Name());
    ASSERT_TRUE(screen.Open());
    ASSERT_TRUE(Pump([&] { return !screen.WindowsOf(getpid()).empty(); }, kRunLimitMs));

    std::atomic<bool> looked{false};
    std::atomic<bool> closed{false};
    std::thread person([&] { ChooseAboutLookAndClose(screen, &looked, &closed); });
    // Alt+Space as the window hears it where no window manager takes the keys for itself: the
    // system menu below the caption, run here until the person chooses.
    platform::SendMessage(m_main->Handle(), platform::WM_SYSCOMMAND, platform::SC_KEYMENU, u' ');
    EXPECT_TRUE(Pump([&] { return closed.load(); }, kRunLimitMs));
    person.join();
    EXPECT_TRUE(looked);
    EXPECT_TRUE(platform::IsWindowEnabled(m_main->Handle()));
    EXPECT_TRUE(Pump(
        [&] {
            const auto windows = screen.WindowsOf(getpid());
            return std::none_of(windows.begin(), windows.end(),
                                [](const TopWindow& w) { return w.title == kAboutTitle; });
        },
        kRunLimitMs));
}

}  // namespace
}  // namespace gtktest
