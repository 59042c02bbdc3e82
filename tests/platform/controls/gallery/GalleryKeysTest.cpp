#include "GalleryFixture.h"

#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/controls/LinkLabel.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Compose.h"
#include "platform/ui/Timer.h"

using namespace platform;

namespace gallery {
namespace {

using GalleryKeysTest = GalleryTest;

constexpr uintptr_t kPressTimer = 77;

// Tab goes through the tab stops in template order, skipping disabled controls, onto the radio
// group's checked button (not its tab stop), and through both links of the link label; Shift+Tab
// comes back, leaving the group at once.
TEST_F(GalleryKeysTest, TabAndShiftTabFollowTheTemplateOrder)
{
    Open();
    ASSERT_EQ(FocusedId(), kNormalButton);
    const std::vector<int> forward = {kChecked,      kUnchecked,    kIndeterminate, kRadioMedium, kNameEdit,
                                      kPasswordEdit, kReadOnlyEdit, kListBox,       kCombo,       kListView,
                                      kTrackbar,     kDate,         kTime,          kTabs,        kLink,
                                      kLink,         IDOK,          IDCANCEL,       kNormalButton};
    std::vector<int> seen;
    std::vector<int> links;
    for (size_t i = 0; i < forward.size(); ++i) {
        Press(VK_TAB);
        seen.push_back(FocusedId());
        if (FocusedId() == kLink)
            links.push_back(Control::Get<LinkLabel>(Item(kLink))->FocusedLink());
    }
    EXPECT_EQ(seen, forward);
    EXPECT_EQ(links, (std::vector<int>{0, 1}));

    std::vector<int> backward(forward.rbegin() + 1, forward.rend());
    backward.push_back(kNormalButton);
    seen.clear();
    links.clear();
    for (size_t i = 0; i < backward.size(); ++i) {
        Press(VK_TAB, {VK_SHIFT});
        seen.push_back(FocusedId());
        if (FocusedId() == kLink)
            links.push_back(Control::Get<LinkLabel>(Item(kLink))->FocusedLink());
    }
    EXPECT_EQ(seen, backward);
    EXPECT_EQ(links, (std::vector<int>{1, 0}));
}

TEST_F(GalleryKeysTest, ArrowsMoveAndCheckWithinTheRadioGroup)
{
    Open();
    SetDialogFocus(m_dialog, Item(kRadioMedium));
    Pump();
    const struct {
        int key;
        int focused;
    } steps[] = {{VK_DOWN, kRadioLarge}, {VK_DOWN, kRadioSmall}, {VK_UP, kRadioLarge}, {VK_LEFT, kRadioMedium}};
    for (const auto& step : steps) {
        Press(step.key);
        EXPECT_EQ(FocusedId(), step.focused);
        for (int id : {kRadioSmall, kRadioMedium, kRadioLarge})
            EXPECT_EQ(IsDlgButtonChecked(m_dialog, id), id == step.focused ? 1u : 0u) << id;
    }
    // The arrows stay in the group: the check boxes above keep their states.
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, kChecked), 1u);
    EXPECT_EQ(IsDlgButtonChecked(m_dialog, kIndeterminate), 2u);
}

// Enter and Escape in a field end a modal gallery: with the default button's id, and with
// IDCANCEL.
TEST_F(GalleryKeysTest, EnterAndEscapeEndTheDialog)
{
    for (const auto& [key, result] : {std::pair{VK_RETURN, IDOK}, std::pair{VK_ESCAPE, IDCANCEL}}) {
        const int pressed = key;
        const intptr_t answer = DialogBoxParam(
            kGalleryDialog, nullptr,
            [&](HWND h, uint32_t m, WPARAM w, LPARAM) -> intptr_t {
                if (m == WM_INITDIALOG) {
                    m_content.Fill(h);
                    // In a field: Enter on a focused push button would click that button.
                    SetDialogFocus(h, GetDlgItem(h, kNameEdit));
                    SetTimer(h, kPressTimer, 1);
                    return 0;
                }
                // The key goes in once the dialog runs its loop and holds the focus.
                if (m == WM_TIMER && w == kPressTimer) {
                    KillTimer(h, kPressTimer);
                    m_backend->Key(pressed, true);
                    m_backend->Key(pressed, false);
                }
                if (m == WM_COMMAND && (LowWord(w) == IDOK || LowWord(w) == IDCANCEL))
                    EndDialog(h, LowWord(w));
                return 0;
            },
            0);
        EXPECT_EQ(answer, result) << key;
    }
}

TEST_F(GalleryKeysTest, TypedTextIsSelectedCopiedAndPastedThroughTheClipboard)
{
    Open();
    SetDialogFocus(m_dialog, Item(kNameEdit));
    Pump();
    for (char16_t typed : std::u16string(u"rear view"))
        m_backend->Char(typed);
    Pump();
    EXPECT_EQ(GetWindowText(Item(kNameEdit)), u"rear view");
    Press(VK_LEFT, {VK_CONTROL});
    for (int i = 0; i < 4; ++i)
        Press(VK_RIGHT, {VK_SHIFT});
    Press('C', {VK_CONTROL});
    EXPECT_EQ(GetClipboardText(), std::optional<std::u16string>(u"view"));

    Press(VK_TAB);
    ASSERT_EQ(FocusedId(), kPasswordEdit);
    Press('V', {VK_CONTROL});
    EXPECT_EQ(GetWindowText(Item(kPasswordEdit)), u"view");
    EXPECT_EQ(GetWindowText(Item(kNameEdit)), u"rear view");
}

// The password field draws one bullet per character and nothing of the characters themselves.
TEST_F(GalleryKeysTest, ThePasswordFieldShowsOnlyBullets)
{
    Open();
    HWND password = Item(kPasswordEdit);
    const auto look = [&](const std::u16string& text) {
        SetWindowText(password, text);
        Pump();
        PixelBuffer pixels;
        EXPECT_TRUE(ComposeWindow(password, &pixels));
        return pixels.pixels;
    };
    const auto empty = look(u"");
    const auto letters = look(u"WMWM");
    EXPECT_EQ(look(u"iiii"), letters);
    EXPECT_NE(look(u"iii"), letters);
    EXPECT_NE(letters, empty);
}

}  // namespace
}  // namespace gallery
