#include "MainWindowFixture.h"

#include "platform/backend/DroppedFiles.h"
#include "platform/core/Text.h"
#include "platform/ui/Compose.h"
#include "platform/ui/Paint.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"
#include "support/PollUntil.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <filesystem>
#include <fstream>

using namespace platform;
using viewermain::MainWindowTest;
using viewermain::RecordingAt;

namespace {

constexpr char kNotRecording[] = "This is not a recording of the recorder.";

class MainWindowDropTest : public MainWindowTest {
protected:
    // Drops the paths on the middle of the main window, as a file manager does, and waits until
    // the window has handled them.
    void Drop(const std::vector<std::u16string>& paths)
    {
        ASSERT_TRUE(DropOnMainWindow(paths));
        Pump();
    }
    // The texts of the message boxes shown after the first `seen`.
    std::vector<std::u16string> MessagesSince(size_t seen) const
    {
        const std::vector<std::u16string> all = Messages();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())), all.end()};
    }
    int Listed() const { return m_dialog->Lists().LastRecord() + 1; }
    std::string MakeFolder(const std::string& name)
    {
        const std::string folder = m_dir.File(name);
        std::filesystem::create_directories(folder);
        return folder;
    }
    static std::u16string Wide(const std::string& path) { return ToUtf16(path); }
};

// `ondra-rec make` as the README shows it, with the options a person gives it: each recording
// opens dropped alone and dropped as its folder.
TEST_F(MainWindowDropTest, RecordingsOfTheRecordingToolOpenAloneAndInTheirFolder)
{
    const struct {
        const char* name;
        const char* options;
    } made[] = {
        {"default", ""},
        {"recorder_vendor", "--vendor 0x2000"},
        {"ten_fps", "--fps 10"},
        {"large", "--size 1280x720"},
    };
    CreateMainWindow();
    for (const auto& m : made) {
        const std::string folder = MakeFolder(m.name);
        const std::string file = folder + "/r.avi";
        const testsupport::ToolRun run =
            testsupport::RunTool("ondra-rec", "make " + file + " --seconds 2 --fps 15 --size 160x120 " + m.options);
        ASSERT_EQ(run.status, 0) << run.output;
        for (const std::string& dropped : {file, folder}) {
            const size_t seen = Messages().size();
            Drop({Wide(dropped)});
            EXPECT_TRUE(MessagesSince(seen).empty()) << m.name << " " << dropped;
            EXPECT_EQ(Listed(), 1) << m.name << " " << dropped;
            EXPECT_EQ(m_dialog->Lists().CurFile(), 1) << m.name << " " << dropped;
        }
    }
}

