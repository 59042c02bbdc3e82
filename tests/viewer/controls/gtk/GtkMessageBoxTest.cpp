#include "support/display/GtkFixture.h"
#include "support/display/ScreenChecks.h"
#include "support/display/XInput.h"
#include "support/display/XScreen.h"

#include "HostStrings.h"
#include "controls/WaitDialog/WaitDialog.h"
#include "ondra_viewer_dialog_templates.h"

#include "platform/controls/StandardControls.h"
#include "platform/gfx/PngFile.h"
#include "platform/ui/MessageBox.h"

#include "platform/core/Text.h"
#include "support/PollUntil.h"

#include <X11/Xlib.h>
#include <gtk/gtk.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace gtktest {
namespace {

using namespace std::chrono_literals;

constexpr char kBoxCaption[] = "Too many";
constexpr char16_t kBoxCaption16[] = u"Too many";
constexpr int kDarkLevel = 16;
constexpr double kLitShare = 0.9;
constexpr int kGoneWithinMs = 20000;
// How long the person waits for what the box should come to show: a loaded server may take
// seconds to draw a window.
constexpr auto kShowLimit = 20s;
// The wait dialog's timer ticks the person sees pass while the box is up.
constexpr int kTicksWatched = 2;
// Into the window's client area, left of the box centred on it.
constexpr int kBesideTheBox = 30;

// A message box asked for by a job on the wait dialog, as the viewer's record load asks for its
// warning: on the real display the box is the top window and owns the input while the wait
// dialog's timer ticks, the window beneath keeps its picture, a real click on OK answers it and
// the window answers clicks again.
class GtkMessageBoxTest : public GtkWindowTest {
protected:
    void SetUp() override
    {
        GtkWindowTest::SetUp();
        if (IsSkipped())
            return;
        platform::RegisterStandardControls();
        Register_ondra_viewer_dialog_templates();
        RegisterHostStringTables();
    }
    // A window as the viewer's main window is one: with a caption, managed by the window manager.
    HWND MakeMain(Rect rect)
    {
        platform::WindowCreate create;
        create.className = u"GtkDemo";
        create.style = platform::WS_VISIBLE | platform::WS_OVERLAPPEDWINDOW;
        create.rect = rect;
        return platform::CreateWindowEx(create);
    }
};

// Covers the rectangle with a black window of another client until the screen shows it and
// takes it away again, as a window dragged across the screen does: what lay beneath has to be
// drawn anew.
void CoverAndUncover(XScreen& screen, const std::string& display, const Rect& rect)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x)
        return;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(x, DefaultScreen(x));
    const Window cover =
        XCreateWindow(x, DefaultRootWindow(x), rect.left, rect.top, static_cast<unsigned>(rect.Width()),
                      static_cast<unsigned>(rect.Height()), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(x, cover);
    XSync(x, False);
    const Rect whole{0, 0, rect.Width(), rect.Height()};
    EXPECT_TRUE(testsupport::PollUntil([&] { return LitShare(screen.Shot(rect), whole, kDarkLevel) < 1.0 - kLitShare; },
                                       kShowLimit))
        << "the cover does not show";
    XDestroyWindow(x, cover);
    XSync(x, False);
    XCloseDisplay(x);
}

// The wait dialog, counting the ticks of its timer.
class TickCountingWaitDialog : public CWaitDialog {
public:
    TickCountingWaitDialog() : CWaitDialog(nullptr) {}
    platform::LRESULT WindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        if (message == platform::WM_TIMER)
            ++ticks;
        return CWaitDialog::WindowProc(message, wParam, lParam);
    }
    std::atomic<int> ticks{0};
};

// Where the window sits in the list of the program's windows, bottom of the stack first; -1
// when it is not shown.
int StackPlace(const std::vector<TopWindow>& windows, const std::string& title)
{
    for (size_t i = 0; i < windows.size(); ++i)
        if (windows[i].title == title)
            return static_cast<int>(i);
    return -1;
}

