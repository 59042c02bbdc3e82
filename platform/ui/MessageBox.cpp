#include "platform/ui/MessageBox.h"

#include "platform/core/ErrorLine.h"
#include "platform/core/File.h"
#include "platform/core/Text.h"
#include "platform/ui/FileChooserText.h"
#include "platform/ui/ThreadModal.h"
#include "platform/ui/ThreadQueue.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"
#include "platform/ui/WindowTree.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace platform {

namespace {

// The thread that shows what the owner asks for: the owner's own, else the UI thread.
std::thread::id ShowingThread(HWND owner)
{
    {
        std::lock_guard<std::recursive_mutex> lock(detail::TreeLock());
        if (const detail::WindowData* window = detail::Find(owner))
            return window->thread;
    }
    return detail::UiThreadId();
}

constexpr char16_t kOpenChooserTitle[] = u"Open";
constexpr char16_t kSaveChooserTitle[] = u"Save As";
constexpr char16_t kFolderChooserTitle[] = u"Select Folder";

// Runs `show` modally on the calling thread, as a box modal for the whole thread: none of the
// thread's top-level windows takes input meanwhile, so that nothing the thread shows while the
// box is up (a wait dialog's timer showing it) comes up over the box or takes the clicks meant
// for it.
template <typename Show>
LRESULT ShowModal(Show&& show)
{
    ThreadModalScope modal;
    return show();
}

// The window a box goes above: the thread's active window when the thread shows one above the
// owner (a dialog, the wait dialog), else the owner.
HWND BoxOwner(HWND owner)
{
    const HWND active = GetActiveWindow();
    if (!active || !IsWindowVisible(active) || (owner && GetAncestor(owner, GA_ROOT) == active))
        return owner;
    std::lock_guard<std::recursive_mutex> lock(detail::TreeLock());
    const detail::WindowData* window = detail::Find(active);
    return window && window->thread == std::this_thread::get_id() ? active : owner;
}

template <typename Show>
LRESULT ShowOnOwnersThread(HWND owner, Show show)
{
    const std::thread::id thread = ShowingThread(owner);
    if (thread == std::thread::id())
        return 0;
    LRESULT result = 0;
    if (!detail::RunOnThread(
            thread, [show] { return ShowModal(show); }, &result))
        return 0;
    return result;
}

// Whether the chooser's answer stands: a file to open must exist, and one to save over is
// replaced only when the person says so.
bool Acceptable(const FileChooserRequest& request, const FileChooserResult& answer)
{
    if (request.selectFolder)
        return true;
    const std::u16string& caption = request.title;
    const bool exists = FileExists(ToUtf8(answer.path));
    if (!request.save && request.mustExist && !exists) {
        MessageBox(request.owner, answer.fileName + u"\nFile not found.\nCheck the file name and try again.", caption,
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (request.save && request.overwritePrompt && exists)
        return MessageBox(request.owner, FileNamePart(answer.path) + u" already exists.\nDo you want to replace it?",
                          caption, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) == IDYES;
    return true;
}

// A chooser that was given no title is called what a person expects it to be called.
std::u16string TitleOf(const FileChooserRequest& request)
{
    if (!request.title.empty())
        return request.title;
    if (request.selectFolder)
        return kFolderChooserTitle;
    return request.save ? kSaveChooserTitle : kOpenChooserTitle;
}

// Shows the chooser until it is cancelled or gives an answer that stands; a refused answer's
// name is offered again.
bool AskUntilAccepted(Backend& backend, FileChooserRequest request, FileChooserResult* result)
{
    for (;;) {
        FileChooserResult answer;
        if (!backend.ChooseFileAndName(request, &answer))
            return false;
        if (answer.fileName.empty())
            answer.fileName = FileNamePart(answer.path);
        if (request.save && !request.selectFolder)
            answer.path = WithDefaultExtension(answer.path, request.defaultExtension);
        if (Acceptable(request, answer)) {
            *result = answer;
            return true;
        }
        request.initialPath.clear();
        request.initialFolder = answer.path.substr(0, answer.path.size() - FileNamePart(answer.path).size());
        request.initialName = answer.fileName;
    }
}

// Where no one sees the boxes (a headless run), their texts go to standard error.
std::atomic<bool> g_echoMessageBoxes{false};

// A box's text as one line of standard error, so that each of its lines is led by the program's
// name: its lines joined by a blank, the empty ones left out.
std::string OneLine(std::u16string_view text)
{
    std::string line;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find_first_of(u"\r\n", start), text.size());
        if (end > start)
            line += (line.empty() ? "" : " ") + ToUtf8(text.substr(start, end - start));
        start = end + 1;
    }
    return line;
}

}  // namespace

void EchoMessageBoxes(bool echo)
{
    g_echoMessageBoxes = echo;
}

int DefaultMessageBoxAnswer(uint32_t type)
{
    const bool second = (type & MB_DEFMASK) == MB_DEFBUTTON2;
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return second ? IDCANCEL : IDOK;
    case MB_YESNO: return second ? IDNO : IDYES;
    default: return IDOK;
    }
}

int MessageBox(HWND owner, std::u16string_view text, std::u16string_view caption, uint32_t type)
{
    MessageBoxRequest request;
    request.owner = IsWindow(owner) ? owner : nullptr;
    request.text = std::u16string(text);
    request.caption = std::u16string(caption);
    request.type = type;
    if (g_echoMessageBoxes)
        PrintErrorLine("%s", OneLine(text).c_str());
    return static_cast<int>(ShowOnOwnersThread(request.owner, [request]() -> LRESULT {
        auto backend = GetBackend();
        MessageBoxRequest above = request;
        above.owner = BoxOwner(request.owner);
        return backend ? backend->ShowMessageBox(above) : 0;
    }));
}

bool ChooseFile(const FileChooserRequest& request, std::u16string* path)
{
    FileChooserResult result;
    if (!path || !ChooseFile(request, &result))
        return false;
    *path = result.path;
    return true;
}

bool ChooseFile(const FileChooserRequest& request, FileChooserResult* result)
{
    if (!result)
        return false;
    FileChooserRequest copy = request;
    if (!IsWindow(copy.owner))
        copy.owner = nullptr;
    copy.title = TitleOf(request);
    auto chosen = std::make_shared<FileChooserResult>();
    const LRESULT ok = ShowOnOwnersThread(copy.owner, [copy, chosen]() -> LRESULT {
        auto backend = GetBackend();
        return backend && AskUntilAccepted(*backend, copy, chosen.get()) ? 1 : 0;
    });
    if (ok)
        *result = *chosen;
    return ok != 0;
}

}  // namespace platform
