/*
 * Exercises two static controls by laying them over a parent painted in two colours and reading
 * back the composed pixels. SetUp registers both window classes and has the parent painted before
 * a static exists, because the transparent one takes its background from what lies beneath it. A
 * test then creates its control with MakeStatic, drives it through messages, setters or the mouse,
 * and compares PixelOf with a colour passed through Rgb. The link test also changes PATH for the
 * whole process and puts it back at its end.
 */
#include "controls/ColorCStatic/LabelHyperLink.h"
#include "controls/ColorCStatic/TransStatic.h"

#include "VideoPaneFixture.h"

#include "platform/gfx/BitmapHandles.h"
#include "platform/ui/Compose.h"
#include "platform/ui/Paint.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace platform;

namespace {

constexpr uint32_t kLeftBack = 0x3F3F3F;  // COLORREF
constexpr uint32_t kRightBack = 0x806060;
constexpr int kSplit = 100;

// Swaps red and blue, since a COLORREF keeps red in the low byte and a composed pixel keeps it in
// bits 16 to 23: kRightBack 0x806060 becomes 0x606080.
uint32_t Rgb(uint32_t colorRef)
{
    return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}

// A parent painted in two colours split at x = 100, with a static of the given class over it.
class TransStaticTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        CTransStatic::RegisterWindowClass();
        CLabelHyperLink::RegisterWindowClass();
        m_parent = Make(nullptr, {0, 0, 300, 200}, WS_VISIBLE | WS_POPUP,
                        [](HWND h, uint32_t m, WPARAM, LPARAM, LRESULT* result) {
                            if (m != WM_PAINT)
                                return false;
                            PaintDC paint(h);
                            paint.Dc().FillSolidRect({0, 0, kSplit, 200}, kLeftBack);
                            paint.Dc().FillSolidRect({kSplit, 0, 300, 200}, kRightBack);
                            *result = 0;
                            return true;
                        });
        // Paints the parent at once, without waiting for the queue, so its two colours are there
        // before a static is created over them.
        UpdateWindow(m_parent);
    }

    HWND MakeStatic(const char16_t* className, Rect rect, const char16_t* text = u"")
    {
        WindowCreate create;
        create.className = className;
        create.text = text;
        create.style = WS_CHILD | WS_VISIBLE;
        create.rect = rect;
        create.parent = m_parent;
        HWND hwnd = CreateWindowEx(create);
        m_made.push_back(hwnd);
        UpdateWindow(hwnd);
        return hwnd;
    }

    static uint32_t PixelOf(HWND hwnd, Point client)
    {
        PixelBuffer pixels;
        ComposeWindow(hwnd, &pixels);
        // The mask drops the top byte, which Rgb leaves at zero. Client coordinates can index the
        // composed window directly because MakeStatic gives its windows no border or caption.
        return pixels.Row(client.y)[client.x] & 0xFFFFFF;
    }

    HWND m_parent = nullptr;
};

TEST_F(TransStaticTest, PurePixelsOfRedLetTheParentShowThroughThePicture)
{
    // The static spans parent x 90 to 110, across the split. Its column 2 lies over x = 92, the
    // left colour; column 15 lies over x = 105, where the right colour would show if green were
    // transparent too.
    HWND hwnd = MakeStatic(u"TransStatic", {90, 20, 110, 40});
    // Left ten columns pure red, right ten green.
    auto picture = Bitmap::CreateColor(20, 20, 0x00FF00);
    {
        DeviceContext dc;
        dc.SelectBitmap(picture);
        dc.FillSolidRect({0, 0, 10, 20}, 0x0000FF);
    }
    HBITMAP handle = MakeBitmapHandle(picture);
    SendMessage(hwnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(handle));
    UpdateWindow(hwnd);
    EXPECT_EQ(PixelOf(hwnd, {2, 5}), Rgb(kLeftBack));  // red: the parent's left colour
    EXPECT_EQ(PixelOf(hwnd, {15, 5}), Rgb(0x00FF00));  // the picture
    // The window goes before the bitmap handle, so the static cannot paint from a deleted picture.
    DestroyWindow(hwnd);
    DeleteBitmapHandle(handle);
}

