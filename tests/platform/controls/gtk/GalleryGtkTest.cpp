#include "../gallery/GalleryDialog.h"
#include "../gallery/GalleryPoints.h"
#include "support/display/GtkFixture.h"
#include "support/display/XInput.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ProgressBar.h"
#include "platform/gfx/PngFile.h"
#include "platform/ui/Compose.h"
#include "platform/ui/DialogBox.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/TranslateMessage.h"

#include <functional>
#include <string>
#include <vector>
#include "support/Shots.h"

using namespace platform;

namespace {

constexpr Point kPlace{24, 24};
constexpr int kMargin = 16;

// The gallery dialog shown by the GTK backend on the virtual display, driven by XTest.
class GalleryGtkTest : public gtktest::GtkWindowTest {
protected:
    void SetUp() override
    {
        GtkWindowTest::SetUp();
        if (IsSkipped())
            return;
        gallery::RegisterGallery();
    }
    void TearDown() override
    {
        Close();
        GtkWindowTest::TearDown();
    }

    HWND OpenGallery()
    {
        m_notifications.clear();
        m_dialog = CreateDialogParam(
            gallery::kGalleryDialog, nullptr,
            [this](HWND h, uint32_t m, WPARAM w, LPARAM l) -> intptr_t {
                if (m == WM_INITDIALOG) {
                    m_content.Fill(h);
                    return 1;
                }
                const std::string line = gallery::DescribeNotification(m, w, l);
                if (!line.empty())
                    m_notifications.push_back(line);
                return 0;
            },
            0);
        SetWindowPos(m_dialog, nullptr, kPlace.x, kPlace.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        ShowWindow(m_dialog, SW_SHOW);
        return m_dialog;
    }
    void Close()
    {
        if (m_dialog)
            DestroyWindow(m_dialog);
        m_dialog = nullptr;
    }

    // The message loop with the dialog manager, until the condition holds or the time runs out.
    void Settle(int ms = 150)
    {
        Pump([] { return false; }, ms);
    }

    HWND Item(int id) const { return GetDlgItem(m_dialog, id); }

    // The three clicks of the headless input test, through `click`; the notifications heard.
    std::vector<std::string> ClickThrough(const std::function<void(Point)>& click)
    {
        click(gallery::CheckMarkPoint(Item(gallery::kUnchecked)));
        Pump([&] { return m_notifications.size() >= 1; });
        click(gallery::CentreOnScreen(Item(gallery::kCombo)));
        Point point;
        Pump([&] { return gallery::DropDownRowPoint(Item(gallery::kCombo), 0, &point); });
        Settle();
        EXPECT_TRUE(gallery::DropDownRowPoint(Item(gallery::kCombo), 0, &point));
        click(point);
        Pump([&] { return m_notifications.size() >= 2; });
        Settle();
        EXPECT_TRUE(gallery::ListCheckPoint(Item(gallery::kListView), 1, &point));
        click(point);
        Pump([&] { return m_notifications.size() >= 3; });
        Settle();
        return m_notifications;
    }

    gallery::GalleryContent m_content;
    HWND m_dialog = nullptr;
    std::vector<std::string> m_notifications;
};

// The client area on the display is the headless picture of it; then the picture of the screen
// with the drop-down list and the tooltip open.
TEST_F(GalleryGtkTest, TheDialogOnTheDisplayIsItsHeadlessPicture)
{
    OpenGallery();
    ASSERT_TRUE(Pump([&] { return backend->FramesDrawn(m_dialog) > 0; }));
    // Nothing that moves on its own: the marquee stops, the focus is on a button (no caret).
    SendMessage(Item(gallery::kMarquee), PBM_SETMARQUEE, 0, 0);
    SetDialogFocus(m_dialog, Item(gallery::kNormalButton));
    Settle(300);

    Rect client;
    GetClientRect(m_dialog, &client);
    Point origin{0, 0};
    ClientToScreen(m_dialog, &origin);
    Rect window;
    GetWindowRect(m_dialog, &window);
    // The display catches up with the last drawing in its own time: wait until it shows the
    // headless picture, and name the differing pixels when it never does.
    std::vector<std::string> differing;
    const auto displayShowsThePicture = [&] {
        differing.clear();
        PixelBuffer composed;
        if (!ComposeWindow(m_dialog, &composed))
            return false;
        const PixelBuffer shown = Screen({origin.x, origin.y, origin.x + client.Width(), origin.y + client.Height()});
        if (shown.width != client.Width())
            return false;
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x) {
                const uint32_t headless = composed.At(origin.x - window.left + x, origin.y - window.top + y) & 0xFFFFFF;
                if ((shown.At(x, y) & 0xFFFFFF) != headless)
                    differing.push_back(std::to_string(x) + "," + std::to_string(y));
            }
        return differing.empty();
    };
    EXPECT_TRUE(Pump(displayShowsThePicture, 10000));
    EXPECT_TRUE(differing.empty()) << differing.size() << " pixels differ, the first at "
                                   << (differing.empty() ? std::string() : differing.front());

    // The picture for people: the name field selected, the speed list and the tooltip open.
    SetDialogFocus(m_dialog, Item(gallery::kNameEdit));
    SendMessage(Item(gallery::kNameEdit), EM_SETSEL, 5, 11);
    gtktest::Click(gallery::CentreOnScreen(Item(gallery::kCombo)).x, gallery::CentreOnScreen(Item(gallery::kCombo)).y);
    Point row;
    ASSERT_TRUE(Pump([&] { return gallery::DropDownRowPoint(Item(gallery::kCombo), 0, &row); }));
    gtktest::MovePointer(row.x, row.y);
    Settle(400);
    const Rect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const PixelBuffer all = Screen(screen);
    Rect used{std::max(0, window.left - kMargin), std::max(0, window.top - kMargin),
              std::min(screen.right, window.right + kMargin), std::min(screen.bottom, window.bottom + kMargin)};
    PixelBuffer cropped(used.Width(), used.Height());
    for (int y = 0; y < used.Height(); ++y)
        for (int x = 0; x < used.Width(); ++x)
            cropped.At(x, y) = all.At(used.left + x, used.top + y);
    EXPECT_TRUE(WritePngFile(cropped, testsupport::ShotPath("gallery-gtk.png")));
    gtktest::TypeKey("Escape");
    Settle();
}

// A check box, a combo entry and a list view check box clicked through XTest notify the dialog
// exactly as the same clicks do on the headless backend.
TEST_F(GalleryGtkTest, RealClicksNotifyAsHeadlessClicksDo)
{
    Close();
    SetBackend(nullptr);
    HeadlessBackend* headless = InstallHeadlessBackend({800, 600});
    OpenGallery();
    Settle(50);
    m_notifications.clear();
    const std::vector<std::string> expected = ClickThrough([&](Point point) { headless->Click(point, VK_LBUTTON); });
    Close();
    SetBackend(nullptr);
    GtkWindowTest::SetUp();

    OpenGallery();
    ASSERT_TRUE(Pump([&] { return backend->FramesDrawn(m_dialog) > 0; }));
    Settle(300);
    m_notifications.clear();
    const std::vector<std::string> heard = ClickThrough([&](Point point) {
        gtktest::MovePointer(point.x, point.y);
        Settle(100);
        gtktest::Click(point.x, point.y);
    });
    EXPECT_EQ(expected.size(), 3u);
    EXPECT_EQ(heard, expected);
}

}  // namespace
