#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelBuffer.h"
#include "platform/ui/UiTypes.h"

#include <gtk/gtk.h>

namespace platform {

// One of our top-level windows as GTK shows it. Used on the UI thread only.
struct GtkTopLevel {
    HWND hwnd = nullptr;
    GtkWidget* window = nullptr;
    GtkWidget* overlay = nullptr;  // holds the area and what is laid over it (web views)
    GtkWidget* area = nullptr;
    Rect rect;  // where GTK was last told (or told us) the window is, screen coordinates
    bool shown = false;
    bool popup = false;   // shown above its owner without taking activation
    bool iconic = false;  // as GTK was last told (or told us)
    Size fixedSize;       // the size the window manager was told it must keep; none: sizable
    int frames = 0;       // pictures drawn
    PixelBuffer picture;  // the composed window, reused from draw to draw
};

// Connects the window's mouse, wheel, keyboard, focus and file-drop events to our message
// queues.
void ConnectInput(GtkTopLevel* top);

}  // namespace platform
