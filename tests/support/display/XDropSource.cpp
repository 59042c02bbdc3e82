/*
 * Plays the source side of an XDND drag over its own X connection. DropFiles takes the selection,
 * announces the drag and sends the drop once the target has accepted. Await both watches for the
 * target's replies and serves its requests for the data, so the transfer takes place while
 * DropFiles waits. The source window must live until the end, as it owns the selection and
 * receives the replies.
 */
#include "XDropSource.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

namespace gtktest {

namespace {

constexpr long kXdndVersion = 5;
constexpr auto kAnswerLimit = std::chrono::seconds(20);

// Atoms are looked up once per connection; False makes the server create those that do not exist
// yet.
struct Atoms {
    explicit Atoms(Display* x)
        : aware(XInternAtom(x, "XdndAware", False)),
          enter(XInternAtom(x, "XdndEnter", False)),
          position(XInternAtom(x, "XdndPosition", False)),
          status(XInternAtom(x, "XdndStatus", False)),
          drop(XInternAtom(x, "XdndDrop", False)),
          finished(XInternAtom(x, "XdndFinished", False)),
          selection(XInternAtom(x, "XdndSelection", False)),
          copy(XInternAtom(x, "XdndActionCopy", False)),
          uriList(XInternAtom(x, "text/uri-list", False))
    {
    }
    Atom aware, enter, position, status, drop, finished, selection, copy, uriList;
};

// Format 32 data travels in longs, even where a long has 64 bits. The empty event mask directs the
// event to the client that created the window.
void Send(Display* x, Window to, Atom type, long l0, long l1, long l2, long l3, long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = to;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(x, to, False, NoEventMask, &event);
    XFlush(x);
}

// Hands the uri list to whoever asks for the selection.
void AnswerSelectionRequest(Display* x, const XSelectionRequestEvent& request, const std::string& uris)
{
    XEvent notify{};
    notify.xselection.type = SelectionNotify;
    notify.xselection.requestor = request.requestor;
    notify.xselection.selection = request.selection;
    notify.xselection.target = request.target;
    notify.xselection.time = request.time;
    // Older clients may name no property; by ICCCM convention the target atom then serves as the
    // property.
    notify.xselection.property = request.property != None ? request.property : request.target;
    // The data must be in place before the notification, because the requestor reads the property
    // as soon as it is told.
    XChangeProperty(x, request.requestor, notify.xselection.property, request.target, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(uris.data()), static_cast<int>(uris.size()));
    XSendEvent(x, request.requestor, False, NoEventMask, &notify);
    XFlush(x);
}

// Handles the source's events until `done` says an awaited message came; false on time out.
bool Await(Display* x, const std::function<bool(const XEvent&)>& done, const std::string& uris)
{
    const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Polling with a short sleep keeps the deadline in force, where a bare XNextEvent could
        // block for good.
        while (XPending(x)) {
            XEvent event;
            XNextEvent(x, &event);
            // A target may ask for the data before it reports that it has finished. Left
            // unanswered, it could hold back the very message awaited here.
            if (event.type == SelectionRequest)
                AnswerSelectionRequest(x, event.xselectionrequest, uris);
            if (done(event))
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A path as a file URI: bytes other than letters, digits and "/-._~" are percent-escaped.
std::string FileUri(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        // A plain char may be negative, which isalnum does not accept and which would spoil the
        // index into the hex digits.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || (c != '\0' && std::strchr("/-._~", c))) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri;
}

std::string UriList(const std::vector<std::string>& paths)
{
    std::string uris;
    // The format ends each line with CR LF, the last one included.
    for (const std::string& path : paths)
        uris += FileUri(path) + "\r\n";
    return uris;
}

}  // namespace

bool DropFiles(const std::string& display, unsigned long window, platform::Point at,
               const std::vector<std::string>& paths, std::string* error)
{
    Display* x = XOpenDisplay(display.c_str());
    if (!x) {
        *error = "the display cannot be opened";
        return false;
    }
    const Atoms atoms(x);
    const std::string uris = UriList(paths);
    // This window is not mapped; it serves as selection owner and as the address for replies.
    const Window source = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 1, 1, 0, 0, 0);
    // Taken before the drag is announced, so that the target can ask for the data from its first
    // message on.
    XSetSelectionOwner(x, atoms.selection, source, CurrentTime);
    const auto from = [&](Atom type) {
        // The type is captured by value because the parameter is gone once the outer lambda
        // returns. The first data field of both replies names the target window, which keeps out
        // messages from others.
        return [&, type](const XEvent& event) {
            return event.type == ClientMessage && event.xclient.message_type == type &&
                   static_cast<Window>(event.xclient.data.l[0]) == window;
        };
    };
    bool ok = false;
    // The version sits in the top byte, 5 << 24 = 0x05000000. Bit 0 stays clear, meaning that the
    // types offered are all in this message.
    Send(x, window, atoms.enter, static_cast<long>(source), kXdndVersion << 24, static_cast<long>(atoms.uriList), 0, 0);
    // The point is packed into one long, x in the high half: (300, 200) gives 0x012C00C8.
    Send(x, window, atoms.position, static_cast<long>(source), 0, (static_cast<long>(at.x) << 16) | at.y, CurrentTime,
         static_cast<long>(atoms.copy));
    XEvent status{};
    // The comma expression copies the matching event out, as its flags are needed after Await
    // returns.
    if (!Await(
            x, [&](const XEvent& event) { return from(atoms.status)(event) && (status = event, true); }, uris)) {
        *error = "the window did not answer the drag";
    } else if (!(status.xclient.data.l[1] & 1)) {
        *error = "the window does not take the files";
    } else {
        Send(x, window, atoms.drop, static_cast<long>(source), 0, CurrentTime, 0, 0);
        ok = Await(x, from(atoms.finished), uris);
        if (!ok)
            *error = "the window did not finish the drop";
    }
    XDestroyWindow(x, source);
    XCloseDisplay(x);
    return ok;
}

}  // namespace gtktest
