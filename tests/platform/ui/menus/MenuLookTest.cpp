/*
 * Opens a real popup menu and compares single pixels of its windows with the theme's colours, then
 * paints a menu off screen and counts coloured pixels column by column. The first test computes
 * the screen points of items from the menu's layout, hands the mouse moves and checks to a script,
 * and lets TrackPopupMenu run them while the menu's windows exist. It also saves a picture of both
 * windows for a person to look at. The second test needs no window: it lays out and paints into a
 * bitmap of its own.
 */
#include "MenuFixtures.h"

#include "menus_test_templates.h"

#include "platform/gfx/PngFile.h"
#include "platform/ui/Compose.h"
#include "platform/ui/MenuPaint.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <sys/stat.h>

using namespace platform;
using menutest::MenuTest;

namespace {

constexpr Point kAt{30, 40};

// Copies a window's look into the picture at its place on the screen.
void PutWindow(HWND hwnd, PixelBuffer* picture)
{
    // A failed ASSERT here leaves just this helper; the calling test goes on with the window
    // absent from the picture. Pixels that fall outside the picture are skipped.
    PixelBuffer pixels;
    Rect rect;
    ASSERT_TRUE(ComposeWindow(hwnd, &pixels));
    GetWindowRect(hwnd, &rect);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (picture->Contains(rect.left + x, rect.top + y))
                picture->Row(rect.top + y)[rect.left + x] = pixels.Row(y)[x];
}

std::string PictureFolder()
{
    const std::string folder = std::string(ONDRA_BIN_DIR) + "/../menus_pictures";
    // The result is ignored because the folder may be there from an earlier run. The parent folder
    // must already exist.
    mkdir(folder.c_str(), 0755);
    return folder;
}

// The pixel at a screen point, as 0x00BBGGRR.
uint32_t ColorAt(HWND hwnd, Point screen)
{
    // The point must lie inside the window, since the row and column are used without a range
    // check. Red and blue change places so that the result compares directly with theme colours: a
    // pixel 0x112233 comes back as 0x332211.
    PixelBuffer pixels;
    Rect rect;
    ComposeWindow(hwnd, &pixels);
    GetWindowRect(hwnd, &rect);
    const uint32_t rgb = pixels.Row(screen.y - rect.top)[screen.x - rect.left] & 0xFFFFFF;
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

using MenuLookTest = MenuTest;

TEST_F(MenuLookTest, AnOpenMenuWithItsSubmenuLooksFinished)
{
    RegisterMenus_menus_test_templates();
    HMENU bar = LoadMenu(7001);
    HMENU look = GetSubMenu(bar, 0);
    HMENU channels = GetSubMenu(look, 4);
    const MenuLayout outer = LayoutAt(look);
    const Point channelItem = ItemCentre(look, kAt, 4);
    // The submenu overlaps the right edge by 3 pixels and starts 4 above its item. These offsets
    // must agree with where the menu code puts the submenu, or the second hover misses its item.
    const Point subOrigin{kAt.x + outer.size.cx - 3, kAt.y + outer.items[4].top - 4};
    const Point secondChannel = ItemCentre(channels, subOrigin, 1);
    bool checked = false;
    // The first step opens the submenu by hovering, the second highlights an item in it, and the
    // third looks at both. The lambdas hold references to locals, which works because the steps
    // run inside TrackPopupMenu below.
    Script({[&] { m_backend->MoveMouse(channelItem); }, [&] { m_backend->MoveMouse(secondChannel); },
            [&] {
                HWND menuWindow = WindowFromPoint(channelItem);
                HWND subWindow = WindowFromPoint(secondChannel);
                ASSERT_NE(menuWindow, m_owner);
                ASSERT_NE(subWindow, menuWindow);
                // Any repaint still pending from the hover steps has to happen before the pixels
                // are read.
                UpdateWindow(menuWindow);
                UpdateWindow(subWindow);
                // On a dialog-coloured backdrop (0x00RRGGBB pixels).
                const uint32_t face = DefaultTheme().face;
                PixelBuffer picture(420, 280, ((face & 0xFF) << 16) | (face & 0xFF00) | ((face >> 16) & 0xFF));
                PutWindow(menuWindow, &picture);
                // Drawn second so that the submenu covers the strip where the two windows overlap.
                PutWindow(subWindow, &picture);
                EXPECT_TRUE(WritePngFile(picture, PictureFolder() + "/popup_with_submenu.png"));

                const Theme& theme = DefaultTheme();
                // The item that opened the submenu stays highlighted, and so does the hovered one.
                EXPECT_EQ(ColorAt(menuWindow, {kAt.x + outer.items[4].left + 4, channelItem.y}), theme.menuHot);
                EXPECT_EQ(ColorAt(subWindow, {subOrigin.x + 6, secondChannel.y}), theme.menuHot);
                // Item 0 is neither hovered nor open, so it shows the plain background.
                EXPECT_EQ(ColorAt(menuWindow, {kAt.x + outer.items[0].left + 4, ItemCentre(look, kAt, 0).y}),
                          theme.menuBack);
                EXPECT_EQ(ColorAt(menuWindow, kAt), theme.border);
                // An ASSERT that fails in the lambda leaves the lambda alone, and a step that is
                // not run reports nothing. The flag makes both visible after the loop.
                checked = true;
            }});
    // No step chooses an item, so the returned command is 0.
    EXPECT_EQ(TrackPopupMenu(look, TPM_RETURNCMD, kAt.x, kAt.y, m_owner), 0);
    EXPECT_TRUE(checked);
    DestroyMenu(bar);
}

TEST(MenuPaintTest, MarksAndGreyedTextAreDrawnInTheirColumns)
{
    const Theme& theme = DefaultTheme();
    // The checks below address these items by position: 0 ticked, 1 greyed, 2 separator, 3 radio
    // with an accelerator, 4 submenu.
    std::vector<MenuItemLook> items = {
        MenuItemLookOf(u"Checked", MF_CHECKED), MenuItemLookOf(u"Greyed", MF_GRAYED), MenuItemLookOf(u"", MF_SEPARATOR),
        MenuItemLookOf(u"Radio\tF5", MF_CHECKED | MFT_RADIOCHECK), MenuItemLookOf(u"Sub", MF_POPUP)};
    DeviceContext dc;
    // The font comes before the layout, which measures the texts with this context; the bitmap can
    // be made once the size is known.
    dc.SelectFont(Font::Create(MessageFontRequest()));
    const MenuLayout layout = LayoutMenu(items, dc);
    auto bitmap = Bitmap::CreateColor(layout.size.cx, layout.size.cy);
    dc.SelectBitmap(bitmap);
    // With -1 no item is highlighted. A highlighted background would differ from menuBack and
    // count as ink.
    PaintMenu(dc, layout, items, -1, theme);

    const auto countIn = [&](const Rect& area, auto&& match) {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += match(dc.GetPixel(x, y)) ? 1 : 0;
        return count;
    };
    const auto checkColumn = [&](int index) {
        const Rect item = layout.items[static_cast<size_t>(index)];
        return Rect{item.left, item.top, layout.labelLeft, item.bottom};
    };
    // An exact match, so blended edge pixels of a glyph do not count.
    const auto isText = [&](uint32_t c) { return c == theme.text; };
    EXPECT_GT(countIn(checkColumn(0), isText), 6);  // the tick
    EXPECT_EQ(countIn(checkColumn(1), isText), 0);  // no mark
    EXPECT_GT(countIn(checkColumn(3), isText), 6);  // the dot
    const Rect greyed = layout.items[1];
    // Greyed text has ink, none of it darker than the grey.
    const auto isInk = [&](uint32_t c) { return c != theme.menuBack; };
    // Compares the two low bytes, red and green. Against a grey of 0x808080, 0x707070 is darker
    // and 0xA0A0A0 is not.
    const auto darkerThanGrey = [&](uint32_t c) {
        return (c & 0xFF) < (theme.grayText & 0xFF) || ((c >> 8) & 0xFF) < ((theme.grayText >> 8) & 0xFF);
    };
    // Without this check a row with no text at all would pass the next one.
    EXPECT_GT(countIn(greyed, isInk), 10);
    EXPECT_EQ(countIn(greyed, darkerThanGrey), 0);
    const Rect separator = layout.items[2];
    EXPECT_GT(countIn(separator, [&](uint32_t c) { return c == theme.menuSeparator; }), layout.size.cx / 2);
    const Rect arrow{layout.acceleratorRight, layout.items[4].top, layout.items[4].right, layout.items[4].bottom};
    EXPECT_GT(countIn(arrow, isText), 8);
    // The last 20 pixels before the accelerator column's right edge, where the F5 after the tab
    // must leave ink.
    const Rect accelerator{layout.acceleratorRight - 20, layout.items[3].top, layout.acceleratorRight,
                           layout.items[3].bottom};
    EXPECT_GT(countIn(accelerator, [&](uint32_t c) { return c != theme.menuBack; }), 4);
}

}  // namespace
