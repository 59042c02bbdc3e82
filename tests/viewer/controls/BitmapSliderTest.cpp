#include "OwnDrawnFixture.h"

#include "controls/BitmapSlider/BitmapSlider.h"

#include "platform/ui/DialogCodes.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr int kSliderId = 1088;
constexpr int kChannel = 9101;
constexpr int kActiveChannel = 9102;
constexpr int kThumb = 9103;
constexpr int kActiveThumb = 9104;
constexpr uint32_t kKey = 0xFF00FF;
constexpr uint32_t kOwnerBack = 0x3F3F3F;
constexpr uint32_t kTrack = 0x5A5A5A;
constexpr uint32_t kFill = 0xD77800;
constexpr uint32_t kThumbFace = 0xE8E8E8;
constexpr uint32_t kThumbPressed = 0xFFFFFF;
constexpr Point kSliderAt{20, 40};
constexpr int kWidth = 200;
constexpr int kHeight = 20;

// A rounded track on the key colour: grey, or filled in the accent for the active channel.
void PaintChannel(DeviceContext& dc, uint32_t track, uint32_t background = kKey)
{
    dc.FillSolidRect({0, 0, kWidth, kHeight}, background);
    dc.SelectPen(Pen::Solid(track));
    dc.SelectBrush(Brush::Solid(track));
    dc.RoundRect({4, 7, kWidth - 4, 13}, 6, 6);
}

// A round thumb on the key colour with a thin dark ring.
void PaintThumb(DeviceContext& dc, uint32_t face)
{
    dc.FillSolidRect({0, 0, kHeight, kHeight}, kKey);
    dc.SelectPen(Pen::Solid(0x202020));
    dc.SelectBrush(Brush::Solid(face));
    dc.Ellipse({1, 1, kHeight - 1, kHeight - 1});
}

struct Posted {
    uint32_t message;
    WPARAM id;
    LPARAM position;
    bool operator==(const Posted& o) const { return message == o.message && id == o.id && position == o.position; }
};
std::ostream& operator<<(std::ostream& out, const Posted& p)
{
    return out << std::hex << p.message << std::dec << "(" << p.id << ", " << p.position << ")";
}

class BitmapSliderTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        owndrawn::RegisterPicture(kChannel, kWidth, kHeight, [](DeviceContext& dc) { PaintChannel(dc, kTrack); });
        owndrawn::RegisterPicture(kActiveChannel, kWidth, kHeight, [](DeviceContext& dc) { PaintChannel(dc, kFill); });
        owndrawn::RegisterPicture(kThumb, kHeight, kHeight, [](DeviceContext& dc) { PaintThumb(dc, kThumbFace); });
        owndrawn::RegisterPicture(kActiveThumb, kHeight, kHeight,
                                  [](DeviceContext& dc) { PaintThumb(dc, kThumbPressed); });
        WindowClass ownerClass;
        ownerClass.name = u"SliderTestOwner";
        ownerClass.proc = DefWindowProc;
        ownerClass.hasBackground = true;
        ownerClass.background = kOwnerBack;
        RegisterClass(ownerClass);
        WindowCreate create;
        create.className = ownerClass.name;
        create.style = WS_POPUP | WS_VISIBLE;
        create.rect = {0, 0, 260, 120};
        auto log = m_log;
        create.proc = [log](HWND h, uint32_t m, WPARAM w, LPARAM l) {
            log->Add({h, m, w, l, std::this_thread::get_id()});
            return DefWindowProc(h, m, w, l);
        };
        m_owner = CreateWindowEx(create);
        m_made.push_back(m_owner);
        m_slider = CBitmapSlider::Create({kSliderAt.x, kSliderAt.y, kSliderAt.x + kWidth, kSliderAt.y + kHeight},
                                         m_owner, kSliderId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
        ASSERT_NE(m_slider, nullptr);
        ASSERT_TRUE(m_slider->SetBitmapChannel(kChannel, kActiveChannel, true, kKeyFromPixel));
        ASSERT_TRUE(m_slider->SetBitmapThumb(kThumb, kActiveThumb, true, kKeyFromPixel));
        m_slider->DrawFocusRect(false);
    }

    // The slider's messages its owner received, in order.
    std::vector<Posted> Heard()
    {
        owndrawn::Drain();
        std::vector<Posted> out;
        for (const uitest::Logged& entry : m_log->All())
            if (entry.message >= WM_SLIDER_PRESSED && entry.message <= WM_SLIDER_MOVED)
                out.push_back({entry.message, entry.wParam, entry.lParam});
        m_log->Clear();
        return out;
    }
    // Mouse input at a point of the slider's client area, as a person gives it.
    void Press(int x)
    {
        Input(x, [] { DeliverMouseButton(VK_LBUTTON, true, false); });
    }
    void Move(int x)
    {
        Input(x, [] {});
    }
    void Release(int x)
    {
        Input(x, [] { DeliverMouseButton(VK_LBUTTON, false, false); });
    }
    template <typename Then>
    void Input(int x, Then&& then)
    {
        DeliverMouseMove({kSliderAt.x + x, kSliderAt.y + kHeight / 2});
        then();
        owndrawn::Drain();
    }
    uint32_t Pixel(int x, int y)
    {
        UpdateWindow(m_owner);
        UpdateWindow(m_slider->Handle());
        WindowDC dc(m_slider->Handle());
        return dc.Dc().GetPixel(x, y);
    }

    HWND m_owner = nullptr;
    CBitmapSlider* m_slider = nullptr;
};

