#include "base/EventCallbacks.h"

#include <mutex>
#include <vector>

namespace {

// The table is written by the caller's thread and read by the player's threads and the
// group-job worker, so every look-up takes the lock and answers with a copy.
struct EventCallbackTable {
    std::mutex lock;
    std::vector<EventCBInfo> entries;
};

EventCallbackTable& Table()
{
    static EventCallbackTable table;
    return table;
}

}  // namespace

void CreateEventCallbackTable()
{
    Table();
}

int32_t SetEventCallback(int32_t key, EventCallback callback, uintptr_t user)
{
    EventCallbackTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    for (EventCBInfo& entry : table.entries) {
        if (entry.key == key) {
            entry.callback = callback;
            entry.user = user;
            return 0;
        }
    }
    table.entries.push_back({key, callback, user});
    return 0;
}

std::optional<EventCBInfo> FindEventCallback(int32_t key)
{
    EventCallbackTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    for (const EventCBInfo& entry : table.entries) {
        if (entry.key == key) {
            if (!entry.callback)
                return std::nullopt;
            return entry;
        }
    }
    return std::nullopt;
}
