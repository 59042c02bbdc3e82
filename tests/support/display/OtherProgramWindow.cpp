/*
 * Opens its own connection to the X server, so its window belongs to a client separate from GTK's.
 * The constructor creates, describes and maps the window, and the destructor undoes this in
 * reverse.
 */
#include "OtherProgramWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace gtktest {

OtherProgramWindow::OtherProgramWindow(const std::string& display, const platform::Rect& rect)
    : m_display(XOpenDisplay(display.c_str()))
{
    // The id stays 0 and the destructor has nothing to release.
    if (!m_display)
        return;
    const int screen = DefaultScreen(m_display);
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), rect.left, rect.top,
                                   static_cast<unsigned>(rect.Width()), static_cast<unsigned>(rect.Height()), 0,
                                   BlackPixel(m_display, screen), WhitePixel(m_display, screen));
    // Where the test put it, not where the window manager would place it.
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = rect.left;
    hints.y = rect.top;
    hints.width = rect.Width();
    hints.height = rect.Height();
    // Set before mapping, since a manager reads the hints when it places the window.
    XSetWMNormalHints(m_display, m_window, &hints);
    XStoreName(m_display, m_window, "Another program");
    XMapRaised(m_display, m_window);
    // Waits for the server, not for a window manager to finish its work.
    XSync(m_display, False);
}

OtherProgramWindow::~OtherProgramWindow()
{
    if (!m_display)
        return;
    XDestroyWindow(m_display, m_window);
    XCloseDisplay(m_display);
}

}  // namespace gtktest
