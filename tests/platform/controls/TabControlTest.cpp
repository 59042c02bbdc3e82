/*
 * Tests the tab control's layout, items, selection and drawing. The layout functions are checked
 * first with plain numbers, then a real control is driven by TCM_ messages, by simulated clicks
 * and by keys. Selection changes made by the user are put to the parent, whose answers come from
 * m_answer and whose received notifications gather in m_heard. Changes made by messages leave that
 * list empty. Input is queued, so a test pumps before it looks at the list or the selection.
 */
#include "CommonControlsFixture.h"

#include "platform/controls/TabControl.h"
#include "platform/controls/TabControlGeometry.h"
#include "platform/ui/DialogCodes.h"
#include "platform/ui/MessageQueue.h"

using namespace platform;

namespace {

class TabControlTest : public cctest::CommonControlsTest {
protected:
    // Each item gets its index plus 100 as its lParam, so a test can tell which item it is reading
    // after others have moved.
    HWND MakeTabs(HWND parent, std::initializer_list<const char16_t*> texts, Rect rect = {10, 10, 390, 200})
    {
        HWND tabs = MakeControl(parent, kTabControlClass, 0, rect, 1154);
        int index = 0;
        for (const char16_t* text : texts) {
            // TCITEM takes a pointer to writable text, hence the copy. It lives only for this pass
            // of the loop, so the control has to keep the text itself.
            std::u16string copy = text;
            TCITEM item;
            item.mask = TCIF_TEXT | TCIF_PARAM;
            item.pszText = copy.data();
            item.lParam = 100 + index;
            EXPECT_EQ(SendMessage(tabs, TCM_INSERTITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)),
                      index);
            ++index;
        }
        return tabs;
    }
    Point TabCentre(HWND tabs, int index)
    {
        Rect rect;
        SendMessage(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        Point centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        // Item rectangles are in client coordinates, while the simulated mouse works with screen
        // positions.
        ClientToScreen(tabs, &centre);
        return centre;
    }
    std::vector<int> Codes() const
    {
        std::vector<int> out;
        for (const cctest::Heard& heard : m_heard)
            out.push_back(heard.header.code);
        return out;
    }
    // Handles messages until the queue is empty. The condition only peeks with PM_NOREMOVE, so the
    // check itself takes no message away.
    void Pump()
    {
        uitest::PumpUntil([] {
            MSG msg;
            return !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        });
    }
};

TEST(TabControlGeometry, TabsLineUpAndThePageAdjustsBothWays)
{
    const std::vector<Rect> rects = TabItemRects({60, 5}, 16);
    ASSERT_EQ(rects.size(), 2u);
    // A tab is its text width plus 20, and its height is the line height plus 8: 60 gives 2..82,
    // and 16 gives 4..28. A text of 5 would make 25, which is raised to 42, so the second tab ends
    // at 82 + 42 = 124.
    EXPECT_EQ(rects[0], (Rect{2, 4, 82, 28}));
    EXPECT_EQ(rects[1], (Rect{82, 4, 124, 28}));  // never narrower than the minimum
    // The selected tab grows by 2 to the left, the right and upwards, and by 1 downwards, where it
    // covers the page's border line.
    EXPECT_EQ(SelectedTabRect(rects[0]), (Rect{0, 2, 84, 29}));
    // The right edge does not belong to a tab, so x = 82 is already the second one.
    EXPECT_EQ(TabAtPoint(rects, {82, 10}), 1);
    EXPECT_EQ(TabAtPoint(rects, {130, 10}), -1);
    const Rect window{10, 20, 310, 220};
    const Rect display = TabDisplayRect(window, 28);
    // The page starts 4 below the tabs, 20 + 28 + 4 = 52, and keeps 4 from the other three sides.
    // TabWindowRect must undo this exactly.
    EXPECT_EQ(display, (Rect{14, 52, 306, 216}));
    EXPECT_EQ(TabWindowRect(display, 28), window);
}

TEST_F(TabControlTest, ItemsRoundTripAndTheSelectionFollowsInsertsAndDeletes)
{
    HWND tabs = MakeTabs(MakeParent(), {u"Drive Recorder", u"Preserved", u"Others"});
    EXPECT_EQ(SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 0);  // the first item inserted is selected

    char16_t small[6] = {};
    TCITEM read;
    read.mask = TCIF_TEXT | TCIF_PARAM;
    read.pszText = small;
    // Six characters of room hold five of text and the terminator.
    read.cchTextMax = 6;
    ASSERT_EQ(SendMessage(tabs, TCM_GETITEM, 0, reinterpret_cast<LPARAM>(&read)), 1);
    EXPECT_EQ(std::u16string(small), u"Drive");  // cut to the buffer, terminated
    EXPECT_EQ(read.lParam, 100);
    // The valid indices are 0 to 2, so 3 is the first one refused.
    EXPECT_EQ(SendMessage(tabs, TCM_GETITEM, 3, reinterpret_cast<LPARAM>(&read)), 0);

    std::u16string renamed = u"Settings";
    TCITEM rename;
    rename.mask = TCIF_TEXT;
    rename.pszText = renamed.data();
    EXPECT_EQ(SendMessage(tabs, TCM_SETITEM, 2, reinterpret_cast<LPARAM>(&rename)), 1);
    char16_t buffer[32] = {};
    read.pszText = buffer;
    // The size must change together with the buffer, because the same structure is used again.
    read.cchTextMax = 32;
    SendMessage(tabs, TCM_GETITEM, 2, reinterpret_cast<LPARAM>(&read));
    EXPECT_EQ(std::u16string(buffer), u"Settings");
    EXPECT_EQ(read.lParam, 102);  // untouched by a text-only change

    EXPECT_EQ(SendMessage(tabs, TCM_SETCURSEL, 2, 0), 0);
    // An index outside the items answers -1 and leaves the selection at 2.
    EXPECT_EQ(SendMessage(tabs, TCM_SETCURSEL, 7, 0), -1);
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 2);
    TCITEM front;
    front.mask = TCIF_PARAM;
    front.lParam = 99;
    EXPECT_EQ(SendMessage(tabs, TCM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&front)), 0);
    // The selection belongs to the item, not to the index: an insert in front moves it from 2 to
    // 3, and the delete in front that follows moves it back to 2.
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(SendMessage(tabs, TCM_DELETEITEM, 1, 0), 1);
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessage(tabs, TCM_DELETEITEM, 2, 0), 1);
    // Deleting the selected item selects no neighbour, so the control is left without a selection.
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(SendMessage(tabs, TCM_DELETEITEM, 5, 0), 0);
    EXPECT_TRUE(m_heard.empty());  // changes made by messages are not notified

    TCHITTESTINFO hit;
    Rect second;
    SendMessage(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    hit.pt = {second.left + 1, second.top + 1};
    EXPECT_EQ(SendMessage(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, static_cast<uint32_t>(TCHT_ONITEM));
    // Two tabs remain at this point, so 200 pixels to the right of the second one there is only
    // empty space.
    hit.pt = {second.right + 200, second.top + 1};
    EXPECT_EQ(SendMessage(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    EXPECT_EQ(hit.flags, static_cast<uint32_t>(TCHT_NOWHERE));

    Rect area{0, 0, 380, 190};
    SendMessage(tabs, TCM_ADJUSTRECT, 0, reinterpret_cast<LPARAM>(&area));
    EXPECT_EQ(area.top, second.bottom + TabMetrics::kPageInset);
    // A wParam of 1 turns the calculation round, from the page's rectangle to the window's, and
    // must give back the rectangle it started with.
    SendMessage(tabs, TCM_ADJUSTRECT, 1, reinterpret_cast<LPARAM>(&area));
    EXPECT_EQ(area, (Rect{0, 0, 380, 190}));
    SendMessage(tabs, TCM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(SendMessage(tabs, TCM_GETITEMCOUNT, 0, 0), 0);
}

TEST_F(TabControlTest, AClickAsksTheParentWhichMayRefuse)
{
    HWND tabs = MakeTabs(MakeParent(), {u"One", u"Two", u"Three"});
    bool refuse = true;
    // The flag is captured by reference, so the same answer function refuses the first click and
    // allows the second. Any nonzero answer to TCN_SELCHANGING keeps the old tab.
    m_answer = [&](const NMHDR& header) -> LRESULT { return header.code == TCN_SELCHANGING && refuse ? 1 : 0; };
    m_backend->Click(TabCentre(tabs, 2), VK_LBUTTON);
    Pump();
    // After a refusal there is no TCN_SELCHANGE, because nothing has changed.
    EXPECT_EQ(Codes(), (std::vector<int>{TCN_SELCHANGING}));
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 0);

    m_heard.clear();
    refuse = false;
    m_backend->Click(TabCentre(tabs, 2), VK_LBUTTON);
    Pump();
    EXPECT_EQ(Codes(), (std::vector<int>{TCN_SELCHANGING, TCN_SELCHANGE}));
    ASSERT_EQ(m_heard.size(), 2u);
    EXPECT_EQ(m_heard[1].header.hwndFrom, tabs);
    EXPECT_EQ(m_heard[1].header.idFrom, 1154u);
    EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetFocus(), tabs);

    m_heard.clear();
    m_backend->Click(TabCentre(tabs, 2), VK_LBUTTON);  // the selected tab again: nothing to ask
    Pump();
    EXPECT_TRUE(m_heard.empty());
}

TEST_F(TabControlTest, ArrowsAndCtrlTabMoveTheSelection)
{
    HWND tabs = MakeTabs(MakeParent(), {u"One", u"Two", u"Three"});
    SetFocus(tabs);
    EXPECT_EQ(SendMessage(tabs, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, static_cast<LRESULT>(DLGC_WANTARROWS));
    // Presses one key while others are held and answers the resulting selection. The messages are
    // pumped before anything is released, so the held keys are still down when the control handles
    // the key.
    auto press = [&](std::initializer_list<int> held, int key) {
        for (int k : held)
            m_backend->Key(k, true);
        m_backend->Key(key, true);
        Pump();
        m_backend->Key(key, false);
        for (int k : held)
            m_backend->Key(k, false);
        Pump();
        return SendMessage(tabs, TCM_GETCURSEL, 0, 0);
    };
    EXPECT_EQ(press({}, VK_RIGHT), 1);
    EXPECT_EQ(press({}, VK_RIGHT), 2);
    EXPECT_EQ(press({}, VK_RIGHT), 2);          // no wrap for arrows
    EXPECT_EQ(press({VK_CONTROL}, VK_TAB), 0);  // Ctrl+Tab comes round
    // From the first tab Shift reverses the direction, and the selection comes round to the last
    // one.
    EXPECT_EQ(press({VK_CONTROL, VK_SHIFT}, VK_TAB), 2);
    EXPECT_EQ(press({}, VK_LEFT), 1);
    EXPECT_EQ(press({}, VK_HOME), 0);
    // Seven keys were pressed, but VK_RIGHT on the last tab changed nothing and therefore was not
    // reported.
    EXPECT_EQ(HeardOf(TCN_SELCHANGE).size(), 6u);
}

TEST_F(TabControlTest, TheSelectedTabJoinsThePage)
{
    HWND parent = MakeParent({0, 0, 400, 215});
    HWND tabs = MakeTabs(parent, {u"Drive Recorder", u"Preserved", u"Others"}, {10, 10, 390, 150});
    SendMessage(tabs, TCM_SETCURSEL, 1, 0);
    SetFocus(tabs);
    HWND disabled = MakeTabs(parent, {u"Disabled", u"Tabs"}, {10, 160, 200, 205});
    EnableWindow(disabled, false);
    const PixelBuffer pixels = Picture(parent, "tabs");
    Rect first, second;
    SendMessage(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    SendMessage(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
    // The picture shows the whole parent, so the control's offset of 10 is added to its client
    // coordinates. This row is the page's top border, which the selected tab interrupts.
    const int pageTop = 10 + second.bottom;
    const Theme& theme = DefaultTheme();
    EXPECT_EQ(Pixel(pixels, 10 + (second.left + second.right) / 2, pageTop), theme.window);
    EXPECT_EQ(Pixel(pixels, 10 + (first.left + first.right) / 2, pageTop), theme.border);
    // The selected tab rises kLift above its item rectangle, and its accent line is drawn along
    // that raised edge.
    EXPECT_EQ(Pixel(pixels, 10 + (second.left + second.right) / 2, 10 + second.top - TabMetrics::kLift), theme.accent);
    EXPECT_EQ(Pixel(pixels, 10 + first.left + 3, 10 + first.top + 3), theme.face);
}

}  // namespace
