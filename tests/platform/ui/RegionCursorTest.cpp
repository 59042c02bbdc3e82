/*
 * Checks window regions and the mouse pointer. A region set on a child must cut it out of the
 * composed picture, of hit testing and of WindowFromPoint alike, and removing it must bring the
 * full rectangle back. The pointer tests move the mouse through the backend, pump the resulting
 * messages and compare the cursor the backend was given with the one GetCursor reports. The last
 * test confines the pointer to a rectangle and frees it again.
 */
#include "UiFixtures.h"

#include "platform/ui/Compose.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"

using namespace platform;
using uitest::HeadlessTest;

namespace {

class RegionCursorTest : public HeadlessTest {
protected:
    // Runs until the queue is empty, so the cursor messages caused by a mouse move have been
    // handled before a test looks at the result.
    void Drain()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!PreTranslateMessage(msg))
                DispatchMessage(msg);
    }
    static void Fill(HWND hwnd, uint32_t color)
    {
        WindowDC dc(hwnd);
        Rect client;
        GetClientRect(hwnd, &client);
        dc.Dc().FillSolidRect(client, color);
    }
    // The last cursor handed to the backend, or 0 if it was never given one.
    int LastCursor() const
    {
        const auto changes = m_backend->CursorChanges();
        return changes.empty() ? 0 : changes.back();
    }
};

TEST_F(RegionCursorTest, WindowRegionClipsCompositionAndHitTesting)
{
    HWND top = Make(nullptr, {0, 0, 100, 100}, WS_POPUP | WS_VISIBLE);
    HWND child = Make(top, {10, 10, 90, 90});
    Fill(top, 0x0000FF);
    Fill(child, 0x00FF00);
    const Region shape(Rect{0, 0, 40, 40});
    ASSERT_TRUE(SetWindowRgn(child, &shape, true));

    PixelBuffer picture;
    ASSERT_TRUE(ComposeWindow(top, &picture));
    PixelBuffer childOnly;
    ComposeWindow(child, &childOnly);
    // Read from the child's own picture, so the test needs no knowledge of the pixel format. The
    // child sits at (10, 10), so the parent's (15, 15) is this same pixel, and (70, 70) is the
    // child's (60, 60), outside the 40 x 40 shape.
    const uint32_t green = childOnly.Row(5)[5];
    EXPECT_EQ(picture.Row(15)[15], green) << "inside the shape";
    EXPECT_NE(picture.Row(70)[70], green) << "outside the shape the parent shows";
    EXPECT_EQ(childOnly.Row(60)[60], 0u) << "a shaped window alone has nothing outside its shape";

    EXPECT_EQ(WindowFromPoint({15, 15}), child);
    EXPECT_EQ(WindowFromPoint({70, 70}), top);
    EXPECT_EQ(SendMessage(child, WM_NCHITTEST, 0, MakeLParam(70, 70)), HTNOWHERE);

    Region got;
    EXPECT_EQ(GetWindowRgn(child, &got), SIMPLEREGION);
    EXPECT_EQ(got, shape);
    ASSERT_TRUE(SetWindowRgn(child, nullptr, true));
    EXPECT_EQ(GetWindowRgn(child, &got), REGION_ERROR);
    EXPECT_EQ(WindowFromPoint({70, 70}), child);
}

TEST_F(RegionCursorTest, PointerShapeFollowsThePartUnderIt)
{
    WindowClass handClass;
    handClass.name = u"HandTest";
    handClass.proc = DefWindowProc;
    handClass.cursor = LoadCursor(IDC_HAND);
    ASSERT_TRUE(RegisterClass(handClass));
    HWND top = Make(nullptr, {100, 100, 300, 250}, WS_POPUP | WS_VISIBLE | WS_THICKFRAME);
    WindowCreate create;
    create.className = u"HandTest";
    create.style = WS_CHILD | WS_VISIBLE;
    create.rect = {10, 10, 50, 50};
    create.parent = top;
    HWND hand = CreateWindowEx(create);
    ASSERT_NE(hand, nullptr);
    // Chooses its cursor itself; the result of 1 tells the sender of WM_SETCURSOR that the choice
    // is made and must not be replaced.
    HWND text = Make(top, {100, 10, 150, 50}, WS_VISIBLE, [](HWND, uint32_t m, WPARAM, LPARAM, LRESULT* result) {
        if (m != WM_SETCURSOR)
            return false;
        SetCursor(LoadCursor(IDC_IBEAM));
        *result = 1;
        return true;
    });
    ASSERT_NE(text, nullptr);
    // Screen points. The client area starts at (104, 104) behind the 4 pixel frame, so the hand
    // window covers 114 to 153 and the text window 204 to 253 across. (200, 200) hits neither and
    // shows the arrow.
    const struct {
        Point at;
        int cursor;
    } cases[] = {
        {{101, 175}, IDC_SIZEWE}, {{200, 101}, IDC_SIZENS}, {{101, 101}, IDC_SIZENWSE}, {{298, 101}, IDC_SIZENESW},
        {{200, 200}, IDC_ARROW},  {{124, 124}, IDC_HAND},   {{224, 124}, IDC_IBEAM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << "," << c.at.y);
        m_backend->MoveMouse(c.at);
        Drain();
        EXPECT_EQ(LastCursor(), c.cursor);
        EXPECT_EQ(CursorIdOf(GetCursor()), c.cursor);
    }
    DestroyWindow(hand);
}

TEST_F(RegionCursorTest, ClipCursorConfinesThePointer)
{
    EXPECT_EQ(LoadCursor(12345), nullptr);
    const Rect box{10, 20, 50, 60};
    ASSERT_TRUE(ClipCursor(&box));
    Rect got;
    EXPECT_TRUE(GetClipCursor(&got));
    EXPECT_EQ(got, box);
    m_backend->MoveMouse({200, 5});
    Point at;
    GetCursorPos(&at);
    // The right edge is exclusive, so x = 200 is held at 49, while y = 5 is raised to the top edge
    // at 20.
    EXPECT_EQ(at, (Point{49, 20}));
    ClipCursor(nullptr);
    EXPECT_FALSE(GetClipCursor(&got));
    m_backend->MoveMouse({200, 5});
    GetCursorPos(&at);
    EXPECT_EQ(at, (Point{200, 5}));
}

}  // namespace
