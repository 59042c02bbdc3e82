/*
 * Exercises a dialog font resizer against real dialogs in a headless window system. The fixture
 * registers small dialog templates as resources. Each test creates a dialog from one and hands the
 * resizer the window, a template id and a density, then reads back fonts and rectangles. Because
 * window and template id are passed separately, a test can pair a dialog with a template that
 * doesn't match it. Undoing is checked three ways: through the destructor, an explicit restore and
 * a second run on another dialog.
 */
#include "platform/ui/UiFixtures.h"

#include "controls/DlgFontResizer/DlgFontResizer.h"

#include "platform/controls/StandardControls.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"

using namespace platform;

namespace {

constexpr int kPlainFont = 960;
constexpr int kNinePoint = 961;
// Lists control 13 where the other two templates have 11, so a dialog made from kPlainFont lacks
// one of its controls.
constexpr int kWithMissing = 962;

DialogItemTemplate Control(uint32_t id, int16_t x, int16_t y)
{
    DialogItemTemplate item;
    item.id = id;
    item.style = WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = 40;
    item.cy = 12;
    item.windowClass = NameOrOrdinal::Ordinal(kButtonOrdinal);
    item.title = NameOrOrdinal::Name(u"Go");
    return item;
}

// The DS_SETFONT style bit and hasFont are set together, so the template's style agrees with
// whether it carries a font.
void RegisterTemplate(int id, bool nineSetFont, std::vector<DialogItemTemplate> items)
{
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_VISIBLE | (nineSetFont ? DS_SETFONT : 0u);
    dialog.cx = 200;
    dialog.cy = 100;
    dialog.hasFont = nineSetFont;
    dialog.font.pointSize = 9;
    dialog.font.face = u"MS Shell Dlg";
    dialog.items = std::move(items);
    RegisterResource(ResourceKind::Dialog, id, WriteDialogTemplate(dialog));
}

// Heights are negative when they give the character height, so a taller font has the smaller
// number: -13 is one pixel taller than -12. The result is 0 when the window's handle yields no
// font.
int FontHeightOf(HWND hwnd)
{
    const auto font = FontFromHandle(reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0)));
    return font ? font->Request().height : 0;
}

class DlgFontResizerTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        // The templates name the button class by its ordinal, so the standard classes are
        // registered before any dialog is created.
        RegisterStandardControls();
        RegisterTemplate(kPlainFont, false, {Control(10, 7, 7), Control(11, 60, 30), Control(12, 7, 80)});
        RegisterTemplate(kNinePoint, true, {Control(10, 7, 7), Control(11, 60, 30), Control(12, 7, 80)});
        RegisterTemplate(kWithMissing, false, {Control(10, 7, 7), Control(13, 60, 30), Control(12, 7, 80)});
    }
    HWND MakeDialog(int templateId)
    {
        const HWND dialog = CreateDialogParam(
            templateId, nullptr, [](HWND, uint32_t, WPARAM, LPARAM) { return 0; }, 0);
        if (dialog)
            m_made.push_back(dialog);
        return dialog;
    }
    // The place is in the dialog's client coordinates, so it doesn't depend on where the dialog
    // stands on the screen.
    static Rect PlaceOf(HWND dialog, int id)
    {
        Rect rect;
        GetWindowRect(GetDlgItem(dialog, id), &rect);
        MapWindowRect(nullptr, dialog, &rect);
        return rect;
    }
};

TEST_F(DlgFontResizerTest, TheTemplateFontAtTheDensityGoesToTheDialogAndOnePixelTallerToTheControls)
{
    struct Case {
        int templateId;
        int dialogHeight;
        int controlHeight;
    };
    // Nine points at 96 dots per inch are 9 * 96 / 72 = 12 pixels, hence -12 for the dialog and
    // -13 for its controls.
    for (const Case& c : {Case{kPlainFont, -11, -12}, Case{kNinePoint, -12, -13}}) {
        const HWND dialog = MakeDialog(c.templateId);
        ASSERT_TRUE(dialog);
        const int before = FontHeightOf(dialog);
        const int controlBefore = FontHeightOf(GetDlgItem(dialog, 11));
        {
            // The inner scope destroys the resizer while the dialog still exists, so the fonts can
            // be read after its destructor has run.
            CDlgFontResizer resizer;
            ASSERT_TRUE(resizer.SetFont(nullptr, dialog, c.templateId, 96.0));
            EXPECT_EQ(FontHeightOf(dialog), c.dialogHeight) << c.templateId;
            EXPECT_EQ(FontHeightOf(GetDlgItem(dialog, 10)), c.controlHeight) << c.templateId;
            EXPECT_EQ(FontHeightOf(GetDlgItem(dialog, 12)), c.controlHeight) << c.templateId;
        }
        // Its end gives every font back; the places stay.
        EXPECT_EQ(FontHeightOf(dialog), before);
        EXPECT_EQ(FontHeightOf(GetDlgItem(dialog, 11)), controlBefore);
    }
    LogFont plain = TemplateFontAt(DialogTemplate{}, 96.0, 0.5);
    EXPECT_EQ(plain.faceName, u"Microsoft Sans Serif");
    EXPECT_EQ(plain.weight, 400);
}

