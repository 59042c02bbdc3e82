#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A message box as the program asks for it; `type` holds the MB_ button and icon flags.
struct MessageBoxRequest {
    HWND owner = nullptr;
    std::u16string text;
    std::u16string caption;
    uint32_t type = 0;
};

// A file or folder chooser. Filters are (description, patterns such as "*.avi;*.AVI") pairs.
struct FileChooserRequest {
    HWND owner = nullptr;
    // Empty: "Open", "Save As" or "Select Folder", as the chooser is one.
    std::u16string title;
    bool selectFolder = false;
    bool save = false;
    std::u16string initialPath;
    std::vector<std::pair<std::u16string, std::u16string>> filters;
    // Appended (after a dot) to a name chosen for saving that has no extension of its own: "jpg".
    std::u16string defaultExtension;
    // Open: only a file that exists is taken. Save: choosing an existing file asks first.
    bool mustExist = false;
    bool overwritePrompt = true;
    // Where the chooser starts and the name its file-name box holds at first (initialPath, when
    // given, takes the place of both).
    std::u16string initialFolder;
    std::u16string initialName;
    // The accept button's text ("Save", "CSV"); empty: the chooser's own.
    std::u16string acceptLabel;
};

// What a chooser answers: the full path, and the text of its file-name box (for a save chooser,
// the name part the person typed, without the extension added to it).
struct FileChooserResult {
    std::u16string path;
    std::u16string fileName;
};

// What shows the windows to a person (GTK) or to a test (headless). The window layer calls it;
// a backend reads window pixels through ComposeWindow and feeds input through the message
// queues.
class Backend {
public:
    virtual ~Backend() = default;

    virtual Size ScreenSize() const = 0;

    // The pixels of a top-level window changed in `area` (window coordinates). Called from any
    // thread, possibly while the caller holds a backing's lock: it must not wait for the UI
    // thread nor take a backing's lock before it returns.
    virtual void RedrawRequested(HWND topLevel, const Rect& area) = 0;
    // A top-level window was created, moved, resized, shown, hidden or given a new title (read
    // its state with the window calls); and a top-level window is going away. Called on the thread that changed it.
    virtual void TopLevelChanged(HWND topLevel) = 0;
    virtual void TopLevelDestroyed(HWND topLevel) = 0;
    // A window inside a top-level window was moved, resized, shown, hidden or destroyed (what
    // the backend lays over a window, such as a web view, follows it). Called on the thread
    // that changed it.
    virtual void ChildChanged(HWND child) { (void)child; }
    // A window was enabled or disabled (a modal run disables its owner, a message box every
    // top-level window of its thread): what the backend lays over a window takes input only
    // while the window does. Called on the thread that changed it.
    virtual void EnabledChanged(HWND window) { (void)window; }

    // Runs on the UI thread and returns the button pressed (IDOK, IDCANCEL, IDYES, IDNO). A
    // backend that shows a window of its own keeps the thread's messages flowing meanwhile
    // (RunModalLoop), so that sends from other threads are served.
    virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
    // Runs on the UI thread; true with the chosen path, false when the person cancelled.
    virtual bool ChooseFile(const FileChooserRequest& request, std::u16string* path) = 0;
    // The same with the text of the chooser's file-name box; by default the path's name part.
    virtual bool ChooseFileAndName(const FileChooserRequest& request, FileChooserResult* result);

    // The UI thread's wait for messages. A backend with an event loop of its own runs it here
    // for up to timeoutMs (kInfinite: until Wake) and returns true; it returns as soon as Wake
    // is called. False: the backend has no loop, and the message queue waits by itself.
    virtual bool WaitForEvents(uint32_t timeoutMs)
    {
        (void)timeoutMs;
        return false;
    }
    // Something arrived for the UI thread; called from any thread.
    virtual void Wake() {}
    // The pointer's shape is now the CursorId given (0: hidden). Called on the thread that set it.
    virtual void CursorChanged(int cursorId) { (void)cursorId; }
    // The mouse capture moved to `window` (none: released). Called on the thread that set it.
    virtual void CaptureChanged(HWND window) { (void)window; }

    // The clipboard's text; by default it lives in the process. Called from any thread.
    virtual bool SetClipboardText(std::u16string_view text);
    virtual std::optional<std::u16string> GetClipboardText();
};

// Installs the backend; the calling thread becomes the UI thread, which shows message boxes
// and choosers asked for on other threads. None uninstalls it.
void SetBackend(std::unique_ptr<Backend> backend);
std::shared_ptr<Backend> GetBackend();
bool IsUiThread();
// The backend's screen size; none without a backend.
Size GetScreenSize();
// The screen changed to `screen`: every top-level window gets WM_DISPLAYCHANGE (32 bits per
// pixel, the new width and height), posted to its thread. Called by backends.
void BroadcastDisplayChange(Size screen);

}  // namespace platform