// Track length 200 - 20 = 180 pixels for 0..100: the thumb centre of position p is at
// 10 + 1.8 p.
TEST_F(BitmapSliderTest, PressOffTheThumbJumpsThereAndHoldsAtTheEnds)
{
    m_slider->SetPos(0);
    Press(100);
    Move(300);
    Move(400);
    Move(-50);
    Move(-80);
    Release(-80);
    const std::vector<Posted> expected{{WM_SLIDER_PRESSED, kSliderId, 0},
                                       {WM_SLIDER_MOVING, kSliderId, 50},
                                       {WM_SLIDER_MOVING, kSliderId, 100},
                                       {WM_SLIDER_MOVING, kSliderId, 0},
                                       {WM_SLIDER_MOVED, kSliderId, 0}};
    EXPECT_EQ(Heard(), expected);
    EXPECT_FALSE(m_slider->IsDragging());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(BitmapSliderTest, PressOnTheThumbKeepsTheGrabOffset)
{
    m_slider->SetPos(50);  // centre at 100
    Press(105);
    Move(123);  // centre 118: (118 - 10) / 180 = 60 %
    Release(123);
    const std::vector<Posted> expected{
        {WM_SLIDER_PRESSED, kSliderId, 50}, {WM_SLIDER_MOVING, kSliderId, 60}, {WM_SLIDER_MOVED, kSliderId, 60}};
    EXPECT_EQ(Heard(), expected);
}

// The player's frames reach the slider while the person drags its thumb (told before the drag's
// seek): the thumb stays under the pointer and the release tells where the person left it.
TEST_F(BitmapSliderTest, APositionSetDuringADragNeitherMovesTheThumbNorTheRelease)
{
    m_slider->SetPos(50);  // centre at 100
    Press(100);
    Move(154);  // centre 154: 80 %
    EXPECT_EQ(m_slider->SetPos(20), m_slider->Pos2Pixel(80)) << "the thumb left the pointer";
    EXPECT_EQ(m_slider->GetPos(), 80);
    Release(154);
    const std::vector<Posted> expected{
        {WM_SLIDER_PRESSED, kSliderId, 50}, {WM_SLIDER_MOVING, kSliderId, 80}, {WM_SLIDER_MOVED, kSliderId, 80}};
    EXPECT_EQ(Heard(), expected);
    m_slider->SetPos(20);
    EXPECT_EQ(m_slider->GetPos(), 20) << "after the release the owner places the thumb again";
}

// The position slider before anything is open has the range 0..0: the thumb stays at the
// start, nothing moves, and the release is still told so the owner can end its drag.
TEST_F(BitmapSliderTest, EmptyRangeKeepsTheThumbAtTheStart)
{
    m_slider->SetRange(0, 0);
    EXPECT_EQ(m_slider->SetPos(7), 10);
    EXPECT_EQ(m_slider->GetPos(), 0);
    Press(150);
    Move(190);
    Move(20);
    Release(20);
    const std::vector<Posted> expected{{WM_SLIDER_PRESSED, kSliderId, 0}, {WM_SLIDER_MOVED, kSliderId, 0}};
    EXPECT_EQ(Heard(), expected);
    EXPECT_EQ(Pixel(10, 10), kThumbFace);
}

// A channel no wider than the thumb has no track either.
TEST_F(BitmapSliderTest, TrackWithoutLengthKeepsTheThumbAtTheStart)
{
    m_slider->SetWidth(20);
    EXPECT_EQ(m_slider->SetPos(40), 10);
    Press(15);
    Move(18);
    Release(18);
    const std::vector<Posted> expected{{WM_SLIDER_PRESSED, kSliderId, 40}, {WM_SLIDER_MOVED, kSliderId, 40}};
    EXPECT_EQ(Heard(), expected);
}

TEST_F(BitmapSliderTest, KeysMoveAndTellTheRelease)
{
    struct Case {
        int start;
        uint32_t key;
        int expected;
    };
    m_slider->SetPageSize(25);
    for (const Case& c : {Case{50, VK_NEXT, 75}, Case{90, VK_NEXT, 100}, Case{100, VK_NEXT, 100}, Case{10, VK_PRIOR, 0},
                          Case{40, VK_HOME, 0}, Case{40, VK_END, 100}, Case{0, VK_LEFT, 0}, Case{5, VK_UP, 4},
                          Case{5, VK_RIGHT, 6}, Case{100, VK_DOWN, 100}}) {
        m_slider->SetPos(c.start);
        Heard();
        SendMessage(m_slider->Handle(), WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(Heard(), (std::vector<Posted>{{WM_SLIDER_MOVED, kSliderId, c.expected}})) << c.key;
    }
    SendMessage(m_slider->Handle(), WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(SendMessage(m_slider->Handle(), WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(BitmapSliderTest, DisablingEndsADragWithoutARelease)
{
    Press(100);
    Heard();
    m_slider->Enable(false);
    EXPECT_FALSE(m_slider->IsDragging());
    EXPECT_EQ(GetCapture(), nullptr);
    Move(150);
    Release(150);
    Press(60);
    SendMessage(m_slider->Handle(), WM_KEYDOWN, VK_END, 0);
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(m_slider->GetPos(), 50);
}

TEST_F(BitmapSliderTest, ReleaseWithoutAPressIsStillTold)
{
    m_slider->SetPos(30);
    Heard();
    Release(100);
    EXPECT_EQ(Heard(), (std::vector<Posted>{{WM_SLIDER_MOVED, kSliderId, 30}}));
}

TEST_F(BitmapSliderTest, MissingPictureIsRefusedAndZeroClears)
{
    EXPECT_FALSE(m_slider->SetBitmapChannel(9199, 0, false));
    EXPECT_FALSE(m_slider->SetBitmapThumb(kThumb, 9199, true));
    EXPECT_TRUE(m_slider->SetBitmapThumb(0, 0, false));
    EXPECT_TRUE(m_slider->SetBitmapChannel(0, 0, false));
    // Nothing left to draw: the slider shows what lies under it.
    EXPECT_EQ(Pixel(100, 10), kOwnerBack);
}

// Key-coloured pixels show the owner's background; left of the thumb the active channel shows,
// and the pressed thumb while dragging.
TEST_F(BitmapSliderTest, PaintsThroughMasksWithTheActiveParts)
{
    m_slider->SetPos(50);  // centre at 100
    EXPECT_EQ(Pixel(1, 1), kOwnerBack);
    EXPECT_EQ(Pixel(40, 10), kFill);
    EXPECT_EQ(Pixel(160, 10), kTrack);
    EXPECT_EQ(Pixel(100, 10), kThumbFace);
    EXPECT_EQ(Pixel(91, 1), kOwnerBack);  // the thumb's key-coloured corner
    Press(100);
    EXPECT_EQ(Pixel(100, 10), kThumbPressed);
    EXPECT_TRUE(m_backend->WritePng(m_owner, owndrawn::PngPath("slider-dragged")));
    Release(100);
}

// The two sliders of the main window as they are set up: the position slider with an opaque
// channel and a transparent thumb, the volume slider with a transparent channel and an opaque
// thumb, range 0..10 at 10.
TEST_F(BitmapSliderTest, BothSlidersAsTheMainWindowSetsThemUp)
{
    constexpr int kOpaqueChannel = 9105;
    constexpr int kOpaqueActive = 9106;
    constexpr int kBlockThumb = 9107;
    constexpr uint32_t kBlockFace = 0xC8C8C8;
    owndrawn::RegisterPicture(kOpaqueChannel, kWidth, kHeight,
                              [](DeviceContext& dc) { PaintChannel(dc, kTrack, kOwnerBack); });
    owndrawn::RegisterPicture(kOpaqueActive, kWidth, kHeight,
                              [](DeviceContext& dc) { PaintChannel(dc, kFill, kOwnerBack); });
    owndrawn::RegisterPicture(kBlockThumb, 8, kHeight, [](DeviceContext& dc) {
        dc.FillSolidRect({0, 0, 8, kHeight}, 0x303030);
        dc.FillSolidRect({1, 2, 7, kHeight - 2}, kBlockFace);
    });
    ASSERT_TRUE(m_slider->SetBitmapChannel(kOpaqueChannel, kOpaqueActive, false, kKeyFromPixel));
    ASSERT_TRUE(m_slider->SetBitmapThumb(kThumb, kActiveThumb, true, kKeyFromPixel));
    m_slider->SetRange(0, 600);
    m_slider->SetPos(240);
    CBitmapSlider* volume =
        CBitmapSlider::Create({kSliderAt.x, 80, kSliderAt.x + 120, 80 + kHeight}, m_owner, 1090, WS_CHILD | WS_VISIBLE);
    ASSERT_NE(volume, nullptr);
    ASSERT_TRUE(volume->SetBitmapChannel(kChannel, kActiveChannel, true, kKeyFromPixel));
    ASSERT_TRUE(volume->SetBitmapThumb(kBlockThumb, 0, false, kKeyFromPixel));
    volume->SetWidth(120);
    volume->DrawFocusRect(false);
    volume->SetRange(0, 10);
    volume->SetPos(10);
    volume->SetPageSize(25);
    owndrawn::Drain();
    WindowDC dc(volume->Handle());
    EXPECT_EQ(dc.Dc().GetPixel(115, 10), kBlockFace);  // the thumb at the end: 120 - 4
    EXPECT_EQ(dc.Dc().GetPixel(50, 10), kFill);
    EXPECT_EQ(dc.Dc().GetPixel(50, 2), kOwnerBack);
    EXPECT_TRUE(m_backend->WritePng(m_owner, owndrawn::PngPath("sliders")));
}

}  // namespace
