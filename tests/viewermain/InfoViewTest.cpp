/*
 * Drives the info panel inside a real main window and checks its axis buttons, its transparent
 * painting, its click messages and its date and time. The tests set the panel's text fields
 * directly, redraw, and then look at button state, window pixels or composed pictures.
 * CreateMainWindow has to come first in each test, since the panel is reached through the main
 * window's dialog.
 */
#include "MainWindowFixture.h"

#include "InfoView.h"

#include "platform/ui/Compose.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"

#include <ctime>

namespace viewermain {
namespace {

class InfoViewTest : public MainWindowTest {
protected:
    CInfoView& Panel() { return *m_dialog->InfoView(); }
    // Marks the whole panel, paints it at once and then empties the message queue, so that
    // whatever the painting set off has settled before a test looks.
    void Redraw()
    {
        platform::InvalidateRect(Panel().Handle(), nullptr, true);
        platform::UpdateWindow(Panel().Handle());
        Pump();
    }
    // Finds a switch by its control id, which is the first button's id plus the index. The same
    // sum serves as the command id in the click test.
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
        EXPECT_FALSE(platform::IsWindowVisible(Button(i)));
    }
    // Two values are given, so buttons 0 and 1 must appear after the redraw, while button 2 has no
    // value beside it and stays hidden.
    Panel().m_strLeftRight = u"0.10";
    Panel().m_strForwardBack = u"-0.20";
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
    // The same offset of 8, 8 is used later inside the switch image, so both pixels compared
    // belong to one point of the button.
    const platform::Point inside{place.left + 8, place.top + 8};
    {
        // The marker is painted straight into the panel's window before the redraw. If the panel
        // copied its key colour or its background over this place, the marker would be gone
        // afterwards.
        platform::WindowDC dc(Panel().Handle());
        dc.Dc().FillSolidRect(place, kMarker);
    }
    Panel().m_strForwardBack = u"-0.20";
    Panel().m_strUpDown = u"0.98";
    Redraw();
    ASSERT_TRUE(Panel().IsButtonShown(1));
    {
        platform::WindowDC dc(Panel().Handle());
        EXPECT_EQ(dc.Dc().GetPixel(inside.x, inside.y), kMarker);
    }
    platform::PixelBuffer picture;
    // Composing adds the child buttons on top of the panel, so this picture must show the switch
    // where the panel's own surface still holds the marker.
    ASSERT_TRUE(platform::ComposeWindow(Panel().Handle(), &picture));
    const auto switches = platform::LoadBitmapResource(310);
    ASSERT_TRUE(switches);
    // The switch images are squares side by side, as wide as they are high. With an edge of 16,
    // the checked image's pixel is read at x = 2 * 16 + 8 = 40.
    const int edge = place.Height();
    EXPECT_EQ(picture.At(inside.x, inside.y) & 0xFFFFFF, switches->Pixels().At(kChecked * edge + 8, 8) & 0xFFFFFF);
    // The key is a COLORREF, with red in the low byte, and has to be turned into pixel order
    // before it is compared.
    const uint32_t key = platform::ColorRefToPixel(CInfoView::kTransparentKey);
    int keyed = 0;
    for (const uint32_t pixel : picture.pixels)
        keyed += (pixel & 0xFFFFFF) == (key & 0xFFFFFF) ? 1 : 0;
    EXPECT_EQ(keyed, 0);
    std::filesystem::create_directories(SHOTS_DIR);
    EXPECT_TRUE(m_backend->WritePng(Panel().Handle(), std::string(SHOTS_DIR) + "/info-panel-buttons.png"));
}

TEST_F(InfoViewTest, AClickTogglesTheButtonAndTellsTheMainWindow)
{
    CreateMainWindow();
    std::vector<std::pair<platform::WPARAM, platform::LPARAM>> heard;
    // Records the message and returns false so that it is still handled as usual. The hook sees
    // messages as they are pumped, hence the Pump after each click.
    platform::SetPreTranslateHook(m_dialog->Handle(), [&heard](platform::MSG& msg) {
        if (msg.message == platform::WM_APP)
            heard.emplace_back(msg.wParam, msg.lParam);
        return false;
    });
    for (int click = 0; click < 2; ++click) {
        platform::SendMessage(Panel().Handle(), platform::WM_COMMAND, CInfoView::kFirstButtonId + 1, 0);
        Pump();
    }
    platform::SendMessage(Panel().Handle(), platform::WM_COMMAND, CInfoView::kFirstButtonId + 3, 0);
    Pump();
    // Each pair holds the button index and its new state. The first click gives 0, so the button
    // started checked; the second gives 1 again. The id three past the first must add nothing.
    const std::vector<std::pair<platform::WPARAM, platform::LPARAM>> expected{{1, 0}, {1, 1}};
    EXPECT_EQ(heard, expected);
}

TEST_F(InfoViewTest, DateAndTimeFollowTheRecordingStartAndThePlayPosition)
{
    CreateMainWindow();
    InfoViewSource source;
    source.currentFile = 1;
    std::tm start{};
    start.tm_year = 2026 - 1900;
    start.tm_mon = 0;
    start.tm_mday = 1;
    start.tm_hour = 12;
    start.tm_min = 59;
    start.tm_sec = 58;
    // Lets mktime work out daylight saving itself, so the local hour stays 12.
    start.tm_isdst = -1;
    source.start = std::mktime(&start);
    source.playPos = 75;
    struct Case {
        int32_t frameRate;
        const char16_t* time;
    };
    // At 25 frames a second, position 75 is 3 seconds in, which carries 12:59:58 over to 13:00:01.
    // A rate of 0 must leave the start time as it is.
    for (const Case c : {Case{25, u"13:00:01"}, Case{0, u"12:59:58"}}) {
        source.frameRate = c.frameRate;
        // The lambda copies the source, so the frame rate has to be set before this call.
        Panel().SetReaders([source] { return source; }, [](uint32_t) { return std::u16string(); });
        platform::DeviceContext dc;
        dc.SelectBitmap(dc.CreateCompatibleBitmap(300, 100));
        Panel().DrawDateTime(dc, 10, 10);
        EXPECT_EQ(Panel().m_strDate, u"2026/01/01");
        EXPECT_EQ(Panel().m_strTime, c.time);
    }
    Panel().m_nHighlight = 1;
    Panel().m_strSpeed = u"-";
    Panel().m_strUpDown = u"0.98";
    Redraw();
    Shot("info-panel");
}

}  // namespace
}  // namespace viewermain
