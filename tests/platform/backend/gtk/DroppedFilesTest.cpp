/*
 * Delivers file drops at screen points and checks who receives them and what the drop handle
 * answers. DeliverDrop looks for an accepting window under the point and posts WM_DROPFILES to it;
 * the test takes the message from this thread's queue and reads the handle in wParam until
 * DragFinish ends it. The fixture keeps the windows it made and destroys them before removing the
 * backend.
 */
#include "platform/backend/DroppedFiles.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::HWND;

class DroppedFilesTest : public ::testing::Test {
protected:
    void SetUp() override { platform::InstallHeadlessBackend({1024, 768}); }
    void TearDown() override
    {
        // Newest first, so a child goes before the parent it was made in.
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            platform::DestroyWindow(*it);
        platform::SetBackend(nullptr);
    }
    HWND Make(HWND parent, platform::Rect rect, uint32_t exStyle)
    {
        platform::WindowCreate create;
        create.style = platform::WS_VISIBLE | (parent ? platform::WS_CHILD : platform::WS_POPUP);
        create.exStyle = exStyle;
        create.rect = rect;
        create.parent = parent;
        create.proc = platform::DefWindowProc;
        HWND hwnd = platform::CreateWindowEx(create);
        made.push_back(hwnd);
        return hwnd;
    }
    // The drop handles this thread's queue holds for the window, in order.
    std::vector<platform::MSG> Drops()
    {
        std::vector<platform::MSG> out;
        platform::MSG msg;
        // The same message as both ends of the range leaves other messages queued, and removing
        // each drop means a later call sees only new ones.
        while (
            platform::PeekMessage(&msg, nullptr, platform::WM_DROPFILES, platform::WM_DROPFILES, platform::PM_REMOVE))
            out.push_back(msg);
        return out;
    }
    std::vector<HWND> made;
};

TEST_F(DroppedFilesTest, DropGoesToTheNearestWindowThatAcceptsFiles)
{
    HWND top = Make(nullptr, {100, 100, 500, 400}, platform::WS_EX_ACCEPTFILES);
    HWND child = Make(top, {10, 10, 110, 60}, 0);
    ASSERT_TRUE(top && child);

    ASSERT_TRUE(platform::DeliverDrop({130, 120}, {u"/media/card/PICT0001.AVI", u"/home/ondra/b.avi"}));
    auto drops = Drops();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].hwnd, top) << "the child does not accept files; its parent does";
    auto drop = reinterpret_cast<platform::HDROP>(drops[0].wParam);

    EXPECT_EQ(platform::DragQueryFile(drop, platform::kDragQueryCount, nullptr, 0), 2u);
    // Without a buffer the answer is the length, terminator not counted:
    // "/media/card/PICT0001.AVI" has 24 characters.
    EXPECT_EQ(platform::DragQueryFile(drop, 0, nullptr, 0), 24u);
    char16_t buffer[512];
    EXPECT_EQ(platform::DragQueryFile(drop, 1, buffer, 512), 17u);
    EXPECT_EQ(std::u16string(buffer), u"/home/ondra/b.avi");
    char16_t small[6];
    // Six places hold five characters and the terminator, so 17 characters are cut to "/home".
    EXPECT_EQ(platform::DragQueryFile(drop, 1, small, 6), 5u) << "cut to the buffer, terminator kept";
    EXPECT_EQ(std::u16string(small), u"/home");
    EXPECT_EQ(platform::DragQueryFile(drop, 2, buffer, 512), 0u);
    platform::Point point;
    ASSERT_TRUE(platform::DragQueryPoint(drop, &point));
    // Relative to the window that received the drop, not the child under the pointer: (130, 120)
    // less the corner (100, 100).
    EXPECT_EQ(point, (platform::Point{30, 20}));

    platform::DragFinish(drop);
    // After DragFinish the handle answers as if it held no files and no point.
    EXPECT_EQ(platform::DragQueryFile(drop, platform::kDragQueryCount, nullptr, 0), 0u);
    EXPECT_FALSE(platform::DragQueryPoint(drop, &point));
}

TEST_F(DroppedFilesTest, NothingAcceptsOrNothingDropped)
{
    Make(nullptr, {100, 100, 500, 400}, 0);
    // The first point lies on a window that accepts no files, the second on no window at all.
    EXPECT_FALSE(platform::DeliverDrop({130, 120}, {u"/tmp/a.avi"}));
    EXPECT_FALSE(platform::DeliverDrop({900, 700}, {u"/tmp/a.avi"}));
    ASSERT_TRUE(Make(nullptr, {600, 100, 700, 200}, platform::WS_EX_ACCEPTFILES));
    // An accepting window gets no message for an empty list; the same point with one file succeeds
    // below.
    EXPECT_FALSE(platform::DeliverDrop({650, 150}, {}));
    EXPECT_TRUE(Drops().empty());
    EXPECT_TRUE(platform::DeliverDrop({650, 150}, {u"/tmp/a.avi"}));
    ASSERT_EQ(Drops().size(), 1u);
}

}  // namespace
