#pragma once

#include <cstdint>

// The messages a card tool worker posts to the ToolBox when it is done; WPARAM is the worker's
// thread object, LPARAM 0.
namespace cardtool {

// The card was rewritten (or the attempt failed part way): the ToolBox and the program end.
constexpr uint32_t WM_TOOL_FINISHED_EXIT = 0x2340;
// The job ended without touching the card: the ToolBox takes its controls back.
constexpr uint32_t WM_TOOL_FINISHED_ENABLE = 0x2341;
// The speed test ended: the ToolBox hides its progress and takes input again.
constexpr uint32_t WM_TOOL_FINISHED_IDLE = 0x2342;

}  // namespace cardtool
