#pragma once

#include "platform/gfx/Geometry.h"

namespace platform {

// A mouse pointer shape. The handle is never a pointer to anything.
struct CursorHandleTag;
using HCURSOR = CursorHandleTag*;

// The shapes we have, with the system's numbers.
enum CursorId : int {
    IDC_ARROW = 32512,
    IDC_IBEAM = 32513,
    IDC_WAIT = 32514,
    IDC_SIZENWSE = 32642,
    IDC_SIZENESW = 32643,
    IDC_SIZEWE = 32644,
    IDC_SIZENS = 32645,
    IDC_SIZEALL = 32646,
    IDC_HAND = 32649,
};

// None for an id we do not have.
HCURSOR LoadCursor(int id);
// Shows the shape (none hides the pointer) and tells the backend; returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The CursorId of a handle; 0 for none.
int CursorIdOf(HCURSOR cursor);

// Keeps the pointer inside a screen rectangle (right and bottom excluded); none frees it.
bool ClipCursor(const Rect* screen);
// The confining rectangle; false when the pointer is free.
bool GetClipCursor(Rect* screen);
// A screen point moved inside the confining rectangle, if there is one.
Point ClipToCursorRect(Point screen);

}  // namespace platform
