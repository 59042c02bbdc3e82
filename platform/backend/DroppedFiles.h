#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Files dropped on a window: WM_DROPFILES carries the handle in its WPARAM; the window reads
// the paths and lets the handle go with DragFinish. A handle that was finished, or never made,
// answers nothing.
struct DropTag;
using HDROP = DropTag*;

constexpr uint32_t kDragQueryCount = 0xFFFFFFFFu;

// With kDragQueryCount: the number of files. Otherwise the length of path `index` in
// characters; with a buffer of `size` characters (the terminator included) the path is copied,
// cut to fit, and the number of characters copied is returned. 0 for an unknown handle or index.
uint32_t DragQueryFile(HDROP drop, uint32_t index, char16_t* buffer, uint32_t size);
// Where the files were dropped, in the client coordinates of the window that received them.
bool DragQueryPoint(HDROP drop, Point* point);
void DragFinish(HDROP drop);

// For backends: posts WM_DROPFILES to the window under the screen point that accepts files
// (WS_EX_ACCEPTFILES), or to its nearest ancestor that does. False when none does, or no path
// was given, or the window does not take input (the owner of a modal dialog).
bool DeliverDrop(Point screen, std::vector<std::u16string> paths);

}  // namespace platform
