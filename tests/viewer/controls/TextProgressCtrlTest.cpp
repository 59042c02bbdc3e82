#include "OwnDrawnFixture.h"

#include "controls/TextProgressCtrl/TextProgressCtrl.h"

#include "platform/controls/ProgressBar.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/ui/Paint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace platform;

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 22;
// The main window's colours: a blue bar, white rest, black text and white text over the bar.
constexpr uint32_t kBar = 0xFF1B16;
constexpr uint32_t kBack = 0xFFFFFF;
constexpr uint32_t kText = 0x000000;
constexpr uint32_t kTextOverBar = 0xFFFFFF;
constexpr uint32_t kOwnerBack = 0x3F3F3F;

class TextProgressTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        m_owner = Make(nullptr, {0, 0, 240, 60}, WS_POPUP | WS_VISIBLE,
                       [](HWND h, uint32_t m, WPARAM w, LPARAM, LRESULT* result) {
                           if (m != WM_ERASEBKGND)
                               return false;
                           Rect client;
                           GetClientRect(h, &client);
                           reinterpret_cast<DeviceContext*>(w)->FillSolidRect(client, kOwnerBack);
                           *result = 1;
                           return true;
                       });
        m_bar = CTextProgressCtrl::Create({20, 20, 20 + kWidth, 20 + kHeight}, m_owner, 1010, WS_CHILD | WS_VISIBLE);
        ASSERT_NE(m_bar, nullptr);
        m_font = MakeFontHandle(Font::CreatePointFont(90, u"Arial"));
        SendMessage(m_bar->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(m_font), 0);
        m_bar->SetForeColour(kBar);
        SendMessage(m_bar->Handle(), PBM_SETBKCOLOR, 0, kBack);
        m_bar->SetTextForeColour(kText);
        m_bar->SetTextBkColour(kTextOverBar);
        owndrawn::Drain();
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        DeleteFontHandle(m_font);
    }
    uint32_t Pixel(int x, int y)
    {
        WindowDC dc(m_bar->Handle());
        return dc.Dc().GetPixel(x, y);
    }
    // The pixels of columns from..to that are text-dark (black text) or text-light (white text).
    int Dark(int from, int to)
    {
        return Count(from, to, [](int low, int high) { return high < 0x60 && low >= 0; });
    }
    int Light(int from, int to)
    {
        return Count(from, to, [](int low, int) { return low > 0xA0; });
    }
    template <typename Test>
    int Count(int from, int to, Test&& test)
    {
        int count = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < kHeight; ++y) {
                const uint32_t p = Pixel(x, y);
                const int channels[] = {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)};
                count += test(*std::min_element(channels, channels + 3), *std::max_element(channels, channels + 3));
            }
        return count;
    }
    bool PaintDue()
    {
        Rect due;
        return GetUpdateRect(m_bar->Handle(), &due);
    }
    // Counts the bar's paints from here on.
    void CountPaints()
    {
        const WindowProc base = GetWindowProc(m_bar->Handle());
        SetWindowProc(m_bar->Handle(), [this, base](HWND h, uint32_t m, WPARAM w, LPARAM l) {
            m_paints += m == WM_PAINT;
            return base(h, m, w, l);
        });
    }

    HWND m_owner = nullptr;
    CTextProgressCtrl* m_bar = nullptr;
    HFONT m_font = nullptr;
    int m_paints = 0;
};

// At 50 of 0..100 the left half is the bar and "50%" sits in the middle, its left part in the
// text colour over the bar and its right part in the other.
TEST_F(TextProgressTest, HalfWayShowsFiftyPercentAcrossTheEdge)
{
    EXPECT_EQ(m_bar->SetPos(50), 0);
    EXPECT_FALSE(PaintDue());
    EXPECT_EQ(m_bar->ShownText(), u"50%");
    EXPECT_EQ(Pixel(0, 0), kBar);
    EXPECT_EQ(Pixel(99, kHeight - 1), kBar);
    EXPECT_EQ(Pixel(100, 0), kBack);
    EXPECT_EQ(Pixel(kWidth - 1, kHeight - 1), kBack);
    // White text over the blue bar, black text over the white rest, around the middle only.
    EXPECT_GT(Light(80, 100), 0);
    EXPECT_EQ(Light(0, 80), 0);
    EXPECT_GT(Dark(100, 120), 0);
    EXPECT_EQ(Dark(0, 100), 0);
    EXPECT_EQ(Dark(120, kWidth), 0);
    EXPECT_TRUE(m_backend->WritePng(m_owner, owndrawn::PngPath("progress-50")));
}

