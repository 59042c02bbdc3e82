#include "GalleryFixture.h"
#include "GalleryPoints.h"

#include "platform/controls/ComboBox.h"

using namespace platform;

namespace gallery {
namespace {

using GalleryInputTest = GalleryTest;

// The clicks the GTK test repeats with real input: what the dialog hears here is what it must
// hear there.
TEST_F(GalleryInputTest, ClicksOnACheckBoxAComboEntryAndAListCheckBoxNotifyTheDialog)
{
    Open();
    m_backend->Click(CheckMarkPoint(Item(kUnchecked)), VK_LBUTTON);
    Pump();
    m_backend->Click(CentreOnScreen(Item(kCombo)), VK_LBUTTON);
    Pump();
    Point row;
    ASSERT_TRUE(DropDownRowPoint(Item(kCombo), 0, &row));
    m_backend->Click(row, VK_LBUTTON);
    Pump();
    ASSERT_TRUE(ListCheckPoint(Item(kListView), 1, &row));
    m_backend->Click(row, VK_LBUTTON);
    Pump();

    EXPECT_EQ(IsDlgButtonChecked(m_dialog, kUnchecked), 1u);
    EXPECT_EQ(SendMessage(Item(kCombo), CB_GETCURSEL, 0, 0), 0);
    const std::vector<std::string> expected = {
        "command 1011 code 0",
        "command 1051 code 1",
        "itemchanged 1060 item 1 state 0x1000 -> 0x2000 changed 0x8",
    };
    EXPECT_EQ(m_notifications, expected);
}

}  // namespace
}  // namespace gallery
