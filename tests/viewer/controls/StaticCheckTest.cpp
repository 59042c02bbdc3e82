/*
 * Checks where the select-all box is placed and how CStaticCheck drives it. The rectangle
 * arithmetic is tested without a window; the fixture then builds a real check box inside a popup,
 * so hiding, checking and moving are read back from the window itself.
 */
#include "platform/ui/UiFixtures.h"

#include "controls/StaticCheck/StaticCheck.h"

#include "platform/controls/Button.h"
#include "platform/controls/StandardControls.h"
#include "platform/ui/MessageQueue.h"

using namespace platform;

namespace {

TEST(SelectAllBoxRectTest, ThePresetPointAndTheDensityPlaceTheBox)
{
    struct Case {
        int layout;
        int dpi;
        Rect expected;
    };
    // The right edge and top stay put for a layout while the side shrinks with density: 12 * 96 /
    // 120 is 9.6, cut to 9, so left becomes 547 - 9 = 538. Layouts 2 and 7 share one place.
    const Case cases[] = {
        {1, 96, {535, 791, 547, 803}}, {1, 120, {538, 791, 547, 800}}, {0, 96, {1428, 1024, 1440, 1036}},
        {2, 96, {535, 671, 547, 683}}, {7, 96, {535, 671, 547, 683}},  {1, 144, {539, 791, 547, 799}},
    };
    for (const Case& c : cases) {
        const Rect rect = SelectAllBoxRect(c.layout, c.dpi, c.dpi);
        EXPECT_EQ(rect.left, c.expected.left) << c.layout << " at " << c.dpi;
        EXPECT_EQ(rect.top, c.expected.top) << c.layout << " at " << c.dpi;
        EXPECT_EQ(rect.right, c.expected.right) << c.layout << " at " << c.dpi;
        EXPECT_EQ(rect.bottom, c.expected.bottom) << c.layout << " at " << c.dpi;
    }
}

class StaticCheckTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        RegisterStandardControls();
        m_dialog = Make(nullptr, {0, 0, 1500, 1100}, WS_POPUP | WS_VISIBLE);
        WindowCreate create;
        create.className = u"Button";
        create.text = u"Sel All";
        create.style = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;
        create.rect = {10, 10, 80, 30};
        create.parent = m_dialog;
        create.id = CStaticCheck::kCheckBoxId;
        m_box = CreateWindowEx(create);
    }

    HWND m_dialog = nullptr;
    HWND m_box = nullptr;
};

TEST_F(StaticCheckTest, HidesReadsSetsAndPlacesControl1032)
{
    ASSERT_TRUE(m_box);
    CStaticCheck check;
    check.Init(m_dialog, 65, 20);
    // Box and parent are both created visible, so only Init can have hidden it.
    EXPECT_FALSE(IsWindowVisible(m_box));

    // Any non-zero value must read back as BST_CHECKED, hence 5 rather than 1.
    check.SetCheck(m_dialog, 5);
    EXPECT_EQ(check.GetCheck(m_dialog), BST_CHECKED);
    check.SetCheck(m_dialog, 0);
    EXPECT_EQ(check.GetCheck(m_dialog), BST_UNCHECKED);

    check.Reposition(m_dialog, 1);
    Rect place;
    GetWindowRect(m_box, &place);
    // GetWindowRect answers in screen coordinates, but the expected place is in the dialog's
    // client area.
    MapWindowRect(nullptr, m_dialog, &place);
    EXPECT_EQ(place.left, 535);
    EXPECT_EQ(place.top, 791);
    EXPECT_EQ(place.Width(), 12);
    EXPECT_EQ(place.Height(), 12);
}

TEST_F(StaticCheckTest, ADialogWithoutTheBoxIsLeftAlone)
{
    const HWND other = Make(nullptr, {0, 0, 300, 200}, WS_POPUP);
    CStaticCheck check;
    check.Reposition(other, 1);
    check.SetCheck(other, 1);
    EXPECT_EQ(check.GetCheck(other), 0);
    Rect before;
    GetWindowRect(m_box, &before);
    // Layout 0 differs from the earlier 1, so a box moved by mistake would shift from 535 to 1428.
    check.Reposition(other, 0);
    Rect after;
    GetWindowRect(m_box, &after);
    EXPECT_EQ(before.left, after.left);
}

}  // namespace
