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

}  // namespace platform
