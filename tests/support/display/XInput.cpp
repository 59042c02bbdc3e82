/*
 * Feeds synthetic pointer and key events to the X server behind GDK's default display, which must
 * be open by then. Each function syncs before it returns, so the server has taken the input, but
 * GTK handles it only when its main loop runs.
 */
#include "XInput.h"

#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>

namespace gtktest {

namespace {

Display* X11()
{
    return gdk_x11_display_get_xdisplay(gdk_display_get_default());
}

}  // namespace

void MovePointer(int x, int y)
{
    // Screen -1 means the one the pointer is on.
    XTestFakeMotionEvent(X11(), -1, x, y, CurrentTime);
    XSync(X11(), False);
}

void Click(int x, int y)
{
    MovePointer(x, y);
    XTestFakeButtonEvent(X11(), 1, True, CurrentTime);
    XTestFakeButtonEvent(X11(), 1, False, CurrentTime);
    XSync(X11(), False);
}

void PressLeft()
{
    // The press lands wherever the pointer is, so MovePointer comes first.
    XTestFakeButtonEvent(X11(), 1, True, CurrentTime);
    XSync(X11(), False);
}

void ReleaseLeft()
{
    XTestFakeButtonEvent(X11(), 1, False, CurrentTime);
    XSync(X11(), False);
}

void WheelUp(int x, int y)
{
    constexpr unsigned kWheelUpButton = 4;
    MovePointer(x, y);
    XTestFakeButtonEvent(X11(), kWheelUpButton, True, CurrentTime);
    XTestFakeButtonEvent(X11(), kWheelUpButton, False, CurrentTime);
    XSync(X11(), False);
}

void TypeKey(const char* keyName)
{
    const KeyCode code = XKeysymToKeycode(X11(), XStringToKeysym(keyName));
    XTestFakeKeyEvent(X11(), code, True, CurrentTime);
    XTestFakeKeyEvent(X11(), code, False, CurrentTime);
    XSync(X11(), False);
}

void TypeKeyWith(const char* modifierName, const char* keyName)
{
    const KeyCode modifier = XKeysymToKeycode(X11(), XStringToKeysym(modifierName));
    XTestFakeKeyEvent(X11(), modifier, True, CurrentTime);
    // TypeKey presses and releases the key while the modifier is still down.
    TypeKey(keyName);
    XTestFakeKeyEvent(X11(), modifier, False, CurrentTime);
    XSync(X11(), False);
}

}  // namespace gtktest