// 0..1000 over 200 pixels: five positions make a pixel.
TEST_F(TextProgressTest, ChangeUnderAPixelDoesNotRepaint)
{
    CountPaints();
    m_bar->SetRange(0, 1000);
    m_bar->SetPos(500);
    ASSERT_EQ(m_paints, 1);
    ASSERT_EQ(Pixel(99, 0), kBar);
    EXPECT_EQ(m_bar->SetPos(504), 500);
    EXPECT_FALSE(PaintDue());
    EXPECT_EQ(m_paints, 1);
    EXPECT_EQ(Pixel(100, 0), kBack);
    m_bar->SetPos(505);
    EXPECT_EQ(m_paints, 2);
    EXPECT_EQ(Pixel(100, 0), kBar);
    // A new size makes the next change repaint even when the width in pixels stays.
    SetWindowPos(m_bar->Handle(), nullptr, 0, 0, kWidth, kHeight + 2, SWP_NOMOVE | SWP_NOZORDER);
    owndrawn::Drain();
    m_paints = 0;
    m_bar->SetPos(506);
    EXPECT_EQ(m_paints, 1);
}

TEST_F(TextProgressTest, WindowTextReplacesThePercentageUntilCleared)
{
    m_bar->SetPos(30);
    SetWindowText(m_bar->Handle(), u"Copying");
    EXPECT_EQ(m_bar->ShownText(), u"Copying");
    char16_t buffer[5] = {};
    EXPECT_EQ(SendMessage(m_bar->Handle(), WM_GETTEXT, 5, reinterpret_cast<LPARAM>(buffer)), 4);
    EXPECT_EQ(std::u16string(buffer), u"Copy");
    SetWindowText(m_bar->Handle(), u"");
    EXPECT_EQ(m_bar->ShownText(), u"30%");
}

// The position is kept as given: past the maximum the bar is full and the percentage above
// 100; an empty range shows an empty bar and 0%.
TEST_F(TextProgressTest, PositionsOutsideTheRangeAndEmptyRanges)
{
    m_bar->SetPos(150);
    EXPECT_EQ(m_bar->GetPos(), 150);
    EXPECT_EQ(m_bar->ShownText(), u"150%");
    EXPECT_EQ(Pixel(kWidth - 1, 0), kBar);
    for (const auto& range : {std::pair{5, 5}, std::pair{9, 2}}) {
        m_bar->SetRange(range.first, range.second);
        m_bar->SetPos(range.first);
        m_bar->Invalidate();
        UpdateWindow(m_bar->Handle());
        EXPECT_EQ(m_bar->FilledWidth(range.first, kWidth), 0);
        EXPECT_EQ(m_bar->ShownText(), u"0%");
        EXPECT_EQ(Pixel(0, 0), kBack);
    }
}

// A worker only changes the state and asks for a repaint; the window's thread paints.
TEST_F(TextProgressTest, SetPosFromAWorkerPaintsOnTheWindowThread)
{
    std::atomic<std::thread::id> painter{};
    std::atomic<int> paints{0};
    const HWND bar = m_bar->Handle();
    const WindowProc base = GetWindowProc(bar);
    SetWindowProc(bar, [&, base](HWND h, uint32_t m, WPARAM w, LPARAM l) {
        if (m == WM_PAINT) {
            painter = std::this_thread::get_id();
            ++paints;
        }
        return base(h, m, w, l);
    });
    std::atomic<int> previous{-2};
    std::thread worker([&] { previous = m_bar->SetPos(75); });
    worker.join();
    EXPECT_EQ(previous, 0);
    EXPECT_EQ(paints, 0);
    ASSERT_TRUE(uitest::PumpUntil([&] { return paints > 0; }));
    EXPECT_EQ(painter.load(), std::this_thread::get_id());
    EXPECT_EQ(Pixel(149, 0), kBar);
    EXPECT_EQ(Pixel(150, 0), kBack);
    SetWindowProc(bar, base);
}

}  // namespace
