/*
 * Drives the sensor panel inside a real main window and checks its axis buttons, key colour,
 * no-data frame, RO1 picture, clicks and clock. Texts and flags are set on the panel directly,
 * while the recording's state comes through the readers given to SetReaders. The picture tests set
 * the state, redraw, and then read the composed window, where the child buttons lie over the
 * panel's own drawing. CreateMainWindow has to come first, because Panel() goes through the
 * dialog.
 */
#include "MainWindowFixture.h"

#include "gsensor/InfoView.h"

#include "platform/ui/Compose.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"

#include <ctime>

namespace viewermain {
namespace {

// Where the panel draws the RO1 picture.
constexpr int kRo1Left = 232;
constexpr int kRo1Top = 10;

class InfoViewTest : public MainWindowTest {
protected:
    CInfoView& Panel() { return *m_dialog->InfoView(); }
    // Marks the whole panel for repainting, has it painted at once, then lets the messages that
    // follow run, so later checks see the finished state.
    void Redraw()
    {
        platform::InvalidateRect(Panel().Handle(), nullptr, true);
        platform::UpdateWindow(Panel().Handle());
        Pump();
    }
    // The panel as the map-and-panel layouts show it, whatever the start-up layout.
    void ShowPanelAt(int x, int y, int width, int height)
    {
        platform::MoveWindow(Panel().Handle(), x, y, width, height, true);
        platform::ShowWindow(Panel().Handle(), platform::SW_SHOWNORMAL);
        Pump();
    }
    // These pictures are for looking at; the test fails only if one cannot be written.
    void Save(const std::string& name)
    {
        std::filesystem::create_directories(SHOTS_DIR);
        EXPECT_TRUE(m_backend->WritePng(Panel().Handle(), std::string(SHOTS_DIR) + "/" + name + ".png"));
    }
    // The pixels of the RO1 picture's place in the panel's picture that are not those of
    // picture `id` (black for 0).
    int Ro1AreaMismatches(const platform::PixelBuffer& panel, int id)
    {
        // Stays empty for id 0, which makes every pixel of the area expected black.
        std::shared_ptr<platform::Bitmap> bitmap;
        if (id != 0)
            bitmap = platform::LoadBitmapResource(id);
        int wrong = 0;
        for (int y = 0; y < Panel().PictureHeight(); ++y)
            for (int x = 0; x < Panel().PictureWidth(); ++x) {
                // The area is PictureWidth by PictureHeight; where the bitmap is smaller, the rest
                // must be black too.
                const bool drawn = bitmap && bitmap->Pixels().Contains(x, y);
                // Masking the top byte leaves only the colour to be compared.
                const uint32_t want = drawn ? bitmap->Pixels().At(x, y) & 0xFFFFFF : 0;
                wrong += (panel.At(kRo1Left + x, kRo1Top + y) & 0xFFFFFF) == want ? 0 : 1;
            }
        return wrong;
    }
    // The buttons' ids follow one another from kFirstButtonId, so the index is also the axis.
    platform::HWND Button(int index) const
    {
        return platform::GetDlgItem(m_dialog->InfoView()->Handle(), CInfoView::kFirstButtonId + index);
    }
};

TEST_F(InfoViewTest, AxisButtonsShowBesideTheirValuesAndStartChecked)
{
    CreateMainWindow();
    for (int i = 0; i < CInfoView::kButtonCount; ++i) {
        ASSERT_NE(Button(i), nullptr);
        // No line has a text yet, and a button shows only beside a value.
        EXPECT_FALSE(platform::IsWindowVisible(Button(i)));
    }
    // Only two of the lines get a text, so the button at index 2 must stay hidden after the same
    // redraw.
    Panel().SetLineText(InfoLine::LeftRight, u"0.10");
    Panel().SetLineText(InfoLine::ForwardBack, u"-0.20");
    Redraw();
    EXPECT_TRUE(Panel().IsButtonShown(0));
    EXPECT_TRUE(Panel().IsButtonShown(1));
    EXPECT_FALSE(Panel().IsButtonShown(2));
    EXPECT_TRUE(platform::IsWindowVisible(Button(0)));
    // The no-data switch leaves only the frame: the buttons go.
    Panel().SetNoData(true);
    Redraw();
    for (int i = 0; i < CInfoView::kButtonCount; ++i)
        EXPECT_FALSE(Panel().IsButtonShown(i)) << i;
}

// The panel's picture reaches the window without its key colour: the places of the shown buttons
// keep what the window held there, the buttons show over them, and the key shows nowhere.
TEST_F(InfoViewTest, ThePanelLeavesTheShownButtonsPlacesAloneAndItsKeyColourNeverShows)
{
    constexpr uint32_t kMarker = 0x3366CC;
    constexpr int kChecked = 2;  // the axis switches' checked image
    CreateMainWindow();
    // The panel as the map-and-panel layouts show it, whatever the start-up layout.
    platform::MoveWindow(Panel().Handle(), 20, 20, 300, 150, true);
    platform::ShowWindow(Panel().Handle(), platform::SW_SHOWNORMAL);
    Pump();
    const platform::Rect place = CInfoView::ButtonRect(1);
    // A point 8 pixels inside the button's corner, used for all the colour checks below.
    const platform::Point inside{place.left + 8, place.top + 8};
    {
        // Paints the marker straight onto the window before the redraw; if the panel then drew
        // over the button's place, the marker would be lost. The block releases the device context
        // before the panel paints.
        platform::WindowDC dc(Panel().Handle());
        dc.Dc().FillSolidRect(place, kMarker);
    }
    Panel().SetLineText(InfoLine::ForwardBack, u"-0.20");
    Panel().SetLineText(InfoLine::UpDown, u"0.98");
    Redraw();
    ASSERT_TRUE(Panel().IsButtonShown(1));
    {
        platform::WindowDC dc(Panel().Handle());
        // This reads the panel's own surface, without the child button, so the marker must still
        // be there.
        EXPECT_EQ(dc.Dc().GetPixel(inside.x, inside.y), kMarker);
    }
    platform::PixelBuffer picture;
    // Composing lays the child windows over the panel, so the same point now shows the button's
    // image instead of the marker.
    ASSERT_TRUE(platform::ComposeWindow(Panel().Handle(), &picture));
    const auto switches = platform::LoadBitmapResource(310);
    ASSERT_TRUE(switches);
    const int edge = place.Height();
    // The images stand side by side in one strip, each as wide as the button is high. The checked
    // one therefore begins at 2 * edge, and adding 8 reaches the same inner point.
    EXPECT_EQ(picture.At(inside.x, inside.y) & 0xFFFFFF, switches->Pixels().At(kChecked * edge + 8, 8) & 0xFFFFFF);
    // The key is a colour reference and the picture holds pixels, so it is converted before the
    // comparison.
    const uint32_t key = platform::ColorRefToPixel(CInfoView::kTransparentKey);
    int keyed = 0;
    for (const uint32_t pixel : picture.pixels)
        keyed += (pixel & 0xFFFFFF) == (key & 0xFFFFFF) ? 1 : 0;
    EXPECT_EQ(keyed, 0);
    std::filesystem::create_directories(SHOTS_DIR);
    EXPECT_TRUE(m_backend->WritePng(Panel().Handle(), std::string(SHOTS_DIR) + "/info-panel-buttons.png"));
}

// Without data the panel is its frame on black, whatever texts it holds.
TEST_F(InfoViewTest, WithoutDataThePanelIsABlackRectangleInAGreyFrame)
{
    CreateMainWindow();
    ShowPanelAt(20, 20, 300, 150);
    // A text and the highlight are set on purpose: neither may show through once there is no data.
    Panel().SetLineText(InfoLine::LeftRight, u"+0.10G");
    Panel().SetHighlight(true);
    Panel().SetNoData(true);
    Redraw();
    platform::PixelBuffer picture;
    ASSERT_TRUE(platform::ComposeWindow(Panel().Handle(), &picture));
    const uint32_t frame = platform::ColorRefToPixel(0xCCCCCC) & 0xFFFFFF;
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // The frame is one pixel wide along the window's border.
            const bool edge = x == 0 || y == 0 || x == picture.width - 1 || y == picture.height - 1;
            wrong += (picture.At(x, y) & 0xFFFFFF) == (edge ? frame : 0) ? 0 : 1;
        }
    EXPECT_EQ(wrong, 0);
    for (int i = 0; i < CInfoView::kButtonCount; ++i)
        EXPECT_FALSE(platform::IsWindowVisible(Button(i))) << i;
    Save("info-panel-no-data");
}

// The RO1 picture: off (308) or on (309) as the recording's user data says, none while the
// state is not known or no recording is current.
TEST_F(InfoViewTest, TheRo1PictureFollowsTheRecordersSwitch)
{
    CreateMainWindow();
    ShowPanelAt(20, 20, 300, 150);
    // With an empty picture area the loops would compare nothing and the test would pass for no
    // reason.
    ASSERT_GT(Panel().PictureWidth(), 0);
    struct Case {
        int32_t currentFile;
        int32_t ro1State;
        int picture;  // 0: none
    };
    // A state of -1 means it is not known. The last case has the switch on but no current
    // recording, and that alone must hide the picture.
    for (const Case c : {Case{1, 0, 308}, Case{1, 1, 309}, Case{1, -1, 0}, Case{0, 1, 0}}) {
        SCOPED_TRACE(::testing::Message() << c.currentFile << " " << c.ro1State);
        InfoViewSource source;
        source.currentFile = c.currentFile;
        source.ro1State = c.ro1State;
        // The reader captures the source by value, so each case needs readers of its own.
        Panel().SetReaders([source] { return source; }, [](uint32_t) { return std::u16string(); });
        Redraw();
        platform::PixelBuffer picture;
        ASSERT_TRUE(platform::ComposeWindow(Panel().Handle(), &picture));
        EXPECT_EQ(Ro1AreaMismatches(picture, c.picture), 0);
        if (c.picture != 0) {
            // Comparing with the other picture guards against a match that both would give.
            EXPECT_GT(Ro1AreaMismatches(picture, c.picture == 308 ? 309 : 308), 0) << "the two pictures differ";
        }
        if (c.ro1State == 1 && c.currentFile == 1)
            Save("info-panel-ro1-on");
    }
}

TEST_F(InfoViewTest, AClickTogglesTheButtonAndTellsTheMainWindow)
{
    CreateMainWindow();
    std::vector<std::pair<platform::WPARAM, platform::LPARAM>> heard;
    // Notes the panel's WM_APP messages and returns false, so that they still go on to the window.
    platform::SetPreTranslateHook(m_dialog->Handle(), [&heard](platform::MSG& msg) {
        if (msg.message == platform::WM_APP)
            heard.emplace_back(msg.wParam, msg.lParam);
        return false;
    });
    for (int click = 0; click < 2; ++click) {
        // Sends the command that a press of the second axis button gives its parent.
        platform::SendMessage(Panel().Handle(), platform::WM_COMMAND, CInfoView::kFirstButtonId + 1, 0);
        Pump();
    }
    // Index 3 must tell the main window nothing: the expected list still has two messages.
    platform::SendMessage(Panel().Handle(), platform::WM_COMMAND, CInfoView::kFirstButtonId + 3, 0);
    Pump();
    // Each pair is the axis and its new state. The button starts checked, so the first click gives
    // 0 and the second 1.
    const std::vector<std::pair<platform::WPARAM, platform::LPARAM>> expected{{1, 0}, {1, 1}};
    EXPECT_EQ(heard, expected);
}

TEST_F(InfoViewTest, DateAndTimeFollowTheRecordingStartAndThePlayPosition)
{
    CreateMainWindow();
    InfoViewSource source;
    source.currentFile = 1;
    std::tm start{};
    // tm_year counts from 1900 and tm_mon from 0, so this is the first of January 2026.
    start.tm_year = 2026 - 1900;
    start.tm_mon = 0;
    start.tm_mday = 1;
    start.tm_hour = 12;
    start.tm_min = 59;
    start.tm_sec = 58;
    // Leaves it to mktime to find out whether daylight saving applies; the fields are local time.
    start.tm_isdst = -1;
    source.start = std::mktime(&start);
    source.playPos = 75;
    struct Case {
        int32_t frameRate;
        const char16_t* time;
    };
    // 75 frames at 25 a second are 3 seconds, which carry 12:59:58 over the minute and the hour to
    // 13:00:01. A frame rate of 0 must not be divided by, and the start time shows unchanged.
    for (const Case c : {Case{25, u"13:00:01"}, Case{0, u"12:59:58"}}) {
        source.frameRate = c.frameRate;
        Panel().SetReaders([source] { return source; }, [](uint32_t) { return std::u16string(); });
        // Draws into a bitmap off the screen; Date() and Time() are read only after this drawing.
        platform::DeviceContext dc;
        dc.SelectBitmap(dc.CreateCompatibleBitmap(300, 100));
        Panel().DrawDateTime(dc, 10, 10);
        EXPECT_EQ(Panel().Date(), u"2026/01/01");
        EXPECT_EQ(Panel().Time(), c.time);
    }
    // From here on the panel is filled for the saved pictures, and no pixel is compared.
    Panel().SetHighlight(true);
    Panel().SetSpeed(u"-");
    Panel().SetLineText(InfoLine::UpDown, u"0.98");
    Redraw();
    Shot("info-panel");
    ShowPanelAt(20, 20, 300, 150);
    Panel().SetSpeed(u"42");
    Panel().SetLineText(InfoLine::LeftRight, u"+0.12G");
    // The sign is the full-width form U+FF0D, not the ASCII hyphen used in the other tests.
    Panel().SetLineText(InfoLine::ForwardBack, u"\uFF0D0.34G");
    Redraw();
    Save("info-panel-with-data");
}

}  // namespace
}  // namespace viewermain
