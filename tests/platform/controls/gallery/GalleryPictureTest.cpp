#include "GalleryFixture.h"
#include "ScreenPicture.h"

#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ToolTip.h"
#include "platform/ui/Menu.h"
#include "support/Shots.h"

using namespace platform;

namespace gallery {
namespace {

constexpr uint32_t kStep = WM_APP + 7;
// A calm desktop behind the windows (0x00RRGGBB).
constexpr uint32_t kBackdrop = 0x3B5C7A;
constexpr int kMargin = 16;

using GalleryPictureTest = GalleryTest;

// The dialog with the name field focused and part of its text selected, the speed list
// dropped down, the push button's tooltip and a context menu with its submenu open over the
// list view: composed at their screen places into gallery-headless.png in the shots folder.
TEST_F(GalleryPictureTest, EveryControlInItsStatesWithThePopupsOpen)
{
    // Room on the right for the context menu's submenu.
    m_backend->SetScreenSize({1000, 620});
    Open();
    SetDialogFocus(m_dialog, Item(kNameEdit));
    SendMessage(Item(kNameEdit), EM_SETSEL, 5, 11);
    Pump();
    ScreenPicture picture(m_backend->ScreenSize(), kBackdrop);
    picture.Put(m_dialog);

    SendMessage(Item(kCombo), CB_SHOWDROPDOWN, 1, 0);
    Pump();
    picture.PutPopups(m_dialog);
    SendMessage(Item(kCombo), CB_SHOWDROPDOWN, 0, 0);
    Pump();

    m_backend->MoveMouse(CentreOf(Item(kNormalButton)));
    Pump();
    SendMessage(m_content.ToolTip(), TTM_POPUP, 0, 0);
    Pump();
    ASSERT_TRUE(IsWindowVisible(m_content.ToolTip()));
    picture.Put(m_content.ToolTip());
    SendMessage(m_content.ToolTip(), TTM_POP, 0, 0);

    // The menu runs its own loop: the steps inside it open the submenu and take the picture.
    HMENU menu = MakeGalleryMenu();
    Rect list;
    GetWindowRect(Item(kListView), &list);
    const Point at{list.left + list.Width() / 3, list.top + list.Height() * 2 / 3};
    int step = 0;
    HWND owner = Make(nullptr, {0, 0, 1, 1}, 0, [&](HWND h, uint32_t m, WPARAM, LPARAM, LRESULT*) {
        if (m != kStep)
            return false;
        switch (step++) {
        case 0:
            for (int key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}) {
                m_backend->Key(key, true);
                m_backend->Key(key, false);
            }
            break;
        case 1:
            picture.PutPopups(m_dialog);
            for (int i = 0; i < 3; ++i) {
                m_backend->Key(VK_ESCAPE, true);
                m_backend->Key(VK_ESCAPE, false);
            }
            return true;
        }
        PostMessage(h, kStep, 0, 0);
        return true;
    });
    PostMessage(owner, kStep, 0, 0);
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, at.x, at.y, owner), 0);
    DestroyMenu(menu);
    EXPECT_EQ(step, 2);

    ASSERT_TRUE(picture.WriteCropped(testsupport::ShotPath("gallery-headless.png"), kMargin));
    // Everything was drawn: the popups reach beyond the dialog.
    Rect dialog;
    GetWindowRect(m_dialog, &dialog);
    const Rect used = picture.Used(0);
    EXPECT_GT(used.right, dialog.right);
}

}  // namespace
}  // namespace gallery
