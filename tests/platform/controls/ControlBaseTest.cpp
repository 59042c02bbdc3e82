/*
 * Checks the tie between a window and the Control object behind it: how long the object lives, how
 * it is found from the handle, how it keeps a font, how reflected colour messages reach it and how
 * another object takes its place. SetUp registers ProbeControl as a window class, MakeProbe
 * creates windows of that class, and the tests reach the object through Control::Get or
 * Control::FromHandle. The static count `alive` is shared by the tests of a process, so a probe
 * left over from one test would upset the exact counts expected in another.
 */
#include "../ui/UiFixtures.h"

#include "platform/controls/Control.h"
#include "platform/gfx/SystemColors.h"
#include "platform/ui/MessageQueue.h"

using namespace platform;
using uitest::WindowTest;

namespace {

// A control that counts its objects and answers the reflected colour question with a brush.
class ProbeControl : public Control {
public:
    static int alive;
    ProbeControl(HWND hwnd, const CreateStruct&) : Control(hwnd) { ++alive; }
    ~ProbeControl() override { --alive; }

protected:
    bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM, LRESULT* result) override
    {
        // The parent's WM_CTLCOLORSTATIC arrives here in its reflected form, still with the device
        // context in wParam. The text colour is set on that context directly, while the background
        // travels back as a brush handle in the result.
        if (message != OCM_CTLCOLORSTATIC)
            return false;
        auto* dc = reinterpret_cast<DeviceContext*>(wParam);
        dc->SetTextColor(0x0000FF);
        *result = reinterpret_cast<LRESULT>(SolidBrushHandle(0x3F3F3F));
        return true;
    }
};
int ProbeControl::alive = 0;

// A probe that takes over an existing probe's window and hears its clicks.
class ClickProbe : public ProbeControl {
public:
    // The base constructor counts this object too, so after a swap `alive` is 1 only if the
    // replaced probe was destroyed. The style is kept to compare what Subclass handed over with
    // the window's own.
    ClickProbe(HWND hwnd, const CreateStruct& create) : ProbeControl(hwnd, create), style(create.style) {}
    uint32_t style;
    int clicks = 0;

protected:
    void OnMouseDown(int, Point, uint32_t) override { ++clicks; }
};

class ControlBaseTest : public WindowTest {
protected:
    // A failed ASSERT here keeps the test body from running, so no test goes on without the window
    // class.
    void SetUp() override { ASSERT_TRUE(Control::RegisterClassOf<ProbeControl>(u"ProbeControl")); }

    HWND MakeProbe(HWND parent, int id)
    {
        WindowCreate create;
        create.className = u"ProbeControl";
        create.style = WS_CHILD | WS_VISIBLE;
        create.rect = {0, 0, 50, 20};
        create.parent = parent;
        create.id = id;
        return CreateWindowEx(create);
    }
};

TEST_F(ControlBaseTest, TheObjectLivesFromNcCreateToNcDestroyAndLeavesUserDataFree)
{
    HWND parent = Make(nullptr, {0, 0, 200, 100});
    HWND probe = MakeProbe(parent, 7);
    ASSERT_TRUE(probe);
    EXPECT_EQ(ProbeControl::alive, 1);
    ASSERT_NE(Control::Get<ProbeControl>(probe), nullptr);
    // The slot must read 0 while the object exists, and writing 42 into it must not disturb the
    // lookup: the pointer to the object is kept elsewhere.
    EXPECT_EQ(GetWindowLongPtr(probe, GWLP_USERDATA), 0);
    SetWindowLongPtr(probe, GWLP_USERDATA, 42);
    EXPECT_NE(Control::FromHandle(probe), nullptr);

    const auto first = m_log->All();
    ASSERT_FALSE(first.empty());
    DestroyWindow(probe);
    EXPECT_EQ(ProbeControl::alive, 0);
    EXPECT_EQ(Control::FromHandle(probe), nullptr);
}

TEST_F(ControlBaseTest, NcCreateComesFirstAndZeroRefusesTheWindow)
{
    std::vector<uint32_t> seen;
    WindowCreate create;
    create.rect = {0, 0, 10, 10};
    // Teardown may send further messages after the refusal, so the checks look only at the first
    // message and at the absence of WM_CREATE, not at the whole list.
    create.proc = [&](HWND h, uint32_t m, WPARAM w, LPARAM l) -> LRESULT {
        seen.push_back(m);
        if (m == WM_NCCREATE)
            return 0;
        return DefWindowProc(h, m, w, l);
    };
    EXPECT_EQ(CreateWindowEx(create), nullptr);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), static_cast<uint32_t>(WM_NCCREATE));
    EXPECT_EQ(std::count(seen.begin(), seen.end(), static_cast<uint32_t>(WM_CREATE)), 0);
}

