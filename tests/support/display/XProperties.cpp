/*
 * Gives tests the X server's and the window manager's view of GDK windows, beside what GTK itself
 * believes. The readers fetch properties or attributes over GDK's own connection and turn them
 * into plain values. The requests go to the root window as client messages. They return once the
 * message is sent, so a caller has to wait for the manager to act before it reads the result.
 */
#include "XProperties.h"

#include "XWindowProperty.h"

#include <gdk/gdkx.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace gtktest {

namespace {

constexpr long kIconicState = 3;    // ICCCM WM_CHANGE_STATE
constexpr long kSourceIsPager = 2;  // _NET_ACTIVE_WINDOW source indication
constexpr long kAddState = 1;       // _NET_WM_STATE_ADD

Display* X11()
{
    return gdk_x11_display_get_xdisplay(gdk_display_get_default());
}

Atom AtomOf(const char* name)
{
    return XInternAtom(X11(), name, False);
}

std::vector<unsigned long> LongsOf(Window window, const char* property, Atom type)
{
    return WindowLongs(X11(), window, property, type);
}

// A manager listens on the root window, and these two masks are the ones under which it receives
// such requests. The window concerned is named inside the event.
void SendToRoot(Window window, const char* message, long first, long second)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = AtomOf(message);
    event.xclient.format = 32;
    event.xclient.data.l[0] = first;
    event.xclient.data.l[1] = second;
    XSendEvent(X11(), DefaultRootWindow(X11()), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(X11());
}

std::vector<std::string> AtomNames(GdkWindow* window, const char* property)
{
    std::vector<std::string> names;
    for (unsigned long atom : LongsOf(gdk_x11_window_get_xid(window), property, XA_ATOM))
        if (char* name = XGetAtomName(X11(), static_cast<Atom>(atom))) {
            names.emplace_back(name);
            XFree(name);
        }
    return names;
}

}  // namespace

bool IsOverrideRedirect(GdkWindow* window)
{
    // Zeroed beforehand, so a failed query reads as false.
    XWindowAttributes attributes{};
    XGetWindowAttributes(X11(), gdk_x11_window_get_xid(window), &attributes);
    return attributes.override_redirect;
}

bool HoldsInputFocus(GdkWindow* window)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(X11(), &focus, &revert);
    // Compares exact ids: focus on a child X window does not count.
    return focus == gdk_x11_window_get_xid(window);
}

std::vector<std::string> WindowTypes(GdkWindow* window)
{
    return AtomNames(window, "_NET_WM_WINDOW_TYPE");
}

std::vector<std::string> AllowedActions(GdkWindow* window)
{
    return AtomNames(window, "_NET_WM_ALLOWED_ACTIONS");
}

bool SizeLimitsOf(GdkWindow* window, SizeLimits* limits)
{
    XSizeHints hints{};
    long supplied = 0;
    // A window without a maximum size gives false, and the caller's limits are left untouched.
    if (!XGetWMNormalHints(X11(), gdk_x11_window_get_xid(window), &hints, &supplied) || !(hints.flags & PMaxSize))
        return false;
    *limits = {hints.min_width, hints.min_height, hints.max_width, hints.max_height};
    return true;
}

std::vector<unsigned long> WindowIconProperty(GdkWindow* window)
{
    return LongsOf(gdk_x11_window_get_xid(window), "_NET_WM_ICON", XA_CARDINAL);
}

unsigned long TransientFor(GdkWindow* window)
{
    Window owner = None;
    // 0 stands for a window that has no transient owner.
    return XGetTransientForHint(X11(), gdk_x11_window_get_xid(window), &owner) ? owner : 0;
}

std::vector<unsigned long> ManagedStacking()
{
    // EWMH orders this list from the bottom of the stack to the top. Override-redirect windows are
    // not managed and so do not appear in it.
    return LongsOf(DefaultRootWindow(X11()), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

int StackPlace(unsigned long window)
{
    return StackPlace(ManagedStacking(), window);
}

unsigned long ActiveWindow()
{
    const std::vector<unsigned long> active = LongsOf(DefaultRootWindow(X11()), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    // 0 covers both a missing property and a manager that names no active window.
    return active.empty() ? 0 : active.front();
}

GdkRectangle FrameOf(GdkWindow* window)
{
    GdkRectangle frame{};
    // The extents include the manager's title bar and borders, in root window coordinates.
    gdk_window_get_frame_extents(window, &frame);
    return frame;
}

bool ClipboardOwnedBy(GdkWindow* anyOfOurs)
{
    const Window owner = XGetSelectionOwner(X11(), AtomOf("CLIPBOARD"));
    if (owner == None)
        return false;
    // The lookup finds windows that GDK knows in this process, so an owner in another client
    // usually gives null. The argument serves just to name the display, and any of the program's
    // windows will do.
    GdkWindow* ours = gdk_x11_window_lookup_for_display(gdk_window_get_display(anyOfOurs), owner);
    return ours != nullptr;
}

void AskManagerToMinimise(GdkWindow* window)
{
    SendToRoot(gdk_x11_window_get_xid(window), "WM_CHANGE_STATE", kIconicState, 0);
}

void AskManagerToActivate(GdkWindow* window)
{
    // A request marked as a pager's is taken as the user's direct wish, which managers are less
    // apt to refuse than one from an application.
    SendToRoot(gdk_x11_window_get_xid(window), "_NET_ACTIVE_WINDOW", kSourceIsPager, CurrentTime);
}

void AskManagerToMaximise(GdkWindow* window)
{
    // Built here because SendToRoot fills two data fields and this message needs four. Both
    // directions go in one message, so the manager can maximise in a single change.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = gdk_x11_window_get_xid(window);
    event.xclient.message_type = AtomOf("_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = kAddState;
    event.xclient.data.l[1] = static_cast<long>(AtomOf("_NET_WM_STATE_MAXIMIZED_VERT"));
    event.xclient.data.l[2] = static_cast<long>(AtomOf("_NET_WM_STATE_MAXIMIZED_HORZ"));
    event.xclient.data.l[3] = kSourceIsPager;
    XSendEvent(X11(), DefaultRootWindow(X11()), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(X11());
}

}  // namespace gtktest