// What a drop does not open is named, with what is wrong with it; what it can open opens.
TEST_F(MainWindowDropTest, DropsSayWhatWasNotOpenedAndWhy)
{
    const std::string dotted = MakeFolder("trip.2026");
    ASSERT_TRUE(viewermain::WriteRecordingFile(dotted + "/a.avi", RecordingAt(2, 10)));
    const std::string odd = MakeFolder("odd");
    // Written under a UTF-8 name, then given its Latin-1 name, byte for byte.
    const std::string latin1 = odd + "/caf\xE9.avi";
    ASSERT_TRUE(viewermain::WriteRecordingFile(odd + "/cafe.avi", RecordingAt(2, 10)));
    std::filesystem::rename(odd + "/cafe.avi", latin1);
    const std::string good = m_dir.File("good.avi");
    ASSERT_TRUE(viewermain::WriteRecordingFile(good, RecordingAt(2, 10)));
    const std::string plainAvi = m_dir.File("plain.avi");
    {
        RecordingContent content(RecordingAt(1, 10));
        std::string error;
        ASSERT_TRUE(WriteRecording(content, plainAvi, false, &error)) << error;
    }
    const std::string empty = m_dir.File("empty.avi");
    std::ofstream{empty};
    const std::string text = m_dir.File("notes.avi");
    std::ofstream(text) << "not a recording";
    const std::string tooLong = m_dir.File(std::string(4100, 'a') + ".avi");

    const std::u16string notOpened = u"These were not opened:";
    const struct {
        const char* what;
        std::vector<std::string> dropped;
        int listed;
        std::vector<std::u16string> says;
    } cases[] = {
        {"a folder with a full stop in its name", {dotted}, 1, {}},
        {"a file whose name is not UTF-8", {latin1}, 1, {}},
        {"a folder holding it", {odd}, 1, {}},
        {"a file and a folder",
         {good, dotted},
         1,
         {notOpened + u"\n" + Wide(dotted) + u": A folder opens only on its own, not together with other files."}},
        {"an AVI the recorder did not write", {plainAvi}, 0, {ToUtf16(kNotRecording) + u"\n" + Wide(plainAvi)}},
        {"a text file", {text}, 0, {ToUtf16(kNotRecording) + u"\n" + Wide(text)}},
        {"an empty file", {empty}, 0, {u"The file is empty.\n" + Wide(empty)}},
        {"a path too long", {tooLong}, 0, {u"The path is too long (more than 4,096 bytes).\n" + Wide(tooLong)}},
        {"a file that is not there", {m_dir.File("gone.avi")}, 0, {u"File not found"}},
        {"a good file among bad ones",
         {empty, good, m_dir.File("gone.avi")},
         1,
         {notOpened + u"\n" + Wide(empty) + u": The file is empty.\n" + Wide(m_dir.File("gone.avi")) +
          u": File not found"}},
    };
    CreateMainWindow();
    for (const auto& c : cases) {
        const size_t seen = Messages().size();
        std::vector<std::u16string> paths;
        for (const std::string& path : c.dropped)
            paths.push_back(Wide(path));
        Drop(paths);
        EXPECT_EQ(MessagesSince(seen), c.says) << c.what;
        EXPECT_EQ(Listed(), c.listed) << c.what;
    }
}

TEST_F(MainWindowDropTest, AMessageNamesTenPathsAndCountsTheRest)
{
    std::vector<std::u16string> paths;
    for (int i = 0; i < 13; ++i) {
        const std::string path = m_dir.File("empty" + std::to_string(i) + ".avi");
        std::ofstream{path};
        paths.push_back(Wide(path));
    }
    CreateMainWindow();
    Drop(paths);
    const std::vector<std::u16string> says = Messages();
    ASSERT_EQ(says.size(), 1u);
    const std::u16string& text = says.front();
    EXPECT_EQ(std::count(text.begin(), text.end(), u'\n'), 11) << "the heading, ten paths and the rest";
    EXPECT_NE(text.find(paths[9]), std::u16string::npos);
    EXPECT_EQ(text.find(paths[10]), std::u16string::npos);
    EXPECT_EQ(text.substr(text.rfind(u'\n') + 1), u"... and 3 more.");
}

// The share of the window's pixels that are not black (any channel above a dark level).
double LitShare(HWND window)
{
    constexpr uint32_t kDark = 16;
    PixelBuffer picture;
    if (!ComposeWindow(window, &picture) || picture.pixels.empty())
        return 0;
    size_t lit = 0;
    for (const uint32_t pixel : picture.pixels)
        lit += (pixel & 0xFF) > kDark || (pixel >> 8 & 0xFF) > kDark || (pixel >> 16 & 0xFF) > kDark;
    return static_cast<double>(lit) / static_cast<double>(picture.pixels.size());
}

// A drop that opens nothing closes the source: the video pane shows no frame of it any more,
// neither at once nor when it is drawn again.
TEST_F(MainWindowDropTest, TheVideoPaneOfAClosedSourceShowsNoFrameOfIt)
{
    const std::string recording = m_dir.File("trip.avi");
    ASSERT_TRUE(viewermain::WriteRecordingFile(recording, RecordingAt(2, 10)));
    const std::string text = m_dir.File("notes.avi");
    std::ofstream(text) << "not a recording";
    CreateMainWindow();
    const HWND pane = m_dialog->GetDlgItem(CWZPLAYDlg::kVideo1);
    Drop({Wide(recording)});
    ASSERT_EQ(Listed(), 1);
    SendMessage(m_dialog->Handle(), WM_COMMAND, MakeCommandWParam(CWZPLAYDlg::kPlayButton, BN_CLICKED),
                reinterpret_cast<LPARAM>(m_dialog->GetDlgItem(CWZPLAYDlg::kPlayButton)));
    ASSERT_TRUE(PumpUntil([&] { return LitShare(pane) > 0.2; })) << "the recording's picture shows";
    Shot("closing-source-before");

    Drop({Wide(text)});
    EXPECT_EQ(Listed(), 0);
    EXPECT_TRUE(PumpUntil([&] { return LitShare(pane) == 0; })) << LitShare(pane);
    InvalidateRect(pane, nullptr, true);
    UpdateWindow(pane);
    Pump();
    EXPECT_EQ(LitShare(pane), 0) << "drawn again, the pane stays black";
    Shot("closing-source-after");
}

