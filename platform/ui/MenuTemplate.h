#pragma once

#include "platform/ui/Menu.h"

#include <cstddef>
#include <cstdint>

namespace platform {

// Builds a menu from the binary menu-template form: a four-byte header (version 0, offset of
// the items after it) and then the items in order, each a 16-bit option word (MF_ flags;
// MF_POPUP opens a level that follows at once, MF_END marks the last item of a level), a
// 16-bit command id for items that are not popups, and a zero-ended UTF-16 text. An item with
// no flags, id 0 and an empty text is a separator. None when the bytes are damaged.
HMENU BuildMenuFromTemplate(const uint8_t* bytes, size_t size);

}  // namespace platform
