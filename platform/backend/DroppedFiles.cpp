/*
 * Keeps a table of dropped file lists, keyed by made-up handles that are never dereferenced.
 * DeliverDrop finds the receiving window, stores the paths with the drop point and posts the
 * handle; the query functions then read the entry until DragFinish erases it. One mutex guards the
 * table and the handle counter, so these calls may come from different threads.
 */
#include "platform/backend/DroppedFiles.h"

#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace platform {

namespace {

struct Drop {
    std::vector<std::u16string> paths;
    Point point;
};

struct Drops {
    std::mutex lock;
    std::map<HDROP, Drop> live;
    uintptr_t next = 0xD000;
};

Drops& AllDrops()
{
    // Never deleted, so the table stays usable while static objects are destroyed at exit.
    static Drops* drops = new Drops;
    return *drops;
}

}  // namespace

uint32_t DragQueryFile(HDROP drop, uint32_t index, char16_t* buffer, uint32_t size)
{
    std::lock_guard<std::mutex> guard(AllDrops().lock);
    auto it = AllDrops().live.find(drop);
    if (it == AllDrops().live.end())
        return 0;
    const std::vector<std::u16string>& paths = it->second.paths;
    // Tested before the range check, which would otherwise answer 0 for this value.
    if (index == kDragQueryCount)
        return static_cast<uint32_t>(paths.size());
    if (index >= paths.size())
        return 0;
    const std::u16string& path = paths[index];
    if (!buffer)
        return static_cast<uint32_t>(path.size());
    if (size == 0)
        return 0;
    // One place is kept for the terminator: a path of 10 with size 5 copies 4 and returns 4.
    const uint32_t copied = std::min<uint32_t>(static_cast<uint32_t>(path.size()), size - 1);
    std::copy_n(path.data(), copied, buffer);
    buffer[copied] = 0;
    return copied;
}

bool DragQueryPoint(HDROP drop, Point* point)
{
    std::lock_guard<std::mutex> guard(AllDrops().lock);
    auto it = AllDrops().live.find(drop);
    if (it == AllDrops().live.end() || !point)
        return false;
    *point = it->second.point;
    return true;
}

void DragFinish(HDROP drop)
{
    std::lock_guard<std::mutex> guard(AllDrops().lock);
    AllDrops().live.erase(drop);
}

bool DeliverDrop(Point screen, std::vector<std::u16string> paths)
{
    if (paths.empty())
        return false;
    HWND target = WindowFromPoint(screen);
    // The climb ends at a window without WS_CHILD, so a drop never passes to an owner.
    while (target && !(static_cast<uint32_t>(GetWindowLongPtr(target, GWL_EXSTYLE)) & WS_EX_ACCEPTFILES))
        target = (static_cast<uint32_t>(GetWindowLongPtr(target, GWL_STYLE)) & WS_CHILD) ? GetParent(target) : nullptr;
    if (!target || !TakesInput(target))
        return false;
    Point client = screen;
    ScreenToClient(target, &client);
    HDROP drop;
    {
        // The entry must exist before the message is posted, and the lock must be released before
        // DragFinish takes it again.
        std::lock_guard<std::mutex> guard(AllDrops().lock);
        drop = reinterpret_cast<HDROP>(AllDrops().next++);
        AllDrops().live[drop] = {std::move(paths), client};
    }
    if (PostMessage(target, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0))
        return true;
    DragFinish(drop);
    return false;
}

}  // namespace platform
