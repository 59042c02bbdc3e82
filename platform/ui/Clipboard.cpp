/*
 * Sends clipboard calls to the installed backend, or to a mutex-guarded text in the process when
 * there is none. Backend's own defaults use that same board.
 */
#include "platform/ui/Clipboard.h"

#include "platform/ui/Backend.h"

#include <mutex>

namespace platform {

namespace {

struct ProcessClipboard {
    std::mutex lock;
    std::optional<std::u16string> text;
};

ProcessClipboard& Board()
{
    static auto* board = new ProcessClipboard;
    return *board;
}

}  // namespace

bool SetClipboardText(std::u16string_view text)
{
    auto backend = GetBackend();
    return backend ? backend->SetClipboardText(text) : SetProcessClipboardText(text);
}

std::optional<std::u16string> GetClipboardText()
{
    auto backend = GetBackend();
    return backend ? backend->GetClipboardText() : GetProcessClipboardText();
}

bool SetProcessClipboardText(std::u16string_view text)
{
    auto& board = Board();
    std::lock_guard<std::mutex> guard(board.lock);
    // Empty text is stored as a present, empty string; the board reads as none only before the
    // first set.
    board.text = std::u16string(text);
    return true;
}

std::optional<std::u16string> GetProcessClipboardText()
{
    auto& board = Board();
    std::lock_guard<std::mutex> guard(board.lock);
    // The copy is made while the lock is still held.
    return board.text;
}

}  // namespace platform
