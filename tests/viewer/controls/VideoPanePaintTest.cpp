#include "VideoPaneFixture.h"

#include "platform/ui/Paint.h"

#include <algorithm>

using namespace platform;
using panetest::Refreshes;
using panetest::VideoPaneTest;

namespace {

using VideoPanePaintTest = VideoPaneTest;

// 0x00RRGGBB as the composed picture holds it, for a COLORREF.
uint32_t Rgb(uint32_t colorRef)
{
    return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}

uint32_t PixelOf(HWND hwnd, Point client)
{
    PixelBuffer pixels;
    ComposeWindow(hwnd, &pixels);
    return pixels.Row(client.y)[client.x] & 0xFFFFFF;
}

TEST_F(VideoPanePaintTest, EveryRepaintFillsTheBackgroundAndAsksTheLibraryForTheFrame)
{
    InvalidateRect(m_pane, nullptr, true);
    UpdateWindow(m_pane);
    ASSERT_EQ(Refreshes().size(), 1u);
    EXPECT_EQ(Refreshes()[0], owner.media);
    EXPECT_EQ(PixelOf(m_pane, {0, 0}), 0u);  // the one-pixel black outline
    EXPECT_EQ(PixelOf(m_pane, {5, 5}), Rgb(0x202020));

    // Covered and uncovered: the library redraws again, with no new frame asked of anyone else.
    InvalidateRect(m_pane, nullptr, false);
    UpdateWindow(m_pane);
    EXPECT_EQ(Refreshes().size(), 2u);

    pane->SetOwnerDlg(nullptr);
    InvalidateRect(m_pane, nullptr, false);
    UpdateWindow(m_pane);
    EXPECT_EQ(Refreshes().size(), 2u);
}

TEST_F(VideoPanePaintTest, ACaptionPaneShowsItsTextInItsColourOverItsFill)
{
    pane->SetOwnerDlg(nullptr);
    pane->SetBkColor(0x3F3F3F);
    pane->SetTextColor(0x66D9FF);
    SetWindowText(m_pane, u"Longtude : 139.7671");
    MoveWindow(m_pane, 20, 30, 200, 24, true);
    UpdateWindow(m_pane);
    PixelBuffer pixels;
    ASSERT_TRUE(ComposeWindow(m_pane, &pixels));
    int textPixels = 0;
    for (int y = 1; y < pixels.height - 1; ++y)
        for (int x = 1; x < pixels.width - 1; ++x)
            textPixels += (pixels.Row(y)[x] & 0xF0F0C0) == (Rgb(0x66D9FF) & 0xF0F0C0);  // give or take edges
    EXPECT_GT(textPixels, 20);
    EXPECT_EQ(PixelOf(m_pane, {pixels.width - 3, pixels.height / 2}), Rgb(0x3F3F3F));
    EXPECT_TRUE(m_backend->WritePng(m_pane, panetest::PictureFolder() + "/caption_pane.png"));
}

TEST_F(VideoPanePaintTest, AResizeRedrawsTheOwnersOnScreenText)
{
    MoveWindow(m_pane, 10, 10, 300, 200, true);
    EXPECT_EQ(owner.osdDraws, 1);
    pane->SetOwnerDlg(nullptr);
    MoveWindow(m_pane, 10, 10, 320, 200, true);
    EXPECT_EQ(owner.osdDraws, 1);
}

// The pane in the main window: outlined in black, filled in its colour, its caption centred in
// the caption colour, and the main window's body around it; the on-screen text is not the pane's.
TEST_F(VideoPanePaintTest, TheMainWindowShowsItsPaneWithItsCaptionCentred)
{
    constexpr uint32_t kCaption = 0xE0E0E0;
    SetWindowLongPtr(m_pane, GWL_STYLE, GetWindowLongPtr(m_pane, GWL_STYLE) | SS_CENTER | SS_CENTERIMAGE);
    SetWindowText(m_pane, u"No recording");
    pane->SetTextColor(kCaption);
    pane->SetOsdText(u"2X");  // the main window's; the pane never draws it
    UpdateWindow(m_owner);
    PaintMainBody();
    UpdateWindow(m_pane);
    EXPECT_TRUE(m_backend->WritePng(m_owner, panetest::PictureFolder() + "/video_pane.png"));

    PixelBuffer picture;
    ASSERT_TRUE(ComposeWindow(m_owner, &picture));
    Rect window;
    GetWindowRect(m_owner, &window);
    Point client{0, 0};
    ClientToScreen(m_owner, &client);
    const Rect paneRect{
        panetest::kPaneRect.left + client.x - window.left, panetest::kPaneRect.top + client.y - window.top,
        panetest::kPaneRect.right + client.x - window.left, panetest::kPaneRect.bottom + client.y - window.top};
    auto at = [&picture](int x, int y) { return picture.Row(y)[x] & 0xFFFFFF; };
    EXPECT_EQ(at(paneRect.left - 2, paneRect.top + 10), Rgb(0x3F3F3F));
    EXPECT_EQ(at(paneRect.left, paneRect.top + 10), 0u);
    EXPECT_EQ(at(paneRect.right - 1, paneRect.bottom - 10), 0u);
    EXPECT_EQ(at(paneRect.left + 5, paneRect.top + 5), Rgb(0x202020));
    // The caption's light pixels lie around the pane's middle, and only there.
    Rect text{paneRect.right, paneRect.bottom, paneRect.left, paneRect.top};
    for (int y = paneRect.top; y < paneRect.bottom; ++y) {
        for (int x = paneRect.left; x < paneRect.right; ++x) {
            if ((at(x, y) & 0xC0C0C0) != (Rgb(kCaption) & 0xC0C0C0))
                continue;
            text = {std::min(text.left, x), std::min(text.top, y), std::max(text.right, x + 1),
                    std::max(text.bottom, y + 1)};
        }
    }
    ASSERT_FALSE(text.IsEmpty());
    EXPECT_NEAR((text.left + text.right) / 2, (paneRect.left + paneRect.right) / 2, 3);
    EXPECT_NEAR((text.top + text.bottom) / 2, (paneRect.top + paneRect.bottom) / 2, 3);
    EXPECT_GT(text.Width(), 40);
    EXPECT_LT(text.Height(), 20);
}

}  // namespace
