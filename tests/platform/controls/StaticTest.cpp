/*
 * Tests the static control's images, clicks, colours and text formats. Messages set up a control,
 * then the tests read its answers, the messages logged at the parent, or the pixels of a snapshot.
 * Simulated input has to be drained before the log is read. The last test needs no window, because
 * the mapping from style to text format is a plain function.
 */
#include "ButtonFixtures.h"

#include "platform/controls/Static.h"
#include "platform/controls/StaticPaint.h"
#include "platform/gfx/StockIcons.h"
#include "platform/ui/IconLoad.h"

using namespace platform;
using controltest::ControlTest;
using controltest::Drain;

namespace {

class StaticTest : public ControlTest {
protected:
    // The id matters to several tests: CommandsFrom looks up notifications by it, and the colour
    // test's parent uses it to choose which static to answer for.
    HWND MakeStatic(HWND parent, uint32_t style, Rect rect, int id, const std::u16string& text = u"")
    {
        return MakeControl(parent, u"Static", style, rect, id, text);
    }
};

TEST_F(StaticTest, ImagesRoundTripByTypeAndAnswerThePreviousOne)
{
    HWND parent = MakeParent();
    HWND picture = MakeStatic(parent, SS_BITMAP, {0, 0, 32, 32}, 1);
    HBITMAP bitmap = MakeBitmapHandle(Bitmap::CreateColor(4, 4, 0x0000FF));
    HICON icon = LoadIcon(IDI_INFORMATION);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(SendMessage(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
    EXPECT_EQ(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
    // Setting a null image takes the bitmap out and hands its handle back to the caller. That is
    // why the following STM_SETICON finds no previous image and answers 0.
    EXPECT_EQ(SendMessage(picture, STM_SETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
    EXPECT_EQ(SendMessage(picture, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0), 0);
    EXPECT_EQ(SendMessage(picture, STM_GETICON, 0, 0), reinterpret_cast<LRESULT>(icon));
    // STM_SETICON and STM_SETIMAGE with IMAGE_ICON share one image, so either message pair can
    // read what the other has set.
    EXPECT_EQ(SendMessage(picture, STM_GETIMAGE, IMAGE_ICON, 0), reinterpret_cast<LRESULT>(icon));
    // An image type the control does not know is answered with 0, not with the icon it holds.
    EXPECT_EQ(SendMessage(picture, STM_SETIMAGE, 7, 0), 0);
    DeleteBitmapHandle(bitmap);
}

// With SS_NOTIFY a click is the static's; without it the click falls through to what lies below.
TEST_F(StaticTest, ClicksNotifyOnlyWithTheNotifyStyle)
{
    HWND parent = MakeParent();
    HWND label = MakeStatic(parent, SS_LEFT, {10, 10, 110, 30}, 300, u"Label");
    HWND link = MakeStatic(parent, SS_LEFT | SS_NOTIFY, {10, 40, 110, 60}, 301, u"Link");
    m_backend->Click(CentreOf(label), VK_LBUTTON);
    m_backend->DoubleClick(CentreOf(link), VK_LBUTTON);
    // The clicks arrive as queued messages, so nothing can be expected in the log before they have
    // been handled.
    Drain();
    EXPECT_TRUE(CommandsFrom(300).empty());
    EXPECT_EQ(SendMessage(label, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
    const auto parentPresses = m_log->Of(WM_LBUTTONDOWN);
    // The one press at the parent comes from the click on the label. The presses on the link stay
    // with the link and do not add to the count.
    ASSERT_EQ(parentPresses.size(), 1u);
    EXPECT_EQ(parentPresses[0].hwnd, parent);
    // A double click reports its first press as an ordinary click, so STN_CLICKED comes before
    // STN_DBLCLK.
    EXPECT_EQ(CommandsFrom(301), (std::vector<unsigned>{STN_CLICKED, STN_DBLCLK}));

    // Code that adds SS_NOTIFY later (a hyperlink label does) gets the clicks from then on.
    SetWindowLongPtr(label, GWL_STYLE, GetWindowLongPtr(label, GWL_STYLE) | SS_NOTIFY);
    m_backend->Click(CentreOf(label), VK_LBUTTON);
    Drain();
    EXPECT_EQ(CommandsFrom(300), std::vector<unsigned>{STN_CLICKED});
}

// The main window answers white text on a black brush for static 300: those are the pixels.
TEST_F(StaticTest, TheParentsColourAnswerIsWhatPaints)
{
    HWND parent = MakeParent({0, 0, 300, 100}, [](HWND, uint32_t m, WPARAM w, LPARAM l, LRESULT* result) {
        // Returning false leaves the message to the default handling. Static 302 therefore keeps
        // the standard colours and serves as the comparison.
        if (m != WM_CTLCOLORSTATIC || GetDlgCtrlID(reinterpret_cast<HWND>(l)) != 300)
            return false;
        auto* dc = reinterpret_cast<DeviceContext*>(w);
        dc->SetTextColor(0xFFFFFF);
        dc->SetBkColor(0x000000);
        *result = reinterpret_cast<LRESULT>(SolidBrushHandle(0x000000));
        return true;
    });
    HWND speed = MakeStatic(parent, SS_LEFT, {0, 0, 120, 24}, 300, u"88 km/h");
    HWND plain = MakeStatic(parent, SS_LEFT, {0, 30, 120, 54}, 302, u"88 km/h");
    const PixelBuffer answered = Snapshot(speed);
    const PixelBuffer standard = Snapshot(plain);
    int white = 0;
    for (uint32_t p : answered.pixels) {
        white += controltest::Near(p, 0xFFFFFF);
        // No pixel may keep the theme's face colour: the brush has to cover the whole control, and
        // the text background has to match it.
        EXPECT_NE(p, DefaultTheme().face);
    }
    // This is the bottom right pixel of the 120 by 24 control, well clear of the text, so it shows
    // the brush alone.
    EXPECT_EQ(answered.At(119, 23), 0x000000u);
    EXPECT_GT(white, 10);
    EXPECT_EQ(standard.At(119, 23), DefaultTheme().face);
    int dark = 0;
    for (uint32_t p : standard.pixels)
        dark += controltest::Near(p, 0x000000);
    EXPECT_GT(dark, 10);
}

TEST_F(StaticTest, CentredBitmapsFillTheBorderWithTheirCornerColour)
{
    auto picture = Bitmap::CreateColor(6, 4, 0x00FF00);
    // One pixel of another colour marks the place of the picture. It is set before the handle is
    // made from the bitmap.
    picture->Pixels().At(3, 2) = ColorRefToPixel(0x0000FF);
    HWND parent = MakeParent();
    HWND centred = MakeStatic(parent, SS_BITMAP | SS_CENTERIMAGE, {0, 0, 20, 20}, 1);
    HWND corner = MakeStatic(parent, SS_BITMAP, {30, 0, 50, 20}, 2);
    HBITMAP handle = MakeBitmapHandle(picture);
    SendMessage(centred, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(handle));
    SendMessage(corner, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(handle));
    const PixelBuffer c = Snapshot(centred);
    EXPECT_EQ(c.At(0, 0), 0x00FF00u);
    // The 6 by 4 picture starts at (20 - 6) / 2 = 7 across and (20 - 4) / 2 = 8 down, so the
    // marked pixel (3, 2) lands at (10, 10).
    EXPECT_EQ(c.At(7 + 3, 8 + 2), 0x0000FFu);
    const PixelBuffer k = Snapshot(corner);
    EXPECT_EQ(k.At(3, 2), 0x0000FFu);
    // Without SS_CENTERIMAGE the picture stays at the top left in its own size, and the rest of
    // the control keeps the face colour.
    EXPECT_EQ(k.At(15, 15), DefaultTheme().face);
    // Both controls show the same handle, so it is deleted only after the second snapshot.
    DeleteBitmapHandle(handle);
}

TEST_F(StaticTest, TextFormatsFollowTheStyle)
{
    // Plain left, centred and right text wraps at words. SS_CENTERIMAGE and SS_ENDELLIPSIS turn
    // wrapping off, and DrawText honours DT_VCENTER only together with DT_SINGLELINE. DT_LEFT is
    // 0, so SS_LEFTNOWORDWRAP must give no flag at all. The comparison is exact, which makes a
    // surplus flag fail as well.
    const std::pair<uint32_t, unsigned> cases[] = {
        {SS_LEFT, DT_LEFT | DT_WORDBREAK},
        {SS_CENTER, DT_CENTER | DT_WORDBREAK},
        {SS_RIGHT | SS_NOPREFIX, DT_RIGHT | DT_WORDBREAK | DT_NOPREFIX},
        {SS_SIMPLE, DT_LEFT | DT_SINGLELINE},
        {SS_LEFTNOWORDWRAP, DT_LEFT},
        {SS_CENTER | SS_CENTERIMAGE, DT_CENTER | DT_SINGLELINE | DT_VCENTER},
        {SS_LEFT | SS_ENDELLIPSIS, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS},
    };
    for (const auto& [style, format] : cases)
        EXPECT_EQ(StaticTextFormat(style), format) << std::hex << style;
}

}  // namespace
