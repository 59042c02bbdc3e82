#include "platform/ui/Clipboard.h"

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
    auto& board = Board();
    std::lock_guard<std::mutex> guard(board.lock);
    board.text = std::u16string(text);
    return true;
}

std::optional<std::u16string> GetClipboardText()
{
    auto& board = Board();
    std::lock_guard<std::mutex> guard(board.lock);
    return board.text;
}

}  // namespace platform
