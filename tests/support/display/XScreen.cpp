/*
 * Drives and observes another program's windows over one Xlib connection. Windows are found by
 * walking the tree down from the root and matching the process id, and their ids then go to the
 * methods that ask about focus, actions or owners. Input is faked through XTest, while closing and
 * maximising are requests sent to the root for the window manager to carry out. Methods that send
 * input or requests end with XSync, so the server has processed them on return; the program may
 * still need time to react, which is what WaitForWindow polls for.
 */
#include "XScreen.h"

#include "XWindowProperty.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <map>
#include <thread>

namespace gtktest {

namespace {

// The pause between two scans in WaitForWindow, so that polling does not flood the server.
constexpr auto kPollStep = std::chrono::milliseconds(10);
// Time between a drag's motions; sent back to back, they could be merged by the toolkit into a
// single jump.
constexpr auto kDragStepPause = std::chrono::milliseconds(15);
// Root, then a window manager's frame, then the program's own window.
constexpr int kSearchDepth = 3;
constexpr unsigned int kLeftButton = 1;

// One 32-bit item of a window property (an atom's, a pid's), or nothing.
std::optional<unsigned long> CardinalProperty(Display* display, Window window, const char* name, Atom type)
{
    // The property may hold several items, but only the first is used; a missing one gives
    // nullopt, which compares unequal to any pid.
    const std::vector<unsigned long> values = WindowLongs(display, window, name, type);
    return values.empty() ? std::nullopt : std::optional<unsigned long>(values.front());
}

// Builds 0x00RRGGBB whatever order the visual keeps its channels in. Each mask is shifted down
// until its lowest bit is set: with a green mask of 0xFF00 the shift is 8, so pixel 0x123456 gives
// 0x34. Eight bits are kept, which suits masks eight bits wide.
uint32_t PixelOf(XImage* image, int x, int y)
{
    const unsigned long pixel = XGetPixel(image, x, y);
    const auto channel = [pixel](unsigned long mask) {
        int shift = 0;
        while (mask && !(mask & 1)) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<uint32_t>((pixel >> shift) & 0xFF);
    };
    return channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
}

// Windows come and go while the tree is walked (a program's passing dialog closes): a window
// gone between listing and asking about it is skipped, not the end of the test program.
int IgnoreVanishedWindow(Display*, XErrorEvent*)
{
    // Xlib ignores this value. What matters is returning at all, since the default handler ends
    // the process; the failed call then reports failure to its caller.
    return 0;
}

}  // namespace

// A failed connection leaves m_display null, which Open() reports; check it before driving the
// screen.
XScreen::XScreen(const std::string& display) : m_display(XOpenDisplay(display.c_str())) {}

XScreen::~XScreen()
{
    if (m_display)
        XCloseDisplay(m_display);
}

platform::Rect XScreen::Bounds() const
{
    const int screen = DefaultScreen(m_display);
    // Right and bottom are exclusive: a 1280x800 screen gives {0, 0, 1280, 800}.
    return platform::Rect{0, 0, DisplayWidth(m_display, screen), DisplayHeight(m_display, screen)};
}

std::string XScreen::Title(unsigned long window)
{
    // The length of 1024 below counts 32-bit units, so up to 4096 bytes of title are read. A
    // window without a UTF-8 _NET_WM_NAME gets an empty title.
    const Atom netName = XInternAtom(m_display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(m_display, window, netName, 0, 1024, False, utf8, &actualType, &format, &count, &after,
                           &data) == Success &&
        data)
        title.assign(reinterpret_cast<char*>(data), count);
    if (data)
        XFree(data);
    return title;
}

// Depth-first walk that appends to `found` in the server's order, bottom sibling first. An
// unviewable window ends its branch, as nothing inside it can be seen either.
void XScreen::CollectWindows(unsigned long window, pid_t pid, int depth, std::vector<TopWindow>* found)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(m_display, window, &attributes) || attributes.map_state != IsViewable)
        return;
    if (CardinalProperty(m_display, window, "_NET_WM_PID", XA_CARDINAL) == static_cast<unsigned long>(pid)) {
        int x = 0, y = 0;
        Window child = None;
        // The attributes' own x and y are relative to the parent, which may be the manager's
        // frame, so the window's origin is translated to the root instead. An origin at 100,50
        // with a size of 640x480 gives the rectangle 100,50,740,530.
        XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
        found->push_back({window, Title(window), platform::Rect{x, y, x + attributes.width, y + attributes.height}});
        // A match is not searched further, so the program's inner windows are not listed as
        // top-level ones.
        return;
    }
    // The root is depth 0, so windows at depth 3 are still examined but their children are not.
    if (depth >= kSearchDepth)
        return;
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_display, window, &root, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i)
        CollectWindows(children[i], pid, depth + 1, found);
    // The list belongs to the caller of XQueryTree and is freed once the recursion over it is
    // done.
    if (children)
        XFree(children);
}

