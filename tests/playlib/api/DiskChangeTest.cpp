/*
 * Checks that removing an open card posts one disk-change message to the window set on the
 * controller. The fixture formats an image and makes a player; the test opens the card reader,
 * unregisters the image and pumps messages until the notice appears in the fixture's message log.
 */
#include <gtest/gtest.h>

#include "FirstVolumeTemplate.h"
#include "base/WzNotifications.h"
#include "support/card/SparseCardImage.h"
#include "BoundLibrary.h"
#include "platform/core/DriveTable.h"
#include "platform/core/Tick.h"
#include "platform/ui/UiFixtures.h"

namespace {

// The player's controller reports through a window of ours; the card is an image we can take away.
class DiskChange : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the window and its message log
        // outlast the library objects.
        uitest::HeadlessTest::SetUp();
        ASSERT_TRUE(lib.Bound()) << lib.Missing();
        window = Make(nullptr, {0, 0, 100, 100}, platform::WS_POPUP);
        controller = lib.WZ_GetObject_IF();
        lib.WZ_SetMessageWnd_IF(controller, window, reinterpret_cast<intptr_t>(window));
        int32_t error = 1;
        ASSERT_TRUE(lib.WZ_DoFormat_IF(controller, card.Drive(), kFirstVolumeTemplate, kFirstVolumeTemplateSize,
                                       nullptr, 0, &error));
        player = lib.WZ_Media_NewObject_IF(controller);
        ASSERT_NE(player, nullptr);
    }
    void TearDown() override
    {
        lib.WZ_DiskSystem_Release_IF();
        lib.WZ_Mdeia_DeleteObject_IF(player);
        lib.WZ_DelObject_IF(controller);
        uitest::HeadlessTest::TearDown();
    }
    // Counts only messages sent to our window with the controller's address in wParam and zero in
    // lParam; anything else in the log is ignored.
    size_t DiskChanges() const
    {
        size_t count = 0;
        for (const uitest::Logged& entry : m_log->All())
            if (entry.message == WM_WZ_DISK_CHANGED && entry.hwnd == window && entry.lParam == 0 &&
                entry.wParam == reinterpret_cast<platform::WPARAM>(controller))
                ++count;
        return count;
    }

    interfacetest::BoundLibrary lib;
    cardtest::SparseCardImage card{4ull << 30};
    platform::HWND window = nullptr;
    WZCtrl* controller = nullptr;
    MediaPlayCtrl* player = nullptr;
};

}  // namespace

TEST_F(DiskChange, TakingTheOpenCardAwayIsReportedOnce)
{
    ASSERT_EQ(lib.WZ_DiskSystem_Init_IF(card.Drive(), u""), 0);
    // The image leaves the drive table while the reader still has it open, which is the removal
    // under test.
    platform::DriveTable::Instance().UnregisterImage(card.Path());
    EXPECT_TRUE(uitest::PumpUntil([&] { return DiskChanges() > 0; }));
    // The monitor ends once it has told: over more than one of its probes nothing more arrives.
    const uint64_t until = platform::TickCount64() + 2000;
    // Keeps pumping for the full 2000 ms, so a second message would be logged and raise the count
    // to 2.
    uitest::PumpUntil([&] { return platform::TickCount64() > until; });
    EXPECT_EQ(DiskChanges(), 1u);
}