TEST_F(DlgFontResizerTest, ControlsArePlacedInTheNewFontsDialogUnits)
{
    const HWND dialog = MakeDialog(kPlainFont);
    CDlgFontResizer resizer;
    ASSERT_TRUE(resizer.SetFont(nullptr, dialog, kPlainFont, 96.0));
    WindowDC dc(dialog);
    // The extent and metrics below depend on the selected font, so the dialog's new font goes in
    // first.
    dc.Dc().SelectFont(FontFromHandle(reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0))));
    // Average letter width, rounded to the nearest pixel: 52 letters spanning 338 pixels give 338
    // / 26 = 13, then (13 + 1) / 2 = 7 for a true 6.5.
    const int bx = (dc.Dc().GetTextExtent(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ").cx / 26 + 1) / 2;
    const int by = dc.Dc().GetTextMetrics().height;
    const Rect place = PlaceOf(dialog, 11);
    // A horizontal dialog unit is a quarter of the average width and a vertical one an eighth of
    // the font height. With bx = 6, 60 units give 90 pixels; with by = 13, 30 units give 48.75,
    // rounded to 49.
    EXPECT_EQ(place.left, static_cast<int>(60 * bx * 0.25 + 0.5));
    EXPECT_EQ(place.top, static_cast<int>(30 * by * 0.125 + 0.5));
    EXPECT_EQ(place.Width(), static_cast<int>(40 * bx * 0.25 + 0.5));
    Rect client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client.Width(), static_cast<int>(200 * bx * 0.25 + 0.5));
    EXPECT_EQ(client.Height(), static_cast<int>(100 * by * 0.125 + 0.5));
}

TEST_F(DlgFontResizerTest, AControlMissingFromTheDialogStopsTheLayoutThere)
{
    const HWND dialog = MakeDialog(kPlainFont);
    const Rect lastBefore = PlaceOf(dialog, 12);
    const Rect firstBefore = PlaceOf(dialog, 10);
    CDlgFontResizer resizer;
    // Control 10 is laid out, 13 isn't found, and 12 after it keeps its place, yet the call still
    // succeeds.
    ASSERT_TRUE(resizer.SetFont(nullptr, dialog, kWithMissing, 120.0));
    EXPECT_NE(PlaceOf(dialog, 10).right, firstBefore.right);
    EXPECT_EQ(PlaceOf(dialog, 12).right, lastBefore.right);
    EXPECT_EQ(PlaceOf(dialog, 12).bottom, lastBefore.bottom);
    // No template is registered under this id, so the call fails.
    EXPECT_FALSE(resizer.SetFont(nullptr, dialog, 4242, 96.0));
}

TEST_F(DlgFontResizerTest, ASecondRunRestoresTheFirstDialog)
{
    const HWND first = MakeDialog(kPlainFont);
    const HWND second = MakeDialog(kNinePoint);
    const int before = FontHeightOf(first);
    CDlgFontResizer resizer;
    ASSERT_TRUE(resizer.SetFont(nullptr, first, kPlainFont, 96.0));
    // Reusing the resizer gives the first dialog its font back before the second is held.
    ASSERT_TRUE(resizer.SetFont(nullptr, second, kNinePoint, 96.0));
    EXPECT_EQ(FontHeightOf(first), before);
    EXPECT_EQ(FontHeightOf(second), -12);
    EXPECT_TRUE(resizer.Restore());
    // The first restore let go of the dialog, so there is nothing left to undo.
    EXPECT_FALSE(resizer.Restore());
}

// A damaged template may ask for a dialog or a control tens of thousands of pixels across, or a
// font of thousands of points: the windows' pixels for that cannot be had. Such a layout is
// refused before anything changes.
TEST_F(DlgFontResizerTest, ALayoutPastAnyScreenIsRefusedAndChangesNothing)
{
    constexpr int kDamaged = 963;
    struct Case {
        const char* what;
        int16_t dialogWidth;
        int16_t controlHeight;
        uint16_t points;
    };
    const Case cases[] = {
        {"a dialog 32767 units wide", 32767, 12, 9},
        {"a control 32767 units tall", 200, 32767, 9},
        {"a font of 2000 points", 200, 12, 2000},
        {"a font of a negated 2000 points", 200, 12, static_cast<uint16_t>(0x10000 - 2000)},
    };
    const HWND dialog = MakeDialog(kNinePoint);
    ASSERT_TRUE(dialog);
    for (const Case& c : cases) {
        DialogTemplate damaged;
        damaged.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
        damaged.cx = c.dialogWidth;
        damaged.cy = 100;
        damaged.hasFont = true;
        damaged.font.pointSize = c.points;
        damaged.font.face = u"MS Shell Dlg";
        DialogItemTemplate control = Control(10, 7, 7);
        control.cy = c.controlHeight;
        damaged.items = {control};
        // Each round registers its template under the same id, and the SetFont call below has to
        // see the latest one.
        RegisterResource(ResourceKind::Dialog, kDamaged, WriteDialogTemplate(damaged));
        Rect before;
        GetWindowRect(dialog, &before);
        const int fontBefore = FontHeightOf(dialog);
        const Rect controlBefore = PlaceOf(dialog, 10);

        CDlgFontResizer resizer;
        EXPECT_FALSE(resizer.SetFont(nullptr, dialog, kDamaged, 96.0)) << c.what;
        Rect after;
        GetWindowRect(dialog, &after);
        EXPECT_EQ(after, before) << c.what;
        EXPECT_EQ(FontHeightOf(dialog), fontBefore) << c.what;
        EXPECT_EQ(PlaceOf(dialog, 10), controlBefore) << c.what;
        // A refused call holds no dialog, so there is nothing to restore.
        EXPECT_FALSE(resizer.Restore()) << c.what;
    }
    // The same template within bounds is laid out as before.
    CDlgFontResizer resizer;
    EXPECT_TRUE(resizer.SetFont(nullptr, dialog, kNinePoint, 96.0));
}

}  // namespace
