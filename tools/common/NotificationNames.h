#pragma once

#include <cstdint>

// The name of one of the library's notifications ("WM_WZ_FILE_CHANGED"), or null for any
// other message number.
const char* NotificationName(uint32_t message);
