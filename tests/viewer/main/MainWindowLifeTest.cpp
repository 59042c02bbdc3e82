/*
 * Follows the main window from creation to its end: the state it starts in, the recordings its
 * player accepts, what closing releases and which keys leave full screen or end the window.
 * Recordings reach the player through the library's function table, and the library calls
 * MediaEventCallback to decide on each one. Closing the window does not destroy the CWZPLAYDlg
 * object, so tests can still question it afterwards. The object goes only when m_dialog is reset.
 */
#include "MainWindowFixture.h"
#include "main/RecordingFilter.h"

#include "controls/ColorCStatic/ColorCStatic.h"
#include "controls/GridCtrl/GridCtrl.h"
#include "gsensor/InfoView.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"

#include <cstring>

namespace viewermain {
namespace {

class MainWindowLifeTest : public MainWindowTest {
protected:
    // Loads recordings through the window's player as the list loader does: the library asks
    // the window's event callback about each one.
    int32_t LoadFolder(const std::vector<std::string>& paths)
    {
        // Needs a created window, whose player it loads into. The result counts the recordings the
        // callback let through, not the paths given: three paths with one foreign vendor give 2.
        const LibraryExportTable& lib = Library();
        VectStrComp* list = lib.VectStrComp_Create();
        for (const std::string& path : paths) {
            const std::u16string wide = platform::ToUtf16(path);
            // The length is in bytes and includes the closing zero: a path of 7 characters gives
            // (7 + 1) * 2 = 16.
            lib.VectStrComp_Append(list, wide.c_str(), static_cast<int32_t>((wide.size() + 1) * sizeof(char16_t)));
        }
        lib.WZ_Media_SetMediaSourceMode_IF(m_dialog->Source().Media(), 1);
        const int32_t loaded = lib.WZ_Media_LoadFileList_IF2(m_dialog->Source().Media(), list);
        // The list belongs to this function and must live until the load has returned.
        lib.VectStrComp_Delete(list);
        return loaded;
    }
};

// A message the window shows while it starts (here: a settings file that is a folder) is
// owned by the window, which exists by then.
TEST_F(MainWindowLifeTest, MessagesOfTheStartBelongToTheWindow)
{
    const std::string folder = m_dir.File("settings-folder");
    std::filesystem::create_directories(folder);
    m_app->m_settingsPath = platform::ToUtf16(folder);
    // Cleared so that the last check proves that Create itself stored the handle.
    m_app->m_pMainDlg = nullptr;
    m_dialog = std::make_unique<CWZPLAYDlg>(*m_app, Library());
    ASSERT_TRUE(m_dialog->Create());
    const auto& boxes = m_backend->MessageBoxes();
    ASSERT_FALSE(boxes.empty());
    // The first message is the one from the start. Its owner can equal the handle only if the
    // window was created before the settings were read.
    EXPECT_EQ(boxes.front().request.owner, m_dialog->Handle());
    EXPECT_EQ(m_app->m_pMainDlg, m_dialog->Handle());
}

TEST_F(MainWindowLifeTest, StartsWithTheLibraryHandlesAndTheInitialState)
{
    CWZPLAYDlg& window = CreateMainWindow();
    EXPECT_NE(window.Source().FirstController(), nullptr);
    EXPECT_NE(window.Source().Media(), nullptr);
    EXPECT_EQ(window.Source().Kind(), CWZPLAYDlg::kKindCard);
    EXPECT_EQ(window.ViewState().ViewMode(), 2);
    EXPECT_EQ(window.Playback().Speed(), 4);
    // Nothing is loaded yet, and each count says so in its own way: recordings count from 1, so
    // none is 0, while list rows, record indexes and play positions count from 0, so none is -1.
    EXPECT_EQ(window.Lists().CurFile(), 0);
    EXPECT_EQ(window.Lists().CurListRow(), -1);
    EXPECT_EQ(window.Lists().LastRecord(), -1);
    EXPECT_EQ(window.Playback().PlayPos(), -1);
    EXPECT_EQ(window.Playback().StepMul(), 1);
    EXPECT_FALSE(window.Playback().Paused());
    EXPECT_TRUE(window.ViewState().KeepAspect());
    EXPECT_FALSE(window.ViewState().FullScreen());
    EXPECT_TRUE(window.Lists().GridRowLayout());
    // The braces copy each field into a temporary, because the test macros take their arguments by
    // reference.
    EXPECT_EQ(int32_t{window.Views().GpsCur().time}, -1);
    EXPECT_EQ(uint8_t{window.Views().GpsCur().valid}, 0);
    EXPECT_EQ(platform::GetWindowText(window.Handle()), u"OndraViewer");
    // The sixteen tool buttons exist; the ones the start hides are hidden.
    for (int id = CWZPLAYDlg::kFirstToolButton; id <= CWZPLAYDlg::kLastToolButton; ++id)
        EXPECT_NE(window.GetDlgItem(id), nullptr) << id;
    for (int id : {1116, 1117, 1118, 1119, 1120, 1095, 1127})
        EXPECT_FALSE(platform::IsWindowVisible(window.GetDlgItem(id))) << id;
    // The group list has its five columns, in the UI language.
    ASSERT_NE(window.GroupList(), nullptr);
    EXPECT_EQ(window.GroupList()->GetColumnCount(), 5);
    EXPECT_NE(window.InfoView(), nullptr);
    Shot("start-empty");
}

TEST_F(MainWindowLifeTest, TheLibraryListsOnlyRecordingsOfTheViewersVendor)
{
    // The foreign recording stands between two accepted ones, so the load also has to carry on
    // after a refusal.
    const std::string folder = FolderOfRecordings({RecordingAt(2, 5, {2026, 1, 1, 12, 0, 0}),
                                                   RecordingAt(2, 5, {2026, 1, 1, 12, 0, 2}, 0x1000),
                                                   RecordingAt(2, 5, {2026, 1, 1, 12, 0, 4})});
    CreateMainWindow();
    EXPECT_EQ(LoadFolder({folder + "/100.avi", folder + "/101.avi", folder + "/102.avi"}), 2);
}

TEST_F(MainWindowLifeTest, TheRecordingFilterReadsTheVendorAtByte36)
{
    struct Case {
        int32_t key;
        int32_t vendor;
        bool kept;
    };
    // Only key 1 together with exactly 0x2000 is kept. 0x12000 has the same low 16 bits, so it
    // would pass if the filter compared just those; keys 0 and 7 fail even with the right vendor.
    const Case cases[] = {
        {1, 0x2000, true},   {1, 0x1000, false}, {1, 0, false},
        {1, 0x12000, false}, {0, 0x2000, false}, {7, 0x2000, false},
    };
    for (const Case& c : cases) {
        uint8_t header[72] = {};
        // Copied bytewise, since offset 36 of a byte array need not be aligned for an int32_t. The
        // rest stays zero, so nothing but the key and these four bytes can decide the result.
        std::memcpy(header + 36, &c.vendor, sizeof c.vendor);
        EXPECT_EQ(MediaEventCallback(c.key, header, 0) != 0, c.kept) << c.key << " " << c.vendor;
    }
    // A missing header is refused even under the accepted key.
    EXPECT_EQ(MediaEventCallback(1, nullptr, 0), 0);
}

TEST_F(MainWindowLifeTest, ClosingStopsThePlayerAndReleasesTheLibraryObjects)
{
    const std::string folder = FolderOfRecordings({RecordingAt(2, 5)});
    CWZPLAYDlg& window = CreateMainWindow();
    ASSERT_EQ(LoadFolder({folder + "/100.avi"}), 1);
    window.Source().SetKind(CWZPLAYDlg::kKindList);
    // Comes before closing, so that the null checks below test a release and not just the state at
    // the start.
    window.Source().Slots().Ensure(3);
    DestroyMainWindow();
    EXPECT_EQ(window.Source().Media(), nullptr);
    for (size_t slot = 0; slot < SourceSlots::kSlotCount; ++slot)
        EXPECT_EQ(window.Source().Slots().At(slot), nullptr) << slot;
    // The library's one player is gone: a new one is made for a new controller.
    WZCtrl* controller = Library().WZ_GetObject_IF();
    MediaPlayCtrl* player = Library().WZ_Media_NewObject_IF(controller);
    EXPECT_NE(player, nullptr);
    EXPECT_FALSE(Library().WZ_Media_IsOpen_IF(player));
    // The player goes before the controller it was made for.
    Library().WZ_Mdeia_DeleteObject_IF(player);
    Library().WZ_DelObject_IF(controller);
}

// Keys as the person presses them while the main window has the focus.
TEST_F(MainWindowLifeTest, KeyboardFilterLeavesFullScreenSwallowsEnterAndEndsOnEscape)
{
    struct Case {
        const char* name;
        bool fullScreen;
        int key;
        bool stillShown;
        bool fullScreenAfter;
    };
    const Case cases[] = {
        {"Escape in full screen", true, platform::VK_ESCAPE, true, false},
        {"Enter", false, platform::VK_RETURN, true, false},
        {"Enter in full screen", true, platform::VK_RETURN, true, true},
        {"Escape", false, platform::VK_ESCAPE, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case, because Escape outside full screen ends it.
        CWZPLAYDlg& window = CreateMainWindow();
        window.Source().SetFileCount(1);
        if (c.fullScreen) {
            window.Video1()->OnLButtonDblClk(0, {0, 0});
            ASSERT_TRUE(window.ViewState().FullScreen());
        }
        // The focus is on a child, so the keys are sent to the button and not to the window; the
        // filter has to catch them on the way. An Enter that got through would act on the Open
        // button.
        platform::SetFocus(window.GetDlgItem(CWZPLAYDlg::kOpenButton));
        m_backend->Key(c.key, true);
        m_backend->Key(c.key, false);
        Pump();
        EXPECT_EQ(platform::IsWindowVisible(window.Handle()), c.stillShown);
        EXPECT_EQ(window.ViewState().FullScreen(), c.fullScreenAfter);
        // Only the case of Enter in full screen gets here still full screen; it is left before the
        // window is destroyed.
        if (window.ViewState().FullScreen())
            window.Video1()->ExitFullScreen();
        // Pumping after the reset clears what the old window left in the queue before the next
        // case creates its own.
        m_dialog.reset();
        Pump();
    }
}

TEST_F(MainWindowLifeTest, SecondEscapeAfterLeavingFullScreenEndsTheWindow)
{
    CWZPLAYDlg& window = CreateMainWindow();
    window.Source().SetFileCount(1);
    window.Video1()->OnLButtonDblClk(0, {0, 0});
    // Both presses go to the same window: the first (press 0) only leaves full screen and keeps it
    // visible, the second must find the normal state again and end it.
    for (int press = 0; press < 2; ++press) {
        m_backend->Key(platform::VK_ESCAPE, true);
        m_backend->Key(platform::VK_ESCAPE, false);
        Pump();
        EXPECT_EQ(platform::IsWindowVisible(window.Handle()), press == 0);
    }
}

}  // namespace
}  // namespace viewermain