TEST_F(GtkMessageBoxTest, ABoxRaisedOnTheWaitDialogIsOnTopPaintsOverAPaintedWindowAndTakesARealClick)
{
    window = MakeMain(Rect{40, 40, 560, 440});
    ASSERT_TRUE(Pump([&] { return !Of(platform::WM_PAINT).empty(); }));
    platform::SetWindowText(window, u"Main window");
    XScreen screen(s_display->Name());
    ASSERT_TRUE(screen.Open());

    TickCountingWaitDialog wait;
    std::atomic<bool> looked{false};
    // The person: waits for the box, looks on while the wait dialog's timer ticks twice, takes a
    // picture and clicks OK.
    std::thread person([&] {
        const std::optional<TopWindow> box = screen.WaitForWindow(
            getpid(), [](const TopWindow& w) { return w.title == kBoxCaption; }, kShowLimit);
        ASSERT_TRUE(box);
        const int ticksSeen = wait.ticks;
        EXPECT_TRUE(testsupport::PollUntil([&] { return wait.ticks >= ticksSeen + kTicksWatched; }, kShowLimit))
            << "the wait dialog's timer does not tick while the box is up";
        const std::vector<TopWindow> shown = screen.WindowsOf(getpid());
        const int boxPlace = StackPlace(shown, kBoxCaption);
        EXPECT_EQ(boxPlace, static_cast<int>(shown.size()) - 1) << "the box is the top window";
        const std::optional<TopWindow> main = screen.WaitForWindow(
            getpid(), [](const TopWindow& w) { return w.title == "Main window"; }, kShowLimit);
        ASSERT_TRUE(main);
        // Uncovered while the box is up, the window is drawn again from its picture.
        CoverAndUncover(screen, s_display->Name(), main->rect);
        // The window's top band lies above the box, which is centred on it.
        const Rect band{main->rect.left, main->rect.top, main->rect.right, main->rect.top + 30};
        PixelBuffer shot;
        testsupport::PollUntil(
            [&] {
                shot = screen.Shot(screen.Bounds());
                return LitShare(shot, band, kDarkLevel) > kLitShare;
            },
            kShowLimit);
        std::filesystem::create_directories(SHOTS_DIR);
        EXPECT_TRUE(platform::WritePngFile(shot, std::string(SHOTS_DIR) + "/message_box_over_window.png"));
        EXPECT_GT(LitShare(shot, band, kDarkLevel), kLitShare) << "the window beneath the box is painted, not black";
        // A click on the window beside the box reaches nothing.
        screen.Click(main->rect.left + kBesideTheBox, (main->rect.top + main->rect.bottom) / 2);
        looked = true;
        // OK is the box's only button, at its bottom right.
        screen.Click(box->rect.right - 45, box->rect.bottom - 22);
    });

    const int answer = wait.Run(
        [](CWaitDialog* self) {
            const HWND owner = static_cast<HWND>(self->GetUserData());
            self->SetResult(platform::MessageBox(owner, u"The source holds more recordings than the list can show.",
                                                 kBoxCaption16, platform::MB_OK | platform::MB_ICONEXCLAMATION));
            return 0;
        },
        window, 0, false);
    person.join();
    EXPECT_TRUE(looked);
    EXPECT_EQ(answer, platform::IDOK) << "the real click answered the box";
    EXPECT_TRUE(platform::IsWindowEnabled(window));

    // The window answers a click again, once the box's window has gone from the screen (which a
    // loaded server may take seconds to show).
    ASSERT_TRUE(Pump([&] { return StackPlace(screen.WindowsOf(getpid()), kBoxCaption) < 0; }, kGoneWithinMs));
    const size_t downs = Of(platform::WM_LBUTTONDOWN).size();
    EXPECT_EQ(downs, 0u) << "the click beside the box reached the window beneath it";
    Rect frame;
    platform::GetWindowRect(window, &frame);
    Click(frame.left + frame.Width() / 2, frame.top + frame.Height() / 2);
    EXPECT_TRUE(Pump([&] { return Of(platform::WM_LBUTTONDOWN).size() > downs; }));
}

// What the box shows of its text, read on the UI thread once the box is on the screen: its
// label's text (without the invisible wrap places) and whether the text needs scrolling.
struct ShownText {
    std::atomic<bool> read{false};  // set last, once the text and its scrolling are there
    std::string text;
    bool scrolls = false;
};