// How long a thread of the test's own waits for what the window's thread does: a safety net,
// not a timing check.
constexpr std::chrono::seconds kWaitLimit{30};

// The visible top-level windows beside `one`, itself among them, topmost first.
std::vector<HWND> ShownTopLevels(HWND one)
{
    std::vector<HWND> shown;
    for (HWND hwnd = GetWindow(one, GW_HWNDFIRST); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT))
        if (IsWindowVisible(hwnd))
            shown.push_back(hwnd);
    return shown;
}

// The record load's wait dialog: the top-level window beside the main window with its title.
HWND WaitDialogBeside(HWND main)
{
    for (HWND hwnd = GetWindow(main, GW_HWNDFIRST); hwnd; hwnd = GetWindow(hwnd, GW_HWNDNEXT))
        if (hwnd != main && GetWindowText(hwnd) == u"Dialog")
            return hwnd;
    return nullptr;
}

// Three hundred recordings dropped: the list cannot show them. The message comes up while the
// records load on the wait dialog; it is the window that takes the input, nothing comes up over
// it, answering it ends the job, and the window is usable afterwards.
TEST_F(MainWindowDropTest, MoreRecordingsThanTheListShowsAreToldAboveTheWaitDialog)
{
    const std::string folder = MakeFolder("many");
    ASSERT_TRUE(viewermain::WriteRecordingFile(folder + "/000.avi", RecordingAt(1, 1)));
    for (int i = 1; i < 300; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "/%03d.avi", i);
        std::filesystem::copy_file(folder + "/000.avi", folder + name);
    }
    CreateMainWindow();
    const HWND main = m_dialog->Handle();
    m_backend->SetWaitForAnswers(true);
    std::atomic<bool> looked{false};
    std::thread person([&] {
        ASSERT_TRUE(testsupport::PollUntil([&] { return !m_backend->MessageBoxes().empty(); }, kWaitLimit));
        // Long enough for the wait dialog's timer to have ticked: it does not come up over the box.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const ShownMessageBox box = m_backend->MessageBoxes().front();
        EXPECT_EQ(box.request.text, u"The source holds more recordings than the list can show (at most 256).");
        EXPECT_FALSE(IsWindowEnabled(main)) << "the box owns the input";
        const HWND wait = WaitDialogBeside(main);
        EXPECT_NE(wait, nullptr) << "no wait dialog";
        EXPECT_EQ(GetWindow(wait, GW_OWNER), main) << "the wait dialog is not the main window's";
        for (HWND shown : ShownTopLevels(main))
            EXPECT_FALSE(IsWindowEnabled(shown)) << "no window shown beside the box takes input";
        if (box.request.owner && box.request.owner != main) {
            EXPECT_TRUE(IsWindowVisible(box.request.owner)) << "the box goes above the window it is owned by";
        }
        looked = true;
        m_backend->QueueMessageBoxAnswer(IDOK);
    });
    Drop({Wide(folder)});
    person.join();
    m_backend->SetWaitForAnswers(false);
    EXPECT_TRUE(looked);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Listed(), 0);
    EXPECT_TRUE(IsWindowEnabled(main)) << "the window is usable after the answer";
    EXPECT_EQ(ShownTopLevels(main), std::vector<HWND>{main}) << "the wait dialog has gone";

    // And opens what it is given next.
    const std::string one = m_dir.File("one.avi");
    ASSERT_TRUE(viewermain::WriteRecordingFile(one, RecordingAt(2, 10)));
    Drop({Wide(one)});
    EXPECT_EQ(Listed(), 1);
}

}  // namespace
