#pragma once

#include "platform/ui/UiTypes.h"

namespace platform {

// Makes the characters of keys whose characters the backends do not deliver themselves: a key
// press (WM_KEYDOWN) of Backspace, Tab, Enter or Escape, or of a letter with Ctrl held (Ctrl+A
// is 1 ... Ctrl+Z 26; Ctrl+Enter is a line feed, Ctrl+Backspace 0x7F), queues a WM_CHAR for
// the same window, ahead of any input queued after the key. True when a character was queued.
// The message loops call it for every message they dispatch.
bool TranslateMessage(const MSG& msg);

}  // namespace platform
