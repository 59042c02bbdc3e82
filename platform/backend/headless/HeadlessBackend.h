#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/Backend.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace platform {

// A message box as the headless backend saw it.
struct ShownMessageBox {
    MessageBoxRequest request;
    std::thread::id thread;  // the thread that showed it
    int answer = 0;
};

// Windows without a screen, for tests and headless runs: a screen of a given size, input
// injected by the caller, message boxes answered from a script, file choosers answered by a
// hook, and pictures of windows as PNG files.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(Size screen);

    Size ScreenSize() const override;
    void RedrawRequested(HWND topLevel, const Rect& area) override;
    void TopLevelChanged(HWND topLevel) override;
    void TopLevelDestroyed(HWND topLevel) override;
    int ShowMessageBox(const MessageBoxRequest& request) override;
    bool ChooseFile(const FileChooserRequest& request, std::u16string* path) override;
    bool ChooseFileAndName(const FileChooserRequest& request, FileChooserResult* result) override;
    void CursorChanged(int cursorId) override;
    void CaptureChanged(HWND window) override;

    // Message boxes take the queued answers in order. When none is queued, a box takes its
    // default button at once, or, with waiting on, stays up (its thread keeps handling
    // messages) until an answer is queued. Callable from any thread.
    void QueueMessageBoxAnswer(int answer);
    void SetWaitForAnswers(bool wait);
    std::vector<ShownMessageBox> MessageBoxes() const;
    // Answers file choosers; without a hook or script every chooser is cancelled. A hook answers
    // the path (the file-name box then holds its name part), a script path and name both.
    using FileChooserHook = std::function<bool(const FileChooserRequest&, std::u16string*)>;
    void SetFileChooserHook(FileChooserHook hook);
    using FileChooserScript = std::function<bool(const FileChooserRequest&, FileChooserResult*)>;
    void SetFileChooserScript(FileChooserScript script);
    // The choosers shown, in order, as they were asked for.
    std::vector<FileChooserRequest> FileChoosers() const;

    // The screen takes a new size: every top-level window hears of it (WM_DISPLAYCHANGE).
    void SetScreenSize(Size screen);
    // The windows that held the mouse capture, in order (none: released).
    std::vector<HWND> CaptureChanges() const;

    // The pointer shapes (CursorId, 0: hidden) in the order they were set.
    std::vector<int> CursorChanges() const;

    // Redraw requests a top-level window received since it was created.
    int RedrawRequests(HWND topLevel) const;

    // Input, delivered as a person's would be (DeliverMouseMove and the rest); buttons:
    // VK_LBUTTON, VK_RBUTTON, VK_MBUTTON. Callable from any thread: the messages are posted.
    void MoveMouse(Point screen);
    void MouseButton(int button, bool down);
    void Click(Point screen, int button);
    // Two clicks in a row; the second press arrives as a double click for windows of a class
    // with CS_DBLCLKS.
    void DoubleClick(Point screen, int button);
    void Wheel(int delta);
    void Key(int virtualKey, bool down);
    void Char(char16_t character);

    // The window and its visible descendants as an RGB PNG file.
    bool WritePng(HWND hwnd, const std::string& utf8Path) const;

private:
    mutable std::mutex m_lock;
    Size m_screen;
    std::condition_variable m_answered;
    std::deque<int> m_answers;
    bool m_wait = false;
    std::vector<ShownMessageBox> m_boxes;
    FileChooserScript m_fileChooser;
    std::vector<FileChooserRequest> m_choosers;
    std::vector<HWND> m_captures;
    std::map<HWND, int> m_redraws;
    std::vector<int> m_cursors;
};

// Installs a headless backend on the calling thread (which becomes the UI thread) and returns
// it; it lives until another backend is installed.
HeadlessBackend* InstallHeadlessBackend(Size screen);

}  // namespace platform
