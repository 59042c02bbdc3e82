/*
 * Reads list-like window properties into vectors and finds a window's place in such a list.
 */
#include "XWindowProperty.h"

#include <X11/Xlib.h>

#include <algorithm>

namespace gtktest {

namespace {

// Equals 1,048,576 items; a longer property would be cut there.
constexpr long kLongestProperty = 1 << 20;  // in 32-bit units

}  // namespace

std::vector<unsigned long> WindowLongs(Display* display, unsigned long window, const char* property, unsigned long type)
{
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> out;
    // If the stored type differs from `type`, no items come back and the result is empty.
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, kLongestProperty, False, type,
                           &actualType, &format, &count, &after, &data) == Success &&
        data && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);  // Xlib widens 32-bit items to long
        out.assign(values, values + count);
    }
    // Freed outside the branch, because data can be set even when the format is not 32.
    if (data)
        XFree(data);
    return out;
}

int StackPlace(const std::vector<unsigned long>& stack, unsigned long window)
{
    const auto it = std::find(stack.begin(), stack.end(), window);
    // In {7, 9, 4}, window 9 has place 1.
    return it == stack.end() ? -1 : static_cast<int>(it - stack.begin());
}

}  // namespace gtktest