TEST_F(TransStaticTest, TheTextSitsOnTheBackgroundCapturedAtItsFirstPlace)
{
    // The split falls at column 40 of this static: its column 1 is parent x = 61 and column 98 is
    // x = 158.
    HWND hwnd = MakeStatic(u"TransStatic", {60, 40, 160, 60}, u"Volume");
    Control::Get<CTransStatic>(hwnd)->SetTextColor(0xFFFFFF);
    SetWindowText(hwnd, u"Volume 50");
    EXPECT_EQ(PixelOf(hwnd, {1, 1}), Rgb(kLeftBack));
    EXPECT_EQ(PixelOf(hwnd, {98, 1}), Rgb(kRightBack));
    int white = 0;
    // Counts light pixels left of the split. A channel passes from 0xE0 upwards; the background's
    // 0x3F masks to 0x20 and is not counted.
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 20; ++y)
            white += (PixelOf(hwnd, {x, y}) & 0xE0E0E0) == 0xE0E0E0;  // white, give or take its edges
    EXPECT_GT(white, 10);
    EXPECT_TRUE(m_backend->WritePng(m_parent, panetest::PictureFolder() + "/trans_static.png"));

    // Moved wholly onto the right colour, it still shows the split it was first made over.
    MoveWindow(hwnd, 180, 40, 100, 20, true);
    UpdateWindow(hwnd);
    // This pixel now lies over parent x = 181, so a background captured anew would give
    // kRightBack.
    EXPECT_EQ(PixelOf(hwnd, {1, 1}), Rgb(kLeftBack));
}

TEST_F(TransStaticTest, TheLinkLabelPaintsInItsColoursAndTakesClicks)
{
    HWND hwnd = MakeStatic(u"LabelHyperLink", {10, 150, 200, 170}, u"Support page");
    auto* label = Control::Get<CLabelHyperLink>(hwnd);
    ASSERT_NE(label, nullptr);
    // MakeStatic does not pass SS_NOTIFY, so the control has to add it itself. A static without it
    // is transparent to hit testing, and the next check would find the window beneath.
    EXPECT_NE(GetWindowLongPtr(hwnd, GWL_STYLE) & SS_NOTIFY, 0);
    EXPECT_EQ(WindowFromPoint({20, 160}), hwnd);
    label->SetBkColor(0x202020);
    label->SetTextColor(0xFFC080);
    InvalidateRect(hwnd, nullptr, true);
    UpdateWindow(hwnd);
    EXPECT_EQ(PixelOf(hwnd, {185, 2}), Rgb(0x202020));
}

// A stand-in for the desktop's handler, first on PATH, writes down what it was asked to open.
TEST_F(TransStaticTest, AClickOnTheLinkLabelOpensItsLinkThroughTheDesktop)
{
    char folder[] = "/tmp/link_label_XXXXXX";
    // mkdtemp overwrites the X's in place, so the array must be writable and base is copied from
    // it afterwards.
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string base = folder;
    // The script writes to a temporary name and renames it, so the polling below cannot read a
    // half-written address.
    std::ofstream(base + "/xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << base << "/opened.tmp\"\nmv \"" << base
                                      << "/opened.tmp\" \"" << base << "/opened\"\n";
    chmod((base + "/xdg-open").c_str(), 0755);
    const char* path = std::getenv("PATH");
    const std::string savedPath = path ? path : "";
    setenv("PATH", (base + ":" + savedPath).c_str(), 1);

    HWND hwnd = MakeStatic(u"LabelHyperLink", {10, 150, 200, 170}, u"Support page");
    Control::Get<CLabelHyperLink>(hwnd)->SetLink(u"https://example.org/support?lang=ja");
    m_backend->MoveMouse({30, 160});
    m_backend->Click({30, 160}, VK_LBUTTON);
    std::string opened;
    // The handler runs as a separate process, so its file is polled for. The line has no newline
    // at its end, but getline still succeeds once it has read some characters.
    EXPECT_TRUE(uitest::PumpUntil([&] {
        std::ifstream file(base + "/opened");
        return file && std::getline(file, opened);
    }));
    EXPECT_EQ(opened, "https://example.org/support?lang=ja");
    setenv("PATH", savedPath.c_str(), 1);
    std::filesystem::remove_all(base);
}

}  // namespace
