/*
 * Supplies the shared ground for the video pane tests: a main window, the pane as its child, and a
 * test owner that answers the pane's questions from plain fields and counts its requests. SetUp
 * registers strings, menus and the window class before it creates the pane, and binds the owner
 * last. Tests change the owner's fields, drive the pane through the mouse or its methods, then
 * read the counters and the Refreshes list.
 */
#pragma once

#include "platform/ui/menus/MenuFixtures.h"

#include "controls/ColorCStatic/ColorCStatic.h"
#include "HostStrings.h"
#include "app/LangStrings.h"
#include "ondra_viewer_menus.h"

#include "platform/gfx/PngFile.h"
#include "platform/ui/Compose.h"
#include "platform/ui/Paint.h"

#include <sys/stat.h>

#include <string>
#include <vector>

namespace panetest {

// The media objects the test owner was asked to refresh the video of.
inline std::vector<void*>& Refreshes()
{
    // One list is shared by the whole test program, as the function is inline and the vector
    // static. It outlives a test, which is why SetUp empties it.
    static std::vector<void*> calls;
    return calls;
}

// A main window as the pane sees it: flags the test sets, and a count of each call.
class TestOwner : public VideoPaneOwner {
public:
    platform::HWND window = nullptr;
    void* media = reinterpret_cast<void*>(0x5EED);
    bool fullScreen = false;
    // One listed file is what lets a double click go full screen; with 0 the pane stays where it
    // is.
    int files = 1;
    int previousViewMode = 1;
    // In this state the normal popup shows its six items, none of them greyed.
    int uiState = 10;
    bool paused = false;
    bool keepAspect = true;
    uint16_t language = kEnglishLanguage;

    int viewSize1 = 0;
    int viewSize2 = 0;
    int channelCycles = 0;
    int osdDraws = 0;

    platform::HWND OwnerWindow() const override { return window; }
    void RefreshVideo() override { Refreshes().push_back(media); }
    bool IsFullScreen() const override { return fullScreen; }
    // Writes the flag that IsFullScreen reads, so the pane's own change is visible to it and a
    // test can also preset it.
    void SetFullScreen(bool value) override { fullScreen = value; }
    int FileCount() const override { return files; }
    int PreviousViewMode() const override { return previousViewMode; }
    int UiState() const override { return uiState; }
    bool ShowsSource() const override { return true; }
    bool IsPaused() const override { return paused; }
    bool KeepsAspect() const override { return keepAspect; }
    std::u16string LangString(uint32_t id) const override { return LoadLangStringFor(language, id); }
    void OnViewSize1() override { ++viewSize1; }
    void OnViewSize2() override { ++viewSize2; }
    void CycleChannel() override { ++channelCycles; }
    void DrawOsdText() override { ++osdDraws; }
};

inline std::string PictureFolder()
{
    const std::string folder = std::string(ONDRA_BIN_DIR) + "/../viewercontrols_pictures";
    // The result is ignored because the folder may remain from an earlier call. Just the last
    // level is created, so ONDRA_BIN_DIR itself must exist.
    mkdir(folder.c_str(), 0755);
    return folder;
}

constexpr platform::Rect kMainRect{40, 30, 680, 510};
constexpr platform::Rect kPaneRect{20, 30, 420, 330};  // in the main window's client area
constexpr int kPaneId = 1078;

// A headless screen, a main window with the video pane as its child and the test owner bound to
// it.
class VideoPaneTest : public menutest::MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        RegisterHostStringTables();
        RegisterMenus_ondra_viewer_menus();
        CColorCStatic::RegisterWindowClass();
        Refreshes().clear();
        platform::MoveWindow(m_owner, kMainRect.left, kMainRect.top, kMainRect.Width(), kMainRect.Height(), true);
        // Set before SetOwnerDlg, so the pane is not bound to an owner without a window.
        owner.window = m_owner;
        m_pane = MakePane(kPaneRect);
        pane = platform::Control::Get<CColorCStatic>(m_pane);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use pane
        // without checking it.
        ASSERT_NE(pane, nullptr);
        pane->SetOwnerDlg(&owner);
        pane->SetBkColor(0x202020);
    }
    void TearDown() override
    {
        // The flag belongs to the class and not to one pane, so a value left set would carry over
        // into the next test.
        EXPECT_FALSE(CColorCStatic::SharedFullScreen()) << "a test left a pane full screen";
        // The pane holds a pointer to the owner member, which still exists at this point.
        platform::DestroyWindow(m_pane);
        MenuTest::TearDown();
    }

    platform::HWND MakePane(platform::Rect rect)
    {
        platform::WindowCreate create;
        create.className = u"ColorCStatic";
        create.style = platform::WS_CHILD | platform::WS_VISIBLE;
        create.rect = rect;
        create.parent = m_owner;
        create.id = kPaneId;
        return platform::CreateWindowEx(create);
    }

    // The main window's body in the skin's colour, as the main window paints it.
    void PaintMainBody()
    {
        platform::Rect client;
        platform::GetClientRect(m_owner, &client);
        platform::WindowDC dc(m_owner);
        dc.Dc().FillSolidRect(client, 0x3F3F3F);
    }

    // Screen coordinates, read afresh at each call, so the point follows the pane when it fills
    // the screen.
    platform::Point PaneCentre() const
    {
        platform::Rect rect;
        platform::GetWindowRect(m_pane, &rect);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    void DoubleClickPane()
    {
        m_backend->DoubleClick(PaneCentre(), platform::VK_LBUTTON);
        // Handles the queued input, so the pane has reacted by the time the caller checks it.
        Drain();
    }

    TestOwner owner;
    CColorCStatic* pane = nullptr;
    platform::HWND m_pane = nullptr;
};

}  // namespace panetest