gboolean ReadShownText(gpointer data)
{
    auto* shown = static_cast<ShownText*>(data);
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        GtkWidget* widget = GTK_WIDGET(item->data);
        if (!GTK_IS_MESSAGE_DIALOG(widget) || !gtk_widget_get_mapped(widget))
            continue;
        GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(widget));
        GList* children = gtk_container_get_children(GTK_CONTAINER(area));
        GtkWidget* scroller = children && GTK_IS_SCROLLED_WINDOW(children->data) ? GTK_WIDGET(children->data) : nullptr;
        g_list_free(children);
        GtkWidget* viewport = scroller ? gtk_bin_get_child(GTK_BIN(scroller)) : nullptr;
        GtkWidget* label = viewport && GTK_IS_BIN(viewport) ? gtk_bin_get_child(GTK_BIN(viewport)) : nullptr;
        if (!label || !GTK_IS_LABEL(label) || gtk_widget_get_allocated_height(label) <= 1)
            continue;
        std::string text = gtk_label_get_text(GTK_LABEL(label));
        for (size_t at = text.find("\u200B"); at != std::string::npos; at = text.find("\u200B"))
            text.erase(at, std::strlen("\u200B"));
        GtkAdjustment* vertical = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller));
        shown->text = text;
        shown->scrolls = gtk_adjustment_get_upper(vertical) > gtk_adjustment_get_page_size(vertical) + 1;
        shown->read = true;
    }
    g_list_free(windows);
    return shown->read ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
}

// A box whose text has no blank to wrap at, as a dropped path of 4,000 bytes followed by the
// reason: the box stays on the screen and is drawn at once, the path is shortened in its middle
// so that the whole text, the reason with it, is seen without scrolling, and its OK button is
// there to be clicked.
TEST_F(GtkMessageBoxTest, ABoxWithATextWiderThanTheScreenStaysOnTheScreen)
{
    XScreen screen(s_display->Name());
    ASSERT_TRUE(screen.Open());
    const std::string head = "/media/card/";
    const std::string tail = "PICT0001.AVI";
    const std::string reason = "The file cannot be opened: it is not a recording of the recorder.";
    const std::string text = head + std::string(4000, 'x') + tail + "\n" + reason;
    std::atomic<bool> looked{false};
    ShownText shown;
    std::thread person([&] {
        const std::optional<TopWindow> box = screen.WaitForWindow(
            getpid(), [](const TopWindow& w) { return w.title == kBoxCaption; }, kShowLimit);
        ASSERT_TRUE(box);
        const Rect bounds = screen.Bounds();
        EXPECT_GE(box->rect.left, bounds.left);
        EXPECT_GE(box->rect.top, bounds.top);
        EXPECT_LE(box->rect.right, bounds.right) << "the box is no wider than the screen";
        EXPECT_LE(box->rect.bottom, bounds.bottom) << "the box is no taller than the screen";
        // The box as the person sees it, once it has been drawn.
        PixelBuffer shot;
        testsupport::PollUntil(
            [&] {
                shot = screen.Shot(bounds);
                return LitShare(shot, box->rect, kDarkLevel) > kLitShare;
            },
            kShowLimit);
        std::filesystem::create_directories(SHOTS_DIR);
        EXPECT_TRUE(platform::WritePngFile(shot, std::string(SHOTS_DIR) + "/message_box_long_path.png"));
        EXPECT_GT(LitShare(shot, box->rect, kDarkLevel), kLitShare) << "the box is drawn, its text wrapped";
        // The box is answered only once its text has been read from it.
        EXPECT_TRUE(testsupport::PollUntil([&] { return shown.read.load(); }, kShowLimit));
        looked = true;
        screen.Click(box->rect.right - 45, box->rect.bottom - 22);
    });
    const guint reading = g_timeout_add(100, &ReadShownText, &shown);
    const int answer = platform::MessageBox(nullptr, platform::ToUtf16(text), kBoxCaption16,
                                            platform::MB_OK | platform::MB_ICONINFORMATION);
    person.join();
    if (!shown.read)
        g_source_remove(reading);
    EXPECT_TRUE(looked);
    EXPECT_EQ(answer, platform::IDOK) << "the OK button lies on the screen and takes the click";
    ASSERT_TRUE(shown.read) << "the box's text was not found on the screen";
    EXPECT_FALSE(shown.scrolls) << "the whole text is seen without scrolling";
    EXPECT_EQ(shown.text.rfind(head, 0), 0u) << shown.text;
    EXPECT_NE(shown.text.find("x\u2026x"), std::string::npos) << "the path is shortened in its middle";
    const std::string end = tail + "\n" + reason;
    ASSERT_GE(shown.text.size(), end.size());
    EXPECT_EQ(shown.text.substr(shown.text.size() - end.size()), end) << "the reason stays whole";
}

}  // namespace
}  // namespace gtktest