TEST_F(ControlBaseTest, FontsSetByMessageOutliveTheirHandle)
{
    HWND parent = Make(nullptr, {0, 0, 200, 100});
    HWND probe = MakeProbe(parent, 7);
    auto font = Font::Create(LogFont{-20, 0, 0, 0, FW_BOLD, false, false, false, DEFAULT_CHARSET, u"Arial"});
    HFONT handle = MakeFontHandle(font);
    SendMessage(probe, WM_SETFONT, reinterpret_cast<WPARAM>(handle), 0);
    EXPECT_EQ(SendMessage(probe, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(handle));
    // Both the handle and the test's own reference go before the font is read again, so the
    // control must hold a share of its own.
    DeleteFontHandle(handle);
    font.reset();
    ASSERT_NE(Control::FromHandle(probe)->GetFont(), nullptr);
    EXPECT_EQ(Control::FromHandle(probe)->GetFont()->Request().weight, FW_BOLD);
}

// The parent's handler runs first, its default handling gives the control its reflected turn,
// and the parent's own answer is the one that counts.
TEST_F(ControlBaseTest, ColourQuestionsReflectThroughTheParentsDefaultHandling)
{
    std::vector<std::string> order;
    HWND parent =
        Make(nullptr, {0, 0, 200, 100}, WS_VISIBLE, [&](HWND h, uint32_t m, WPARAM w, LPARAM l, LRESULT* result) {
            if (m != WM_CTLCOLORSTATIC)
                return false;
            order.push_back("parent");
            // The reflection happens inside this call: a nonzero answer is the brush the probe
            // returned. For id 300 the parent sets its colours afterwards, which overwrites the
            // probe's text colour in the same context.
            const LRESULT standard = DefWindowProc(h, m, w, l);
            order.push_back(standard ? "reflected" : "none");
            if (GetDlgCtrlID(reinterpret_cast<HWND>(l)) == 300) {
                auto* dc = reinterpret_cast<DeviceContext*>(w);
                dc->SetTextColor(0xFFFFFF);
                *result = reinterpret_cast<LRESULT>(SolidBrushHandle(0x000000));
            } else {
                *result = standard;
            }
            return true;
        });
    HWND plain = MakeProbe(parent, 12);
    HWND overridden = MakeProbe(parent, 300);

    DeviceContext dc;
    const auto plainBrush = Control::FromHandle(plain)->ParentColors(WM_CTLCOLORSTATIC, dc, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(plainBrush->color, 0x3F3F3Fu);
    EXPECT_EQ(dc.GetTextColor(), 0x0000FFu);

    const auto overriddenBrush =
        Control::FromHandle(overridden)->ParentColors(WM_CTLCOLORSTATIC, dc, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(overriddenBrush->color, 0x000000u);
    EXPECT_EQ(dc.GetTextColor(), 0xFFFFFFu);
    // Two questions with two entries each give four; "none" in place of "reflected" would mean the
    // probe was not asked.
    EXPECT_EQ(order, (std::vector<std::string>{"parent", "reflected", "parent", "reflected"}));
}

// Subclassing swaps the object behind the window: the new one gets the messages, the font and
// the window's style, and the old one ends; a window of another class is refused.
TEST_F(ControlBaseTest, SubclassingPutsADerivedObjectBehindTheWindow)
{
    HWND parent = Make(nullptr, {0, 0, 200, 100});
    HWND probe = MakeProbe(parent, 7);
    ASSERT_TRUE(probe);
    const HFONT font =
        MakeFontHandle(Font::Create(LogFont{-20, 0, 0, 0, FW_BOLD, false, false, false, DEFAULT_CHARSET, u"Arial"}));
    // Set before the swap, so the new object can only know this handle if Subclass passes it on.
    SendMessage(probe, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);

    ClickProbe* subclass = Control::Subclass<ClickProbe, ProbeControl>(probe);
    ASSERT_NE(subclass, nullptr);
    EXPECT_EQ(ProbeControl::alive, 1);
    EXPECT_EQ(Control::FromHandle(probe), subclass);
    EXPECT_EQ(subclass->FontHandle(), font);
    EXPECT_EQ(subclass->style, static_cast<uint32_t>(GetWindowLongPtr(probe, GWL_STYLE)));
    SendMessage(probe, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    EXPECT_EQ(subclass->clicks, 1);

    // The parent was not created from the ProbeControl class, hence null. The extra parentheses
    // keep the macro from splitting the template arguments at their comma.
    EXPECT_EQ((Control::Subclass<ClickProbe, ProbeControl>(parent)), nullptr);
    DestroyWindow(probe);
    EXPECT_EQ(ProbeControl::alive, 0);
    DeleteFontHandle(font);
}

}  // namespace
