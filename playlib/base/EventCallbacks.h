#pragma once

#include <cstdint>
#include <optional>

#include "base/WZPlayLib.h"

// Keys of the event callbacks the library calls.
constexpr int32_t kEventKeyPassword = 0;      // data: PasswordRequest, whose password field is the answer
constexpr int32_t kEventKeyRecordFilter = 1;  // data: the recording's 72-byte recorder header

// One registered event callback.
struct EventCBInfo {
    int32_t key;
    EventCallback callback;
    uintptr_t user;
};

// Registers the callback of a key: the entry of that key is changed in place, or a new one is
// appended. Entries are never removed. Returns 0.
int32_t SetEventCallback(int32_t key, EventCallback callback, uintptr_t user);
// The entry of that key, as it is now; none when the key has no entry or its callback is null.
std::optional<EventCBInfo> FindEventCallback(int32_t key);
// Makes the table exist. The library's start-up calls it so that the table is made, and later
// destroyed, in its place among the library's objects.
void CreateEventCallbackTable();
