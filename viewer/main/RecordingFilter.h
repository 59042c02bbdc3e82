#pragma once

#include <cstdint>

// The vendor value of the recorder whose recordings the viewer lists.
inline constexpr int32_t kViewerVendorId = 0x2000;

// The event callback the main window hands the library's player: for key 1 (the recording
// filter) it keeps a recording whose recorder header carries the viewer's vendor value (1) and
// drops any other (0); every other key, the password question 0 among them, is answered 0.
int MediaEventCallback(int32_t key, void* record, uintptr_t user);
