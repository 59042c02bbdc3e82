/*
 * Runs dialogs on the headless screen and checks their whole life: creation or refusal, layout,
 * font, placement, visibility, default button, background and the code a modal run returns.
 * Templates are either registered ones, chosen by number, or bytes built in memory by MakeTemplate
 * and Item. A modal call returns only after the dialog has ended, so those tests end it from
 * within, in WM_INITDIALOG or through a message posted there. Dialogs are not in the fixture's
 * list of windows to destroy, so a test destroys those it creates by handle or lets them go with
 * their parent.
 */
#include "DialogFixtures.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/ui/Compose.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/Theme.h"

#include "support/Shots.h"

using namespace platform;
using dialogtest::DialogTest;

namespace {

constexpr int kKeysDialog = 901;
constexpr int kSimpleDialog = 902;

// A dialog template made in code: a caption, a font and the controls given.
std::vector<uint8_t> MakeTemplate(uint32_t style, uint16_t points, std::vector<DialogItemTemplate> items = {})
{
    DialogTemplate dialog;
    // Every template gets a caption and the popup style, even one that asks for WS_CHILD; the
    // child dialog test relies on that caption being there to lose. DS_SETFONT makes the font
    // below part of the template.
    dialog.style = style | DS_SETFONT | WS_POPUP | WS_CAPTION;
    // Sizes are in dialog units, so the pixels they come to depend on the font.
    dialog.cx = 100;
    dialog.cy = 50;
    dialog.title = u"Made";
    dialog.font.pointSize = points;
    dialog.font.face = u"MS Shell Dlg";
    dialog.items = std::move(items);
    return WriteDialogTemplate(dialog);
}

// Makes a tab stop of 20 by 10 dialog units. The class is given by name and not checked here, so a
// test can ask for one that does not exist.
DialogItemTemplate Item(const std::u16string& className, int id)
{
    DialogItemTemplate item;
    item.windowClass = NameOrOrdinal::Name(className);
    item.id = static_cast<uint32_t>(id);
    item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    item.cx = 20;
    item.cy = 10;
    return item;
}

// GetWindowRect answers in screen coordinates; mapping from null, the screen, to the dialog makes
// them comparable with template positions.
Rect RectIn(HWND dialog, HWND control)
{
    Rect rect;
    GetWindowRect(control, &rect);
    MapWindowRect(nullptr, dialog, &rect);
    return rect;
}

// Returns the shared font object behind the handle, so comparing two results tells whether both
// windows use the very same font, not merely an equal one.
std::shared_ptr<Font> DialogFont(HWND hwnd)
{
    return FontFromHandle(reinterpret_cast<HFONT>(SendMessage(hwnd, WM_GETFONT, 0, 0)));
}

// Composes the window afresh on each call. The point counts from the corner of the whole window,
// frame included, not from its client area.
uint32_t ColourAt(HWND hwnd, int x, int y)
{
    PixelBuffer picture;
    EXPECT_TRUE(ComposeWindow(hwnd, &picture));
    return PixelToColorRef(picture.At(x, y));
}

TEST_F(DialogTest, AModalDialogDisablesItsOwnerAndReturnsTheEndDialogCode)
{
    HWND owner = Make(nullptr, {100, 100, 600, 500}, WS_VISIBLE | WS_CAPTION);
    HWND seen = nullptr;
    bool ownerDisabled = false;
    bool shown = false;
    const intptr_t result = DialogBoxParam(
        kKeysDialog, owner,
        [&](HWND dialog, uint32_t message, WPARAM, LPARAM lParam) -> intptr_t {
            if (message == WM_INITDIALOG) {
                seen = dialog;
                EXPECT_EQ(lParam, 42);
                // The end is left to a posted message so that the modal loop handles it, when the
                // owner is disabled and the dialog shown. Ending it here would skip both, as the
                // next test checks.
                PostMessage(dialog, WM_APP, 0, 0);
                return 1;
            }
            if (message == WM_APP) {
                // Both states are read before EndDialog, because by the time DialogBoxParam
                // returns the owner is enabled again and the dialog is gone.
                ownerDisabled = !IsWindowEnabled(owner);
                shown = IsWindowVisible(dialog);
                EndDialog(dialog, 1234);
                return 1;
            }
            return 0;
        },
        42);
    EXPECT_EQ(result, 1234);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(seen));
}