std::vector<TopWindow> XScreen::WindowsOf(pid_t pid)
{
    std::vector<TopWindow> found;
    if (!m_display)
        return found;
    // Errors of earlier requests are flushed out first, so that they reach the usual handler and
    // are not swallowed by the one set next.
    XSync(m_display, False);
    const XErrorHandler previous = XSetErrorHandler(&IgnoreVanishedWindow);
    CollectWindows(DefaultRootWindow(m_display), pid, 0, &found);
    // The handler is global to the process, so it is put back, but only after this sync has
    // brought in the errors of the walk's own requests.
    XSync(m_display, False);
    XSetErrorHandler(previous);
    return found;
}

int XScreen::TopLevelCount()
{
    if (!m_display)
        return 0;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    // Only the root's direct children are counted, so a program's window inside a manager's frame
    // counts once, through that frame.
    if (!XQueryTree(m_display, DefaultRootWindow(m_display), &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return static_cast<int>(count);
}

// Scans at least once, even with a zero timeout, and returns the first accepted window. The
// deadline is looked at only after a scan and a pause, so the wait can run slightly past it.
std::optional<TopWindow> XScreen::WaitForWindow(pid_t pid, const std::function<bool(const TopWindow&)>& wanted,
                                                std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        for (const TopWindow& window : WindowsOf(pid))
            if (wanted(window))
                return window;
        std::this_thread::sleep_for(kPollStep);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

platform::PixelBuffer XScreen::Shot(const platform::Rect& rect)
{
    const platform::Rect screen = Bounds();
    // XGetImage fails for an area reaching outside the root, so the rectangle is clipped. Asking
    // for -10,-10 to 50,50 yields a 50x50 buffer whose first pixel is screen 0,0, not the corner
    // asked for.
    const platform::Rect part{std::max(rect.left, screen.left), std::max(rect.top, screen.top),
                              std::min(rect.right, screen.right), std::min(rect.bottom, screen.bottom)};
    if (!m_display || part.Width() <= 0 || part.Height() <= 0)
        return {};
    XImage* image =
        XGetImage(m_display, DefaultRootWindow(m_display), part.left, part.top, static_cast<unsigned>(part.Width()),
                  static_cast<unsigned>(part.Height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    platform::PixelBuffer pixels(part.Width(), part.Height());
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            pixels.At(x, y) = PixelOf(image, x, y);
    XDestroyImage(image);
    return pixels;
}

// Climbs from the focused window through its parents until it meets `window` or the root. If a
// text field inside the window has the focus, its parent chain reaches the window and the answer
// is true.
bool XScreen::HasFocus(unsigned long window)
{
    if (!m_display)
        return false;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(m_display, &focus, &revert);
    const XErrorHandler previous = XSetErrorHandler(&IgnoreVanishedWindow);
    const Window root = DefaultRootWindow(m_display);
    // None and PointerRoot are special values, not windows whose parents could be asked for.
    while (focus != None && focus != PointerRoot && focus != root && focus != window) {
        Window top = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        // A window that vanished during the climb ends it with None, so the answer is false.
        if (!XQueryTree(m_display, focus, &top, &parent, &children, &count))
            parent = None;
        if (children)
            XFree(children);
        focus = parent;
    }
    XSync(m_display, False);
    XSetErrorHandler(previous);
    return focus == window;
}

void XScreen::MovePointer(int x, int y)
{
    // Screen -1 means the one the pointer is on. The last argument of the XTest calls is a delay
    // in milliseconds, and CurrentTime is 0, so there is none.
    XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    XSync(m_display, False);
}

void XScreen::Click(int x, int y)
{
    // The pointer must arrive first, because a button event carries no position and acts where the
    // pointer is.
    MovePointer(x, y);
    XTestFakeButtonEvent(m_display, kLeftButton, True, CurrentTime);
    XTestFakeButtonEvent(m_display, kLeftButton, False, CurrentTime);
    XSync(m_display, False);
}

void XScreen::Drag(platform::Point from, platform::Point to, int steps)
{
    MovePointer(from.x, from.y);
    XTestFakeButtonEvent(m_display, kLeftButton, True, CurrentTime);
    XSync(m_display, False);
    for (int step = 1; step <= steps; ++step) {
        std::this_thread::sleep_for(kDragStepPause);
        // Multiplying before dividing keeps the integer steps even and lands the last one exactly
        // on `to`: from 10 to 20 in 3 steps gives 13, 16, 20.
        MovePointer(from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps);
    }
    // The last motion gets its pause too, before the button is let go at the target.
    std::this_thread::sleep_for(kDragStepPause);
    XTestFakeButtonEvent(m_display, kLeftButton, False, CurrentTime);
    XSync(m_display, False);
}

void XScreen::TypeKey(const char* keyName)
{
    // The name is an X keysym name, such as "Return" or "F4", not the character itself.
    const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(keyName));
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    XSync(m_display, False);
}

void XScreen::TypeText(const std::string& text)
{
    // Letters and digits are their own keysym names, but punctuation has words for names, so
    // another such character needs an entry here before it can be typed.
    static const std::map<char, const char*> kPunctuation{{'/', "slash"},      {'-', "minus"}, {'.', "period"},
                                                          {'_', "underscore"}, {' ', "space"}, {':', "colon"}};
    const KeyCode shift = XKeysymToKeycode(m_display, XK_Shift_L);
    for (const char c : text) {
        const auto named = kPunctuation.find(c);
        const std::string name = named != kPunctuation.end() ? named->second : std::string(1, c);
        const KeySym sym = XStringToKeysym(name.c_str());
        const KeyCode code = XKeysymToKeycode(m_display, sym);
        // The key's own symbol without Shift is its first; any other needs Shift.
        const bool shifted = XkbKeycodeToKeysym(m_display, code, 0, 0) != sym;
        if (shifted)
            XTestFakeKeyEvent(m_display, shift, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        if (shifted)
            XTestFakeKeyEvent(m_display, shift, False, CurrentTime);
        XSync(m_display, False);
    }
}

void XScreen::TypeKeyWith(const char* modifierName, const char* keyName)
{
    const KeyCode modifier = XKeysymToKeycode(m_display, XStringToKeysym(modifierName));
    XTestFakeKeyEvent(m_display, modifier, True, CurrentTime);
    // TypeKey presses and releases the key between the modifier's two events, and the modifier
    // must be released afterwards or it would affect all later input.
    TypeKey(keyName);
    XTestFakeKeyEvent(m_display, modifier, False, CurrentTime);
    XSync(m_display, False);
}

void XScreen::AskToClose(unsigned long window)
{
    constexpr long kSourceIsPager = 2;  // a request on a person's behalf
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = kSourceIsPager;
    // The event goes to the root with the substructure masks, which is where a window manager
    // listens; the window meant is named inside the event.
    XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(m_display, False);
}

void XScreen::AskToMaximise(unsigned long window)
{
    // Adding, unlike toggling, leaves an already maximised window maximised.
    constexpr long kAddState = 1;
    constexpr long kSourceIsPager = 2;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(m_display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = kAddState;
    // Both directions travel in one message, so the manager can apply them as a single change.
    event.xclient.data.l[1] = static_cast<long>(XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_VERT", False));
    event.xclient.data.l[2] = static_cast<long>(XInternAtom(m_display, "_NET_WM_STATE_MAXIMIZED_HORZ", False));
    event.xclient.data.l[3] = kSourceIsPager;
    XSendEvent(m_display, DefaultRootWindow(m_display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XSync(m_display, False);
}

std::vector<std::string> XScreen::AllowedActions(unsigned long window)
{
    constexpr long kLongest = 1024;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<std::string> names;
    if (XGetWindowProperty(m_display, window, XInternAtom(m_display, "_NET_WM_ALLOWED_ACTIONS", False), 0, kLongest,
                           False, XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // Xlib hands out 32-bit items as longs, the size of Atom, so the data can be read as an
        // array of atoms.
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i)
            if (char* name = XGetAtomName(m_display, atoms[i])) {
                names.emplace_back(name);
                XFree(name);
            }
    }
    if (data)
        XFree(data);
    return names;
}

unsigned long XScreen::TransientFor(unsigned long window)
{
    Window owner = None;
    return XGetTransientForHint(m_display, window, &owner) ? owner : 0;
}

unsigned long XScreen::ActiveWindow()
{
    // The manager publishes this on the root window; 0 stands for both no property and no active
    // window.
    return CardinalProperty(m_display, DefaultRootWindow(m_display), "_NET_ACTIVE_WINDOW", XA_WINDOW).value_or(0);
}

std::vector<unsigned long> XScreen::ManagedStacking()
{
    return WindowLongs(m_display, DefaultRootWindow(m_display), "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
}

}  // namespace gtktest
