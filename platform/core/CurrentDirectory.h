#pragma once

#include <string>
#include <string_view>

namespace platform {

// The process's current folder, of any length; empty when it cannot be read (it was removed).
std::u16string GetCurrentDirectory();
// False when the folder does not exist or cannot be entered.
bool SetCurrentDirectory(std::u16string_view path);

}  // namespace platform