TEST_F(DialogTest, ADialogEndedInItsInitialisationIsNeverShown)
{
    HWND owner = Make(nullptr, {100, 100, 600, 500}, WS_VISIBLE | WS_CAPTION);
    HWND seen = nullptr;
    std::vector<uint32_t> messages;
    const intptr_t result = DialogBoxParam(
        kKeysDialog, owner,
        [&](HWND dialog, uint32_t message, WPARAM, LPARAM) -> intptr_t {
            messages.push_back(message);
            if (message != WM_INITDIALOG)
                return 0;
            seen = dialog;
            // The code given during initialisation is kept: DialogBoxParam still returns 7,
            // although the dialog never appears.
            EndDialog(dialog, 7);
            return 1;
        },
        0);
    EXPECT_EQ(result, 7);
    // The procedure records each message it gets, so a count of zero means the dialog was never
    // even told to show. The owner came from Make, which is why its messages can be looked up in
    // m_log.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), static_cast<uint32_t>(WM_SHOWWINDOW)), 0);
    EXPECT_EQ(m_backend->RedrawRequests(seen), 0);
    EXPECT_TRUE(m_log->Of(WM_ENABLE).empty());  // the owner was never disabled
    EXPECT_FALSE(IsWindow(seen));
}

TEST_F(DialogTest, MissingTemplatesAndControlsFailUnlessTheTemplateAllowsIt)
{
    // No template is registered under 4242. The modal call reports that as -1 and the modeless one
    // as a null handle.
    EXPECT_EQ(DialogBoxParam(4242, nullptr, nullptr, 0), -1);
    EXPECT_EQ(CreateDialogParam(4242, nullptr, nullptr, 0), nullptr);
    // Five bytes cannot hold a template, so reading has to stop at the given size and fail.
    const uint8_t damaged[] = {1, 0, 0xFF, 0xFF, 0};
    EXPECT_EQ(CreateDialogIndirectParam(damaged, sizeof damaged, nullptr, nullptr, 0), nullptr);

    // One control of an unknown class makes the whole dialog fail, although the edit control
    // before it is fine. With DS_NOFAILCREATE only the failing control is left out.
    const auto strict = MakeTemplate(0, 8, {Item(u"TestEdit", 5), Item(u"NoSuchClass", 6)});
    EXPECT_EQ(CreateDialogIndirectParam(strict.data(), strict.size(), nullptr, nullptr, 0), nullptr);
    const auto lenient = MakeTemplate(DS_NOFAILCREATE, 8, {Item(u"TestEdit", 5), Item(u"NoSuchClass", 6)});
    HWND dialog = CreateDialogIndirectParam(lenient.data(), lenient.size(), nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(GetDlgItem(dialog, 5), nullptr);
    EXPECT_EQ(GetDlgItem(dialog, 6), nullptr);
    DestroyWindow(dialog);
}

TEST_F(DialogTest, ControlsSitAtTheirTemplateRectanglesInTheTemplateFontsUnits)
{
    HWND dialog = CreateDialogParam(kKeysDialog, nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    // The base units of 8-point MS Shell Dlg, measured here the long way.
    DeviceContext dc;
    // CreatePointFont counts in tenths of a point, so 80 means 8 points.
    dc.SelectFont(Font::CreatePointFont(80, u"MS Shell Dlg"));
    const int letters = dc.GetTextExtent(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ").cx;
    // The average width of the 52 letters, rounded to the nearest pixel: dividing by 26 gives
    // twice the average, and adding one before halving rounds it. A total of 338 gives 13, then 7,
    // for an average of 6.5.
    const int bx = (letters / 26 + 1) / 2;
    const int by = dc.GetTextMetrics().height;
    ASSERT_GT(bx, 0);

    // Four horizontal units make one bx and eight vertical ones make one by; the +2 and +4 round
    // to the nearest pixel. With bx = 6, x = 50 gives 302 / 4 = 75. Right and bottom are scaled
    // from the summed position, not from a rounded size, so rounding errors do not add up.
    const auto pixels = [&](int x, int y, int cx, int cy) {
        return Rect{(x * bx + 2) / 4, (y * by + 4) / 8, ((x + cx) * bx + 2) / 4, ((y + cy) * by + 4) / 8};
    };
    Rect units{4, 8, 12, 24};
    ASSERT_TRUE(MapDialogRect(dialog, &units));
    EXPECT_EQ(units, (Rect{bx, by, 3 * bx, 3 * by}));
    Rect client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(client, pixels(0, 0, 220, 120));
    EXPECT_EQ(RectIn(dialog, GetDlgItem(dialog, 10)), pixels(50, 7, 100, 12));
    EXPECT_EQ(RectIn(dialog, GetDlgItem(dialog, 2)), pixels(63, 100, 50, 14));

    // The frame around that client area is the one AdjustWindowRectEx reports.
    Rect window;
    GetWindowRect(dialog, &window);
    // The mapping writes in place, so it works on a copy. The styles are read back from the
    // window, which keeps the comparison right even if creation changed those of the template.
    Rect screenClient = client;
    MapWindowRect(dialog, nullptr, &screenClient);
    AdjustWindowRectEx(&screenClient, static_cast<uint32_t>(GetWindowLongPtr(dialog, GWL_STYLE)), false,
                       static_cast<uint32_t>(GetWindowLongPtr(dialog, GWL_EXSTYLE)));
    EXPECT_EQ(window, screenClient);
    Rect clientOnScreen = client;
    MapWindowRect(dialog, nullptr, &clientOnScreen);
    // The client area must start at least a caption's height below the window's top edge.
    EXPECT_GT(clientOnScreen.top - window.top, GetSystemMetrics(SM_CYCAPTION) - 1);
    DestroyWindow(dialog);
}

TEST_F(DialogTest, TheTemplateFontReachesTheDialogAndEveryControl)
{
    // A negative height asks for the character height without internal leading. The values are
    // points * 96 / 72, rounded: 8 points give 10.67, so 11, and 10 points give 13.33, so 13.
    const struct {
        uint16_t points;
        int height;
    } cases[] = {{8, -11}, {9, -12}, {10, -13}};
    for (const auto& c : cases) {
        const auto bytes = MakeTemplate(0, c.points, {Item(u"TestEdit", 5), Item(u"TestButton", 6)});
        HWND dialog = CreateDialogIndirectParam(bytes.data(), bytes.size(), nullptr, nullptr, 0);
        ASSERT_NE(dialog, nullptr);
        const auto font = DialogFont(dialog);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->Request().height, c.height);
        EXPECT_EQ(font->Request().faceName, u"MS Shell Dlg");
        EXPECT_EQ(DialogFont(GetDlgItem(dialog, 5)), font);
        EXPECT_EQ(DialogFont(GetDlgItem(dialog, 6)), font);
        DestroyWindow(dialog);
    }
    EXPECT_GT(GetDialogBaseUnits() & 0xFFFF, 0);
}

TEST_F(DialogTest, CentredDialogsSitInTheMiddleOfTheirOwnerOrTheScreen)
{
    HWND owner = Make(nullptr, {100, 100, 500, 400}, WS_VISIBLE | WS_CAPTION);
    const auto bytes = MakeTemplate(DS_CENTER, 8);
    // A null owner stands for the screen. The cast gives both list elements the same type, which
    // the loop needs.
    for (HWND around : {owner, static_cast<HWND>(nullptr)}) {
        HWND dialog = CreateDialogIndirectParam(bytes.data(), bytes.size(), around, nullptr, 0);
        ASSERT_NE(dialog, nullptr);
        Rect area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (around)
            GetWindowRect(around, &area);
        Rect window;
        GetWindowRect(dialog, &window);
        // The sum of two opposite edges is twice the centre, so a difference of 1 is half a pixel,
        // which is what an odd amount of spare room leaves.
        EXPECT_NEAR(window.left + window.right, area.left + area.right, 1);
        EXPECT_NEAR(window.top + window.bottom, area.top + area.bottom, 1);
        DestroyWindow(dialog);
    }
}

TEST_F(DialogTest, ModelessDialogsShowAsTheirTemplateSaysAndChildDialogsLoseTheirCaption)
{
    // Nothing here calls ShowWindow, so the difference in visibility comes from the two templates.
    HWND hidden = CreateDialogParam(kKeysDialog, nullptr, nullptr, 0);
    HWND shown = CreateDialogParam(kSimpleDialog, nullptr, nullptr, 0);
    ASSERT_TRUE(hidden && shown);
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_TRUE(IsWindowVisible(shown));

    HWND parent = Make(nullptr, {0, 0, 400, 300}, WS_VISIBLE);
    const auto bytes = MakeTemplate(WS_CHILD | WS_VISIBLE | DS_CONTROL, 8, {Item(u"TestEdit", 5)});
    HWND child = CreateDialogIndirectParam(bytes.data(), bytes.size(), parent, nullptr, 0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), parent);
    EXPECT_TRUE(IsWindowVisible(child));
    // MakeTemplate put a caption in the style, so creating the child dialog must have removed it.
    // WS_EX_CONTROLPARENT lets Tab move from the parent into the child dialog's controls.
    EXPECT_EQ(GetWindowLongPtr(child, GWL_STYLE) & WS_CAPTION, 0);
    EXPECT_NE(GetWindowLongPtr(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT, 0);
    DestroyWindow(hidden);
    DestroyWindow(shown);
}

// A wait-dialog-like use: a modeless dialog run in a loop of its own, ended by a message that
// its procedure handles before the default handling would take it for DM_SETDEFID.
class PostedEnd : public Dialog {
public:
    PostedEnd() : Dialog(kKeysDialog) {}
    std::vector<WPARAM> seen;

    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override
    {
        // This is 0x401, the same number as DM_SETDEFID. Passed on to Dialog::WindowProc, it would
        // make control 2 the default button, since wParam is 2.
        if (message == WM_USER + 1) {
            seen.push_back(wParam);
            OnCancel();
            return 0;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    }

protected:
    bool OnInitDialog() override
    {
        // Posted rather than sent, so it is handled by a message loop and not in the middle of the
        // initialisation.
        PostMessage(Handle(), WM_USER + 1, 2, 0);
        return true;
    }
};

TEST_F(DialogTest, TheDialogsOwnProcedureSeesMessage0x401BeforeTheDefaultHandling)
{
    PostedEnd dialog;
    ASSERT_TRUE(dialog.Create(nullptr));
    EXPECT_EQ(dialog.RunModalLoop(), IDCANCEL);
    EXPECT_EQ(dialog.seen, std::vector<WPARAM>{2});
    // The default button is still OK: the message never became DM_SETDEFID.
    EXPECT_EQ(SendMessage(dialog.Handle(), DM_GETDEFID, 0, 0), static_cast<LRESULT>(1 | (DC_HASDEFID << 16)));
    // The ended loop hides the dialog without destroying it, which is why its handle could still
    // answer the question above.
    EXPECT_FALSE(IsWindowVisible(dialog.Handle()));
}

TEST_F(DialogTest, WithoutItsOwnHandling0x401SetsTheDefaultButton)
{
    HWND dialog = CreateDialogParam(kKeysDialog, nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), static_cast<LRESULT>(1 | (DC_HASDEFID << 16)));
    // The same message and wParam as in the test before, but with no procedure to catch it, so the
    // default moves to button 2. Both buttons then get a new style, the old default first.
    PostMessage(dialog, DM_SETDEFID, 2, 0);
    Pump();
    EXPECT_EQ(SendMessage(dialog, DM_GETDEFID, 0, 0), static_cast<LRESULT>(2 | (DC_HASDEFID << 16)));
    EXPECT_EQ(dialogtest::EventsOf("style"), (std::vector<dialogtest::ControlEvent>{{1, "style", 0}, {2, "style", 1}}));
    DestroyWindow(dialog);
}

TEST_F(DialogTest, TheBackgroundComesFromTheColourQuestion)
{
    HWND plain = CreateDialogParam(kSimpleDialog, nullptr, nullptr, 0);
    HWND dark = CreateDialogParam(
        kSimpleDialog, nullptr,
        [](HWND, uint32_t message, WPARAM, LPARAM) -> intptr_t {
            // Returning 0 leaves a message to the default handling. For the colour question, the
            // returned brush is used to fill the background.
            if (message != WM_CTLCOLORDLG)
                return 0;
            return reinterpret_cast<intptr_t>(SolidBrushHandle(0x3F3F3F));
        },
        0);
    ASSERT_TRUE(plain && dark);
    Pump();
    Rect client;
    GetClientRect(plain, &client);
    // Just inside the bottom right corner of the client area. A control covering this point would
    // give its own colour instead of the background's.
    Point corner{client.right - 2, client.bottom - 2};
    // The point goes to the screen and then loses the window's origin below, because ColourAt
    // counts from the window's corner. One offset serves both dialogs, as they share a template.
    MapWindowPoints(plain, nullptr, &corner, 1);
    Rect window;
    GetWindowRect(plain, &window);
    EXPECT_EQ(ColourAt(plain, corner.x - window.left, corner.y - window.top), DefaultTheme().face);
    EXPECT_EQ(ColourAt(dark, corner.x - window.left, corner.y - window.top), 0x3F3F3Fu);
    DestroyWindow(plain);
    DestroyWindow(dark);
}

TEST_F(DialogTest, APictureOfASimpleDialog)
{
    HWND dialog = CreateDialogParam(kSimpleDialog, nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    // An lParam of 1 says that wParam is the handle of the control to focus, not a direction.
    SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, 10)), 1);
    CheckDlgButton(dialog, 11, 1);
    Pump();
    // Passes once the picture is written; its contents are not compared with anything.
    EXPECT_TRUE(m_backend->WritePng(dialog, testsupport::ShotPath("dialogs/simple.png")));
    DestroyWindow(dialog);
}

}  // namespace
