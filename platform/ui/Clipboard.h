#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The clipboard's text. The GTK backend shares it with the desktop; otherwise it lives in the
// process.
bool SetClipboardText(std::u16string_view text);
// None when the clipboard holds no text.
std::optional<std::u16string> GetClipboardText();

// The board that lives in the process, for backends that share no clipboard with the desktop.
bool SetProcessClipboardText(std::u16string_view text);
std::optional<std::u16string> GetProcessClipboardText();

}  // namespace platform
