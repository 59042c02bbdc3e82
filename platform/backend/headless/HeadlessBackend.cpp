/*
 * Plays the part of a screen without showing anything: it records requests, answers dialogs from
 * queued answers or a script, and feeds simulated mouse and key input to the same Deliver
 * functions a real backend uses. m_lock guards the records and the scripted replies. It is let go
 * before a message loop, a chooser script or a broadcast runs, since these can call back into the
 * backend and the mutex is not recursive. The getters return copies.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/gfx/PngFile.h"
#include "platform/ui/Compose.h"
#include "platform/ui/FileChooserText.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ThreadQueue.h"

namespace platform {

HeadlessBackend::HeadlessBackend(Size screen) : m_screen(screen) {}

Size HeadlessBackend::ScreenSize() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_screen;
}

void HeadlessBackend::SetScreenSize(Size screen)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_screen = screen;
    }
    // Sent after the lock is released, so that a window handling the change can ask for ScreenSize
    // without a deadlock.
    BroadcastDisplayChange(screen);
}

void HeadlessBackend::RedrawRequested(HWND topLevel, const Rect&)
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_redraws[topLevel];
}

void HeadlessBackend::TopLevelChanged(HWND) {}

void HeadlessBackend::TopLevelDestroyed(HWND topLevel)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Drops the count with the window, so a later window with the same handle starts at 0.
    m_redraws.erase(topLevel);
}

int HeadlessBackend::ShowMessageBox(const MessageBoxRequest& request)
{
    const std::thread::id thread = std::this_thread::get_id();
    size_t index = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // The box is remembered by its index, not by reference: another box shown while this one
        // waits can make the vector grow and move its elements.
        index = m_boxes.size();
        m_boxes.push_back({request, thread, 0});
    }
    // Takes the lock itself, so the modal loop must be entered without it. With m_wait off it is
    // true at once, and the box does not wait.
    auto answerReady = [&] {
        std::lock_guard<std::mutex> guard(m_lock);
        return !m_answers.empty() || !m_wait;
    };
    // The box is up: its thread keeps handling sent and posted messages until it is answered.
    RunModalLoop(answerReady);
    std::lock_guard<std::mutex> guard(m_lock);
    // The default stands when no answer is queued, be it that waiting is off or that another box
    // took the answer first. Queued answers go out in the order they came, one to a box.
    int answer = DefaultMessageBoxAnswer(request.type);
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    m_boxes[index].answer = answer;
    return answer;
}

bool HeadlessBackend::ChooseFile(const FileChooserRequest& request, std::u16string* path)
{
    FileChooserResult result;
    // On a refusal the caller's path is left as it was.
    if (!ChooseFileAndName(request, &result))
        return false;
    *path = result.path;
    return true;
}

bool HeadlessBackend::ChooseFileAndName(const FileChooserRequest& request, FileChooserResult* result)
{
    FileChooserScript script;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_choosers.push_back(request);
        // The script is copied under the lock and run outside it, so it may use this backend or
        // replace itself. With no script set the chooser counts as cancelled, though the request
        // is still recorded.
        script = m_fileChooser;
    }
    return script && script(request, result);
}

std::vector<FileChooserRequest> HeadlessBackend::FileChoosers() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_choosers;
}

void HeadlessBackend::QueueMessageBoxAnswer(int answer)
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_answers.push_back(answer);
    }
    // A box may be waiting on any thread that shows boxes; wake them all to look.
    std::vector<std::thread::id> threads;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const auto& box : m_boxes)
            threads.push_back(box.thread);
    }
    // The UI thread is woken even if it has shown no box. A thread with several recorded boxes is
    // poked once for each, and one that finds nothing to do goes on waiting.
    threads.push_back(detail::UiThreadId());
    for (const auto& thread : threads)
        detail::Poke(thread);
}

void HeadlessBackend::SetWaitForAnswers(bool wait)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_wait = wait;
}

std::vector<ShownMessageBox> HeadlessBackend::MessageBoxes() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_boxes;
}

void HeadlessBackend::SetFileChooserHook(FileChooserHook hook)
{
    FileChooserScript script;
    // A hook gives only a path, so it is wrapped as a script that takes the file name from the end
    // of that path. An empty hook leaves the script empty, which removes the one set before.
    if (hook)
        script = [hook](const FileChooserRequest& request, FileChooserResult* result) {
            if (!hook(request, &result->path))
                return false;
            result->fileName = FileNamePart(result->path);
            return true;
        };
    SetFileChooserScript(std::move(script));
}

void HeadlessBackend::SetFileChooserScript(FileChooserScript script)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_fileChooser = std::move(script);
}

void HeadlessBackend::CursorChanged(int cursorId)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_cursors.push_back(cursorId);
}

void HeadlessBackend::CaptureChanged(HWND window)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_captures.push_back(window);
}

std::vector<HWND> HeadlessBackend::CaptureChanges() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_captures;
}

std::vector<int> HeadlessBackend::CursorChanges() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_cursors;
}

int HeadlessBackend::RedrawRequests(HWND topLevel) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Looked up with find, so asking about an unknown window gives 0 and adds no entry.
    auto it = m_redraws.find(topLevel);
    return it == m_redraws.end() ? 0 : it->second;
}

void HeadlessBackend::MoveMouse(Point screen)
{
    DeliverMouseMove(screen);
}

void HeadlessBackend::MouseButton(int button, bool down)
{
    DeliverMouseButton(button, down, false);
}

void HeadlessBackend::Click(Point screen, int button)
{
    DeliverMouseMove(screen);
    DeliverMouseButton(button, true, false);
    DeliverMouseButton(button, false, false);
}

void HeadlessBackend::DoubleClick(Point screen, int button)
{
    // Four button events in all: down, up, down marked as double, up. The second press carries the
    // mark in place of a plain press, as the GTK input does.
    Click(screen, button);
    DeliverMouseButton(button, true, true);
    DeliverMouseButton(button, false, false);
}

void HeadlessBackend::Wheel(int delta)
{
    DeliverMouseWheel(delta);
}

void HeadlessBackend::Key(int virtualKey, bool down)
{
    DeliverKey(virtualKey, down);
}

void HeadlessBackend::Char(char16_t character)
{
    DeliverChar(character);
}

bool HeadlessBackend::WritePng(HWND hwnd, const std::string& utf8Path) const
{
    PixelBuffer picture;
    // Nothing is written when the window cannot be composed.
    return ComposeWindow(hwnd, &picture) && WritePngFile(picture, utf8Path);
}

HeadlessBackend* InstallHeadlessBackend(Size screen)
{
    auto backend = std::make_unique<HeadlessBackend>(screen);
    // Taken before the move empties the unique_ptr. The backend is owned by whatever SetBackend
    // hands it to, so the caller must not delete the pointer.
    HeadlessBackend* installed = backend.get();
    SetBackend(std::move(backend));
    return installed;
}

}  // namespace platform
