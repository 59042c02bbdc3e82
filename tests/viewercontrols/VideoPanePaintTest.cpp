/*
 * Paints a video pane on a headless screen and checks the composed pixels, the refreshes asked of
 * the library and the redraws asked of the owner. The tests detach the owner with
 * SetOwnerDlg(nullptr) to show which of these depend on it. Refreshes() and owner.osdDraws add up
 * over a test, so an unchanged count means that the last step asked for nothing.
 */
#include "VideoPaneFixture.h"

#include "platform/ui/Paint.h"

using namespace platform;
using panetest::Refreshes;
using panetest::VideoPaneTest;

namespace {

using VideoPanePaintTest = VideoPaneTest;

// 0x00RRGGBB as the composed picture holds it, for a COLORREF.
uint32_t Rgb(uint32_t colorRef) { return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF); }

// Composes the window anew on each call, so it shows what has been painted by then. The mask drops
// the top byte, leaving a value to compare with Rgb().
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
    // Invalidating only marks the pane; this call makes it paint now, before the count is read.
    UpdateWindow(m_pane);
    EXPECT_EQ(Refreshes().size(), 2u);

    // Without an owner there is no media to refresh, so the next repaint must leave the count at
    // 2.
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
    // Starts and ends one pixel in, to leave out the outline. The mask keeps only high bits: the
    // text colour becomes 0xFFD966 in pixel order and 0xF0D040 once masked, so slightly different
    // shades count too.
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
    // The width changes again, from 300 to 320, so only the missing owner can explain the
    // unchanged count.
    MoveWindow(m_pane, 10, 10, 320, 200, true);
    EXPECT_EQ(owner.osdDraws, 1);
}

TEST_F(VideoPanePaintTest, TheMainWindowWithItsPaneAndText)
{
    // The new bits are added to the style already set, which would otherwise be lost.
    SetWindowLongPtr(m_pane, GWL_STYLE, GetWindowLongPtr(m_pane, GWL_STYLE) | SS_CENTER | SS_CENTERIMAGE);
    SetWindowText(m_pane, u"No recording");
    pane->SetTextColor(0xE0E0E0);
    pane->m_strOsdText = u"2X";  // the main window's; the pane never draws it
    UpdateWindow(m_owner);
    PaintMainBody();
    UpdateWindow(m_pane);
    EXPECT_TRUE(m_backend->WritePng(m_owner, panetest::PictureFolder() + "/video_pane.png"));
}

}  // namespace
