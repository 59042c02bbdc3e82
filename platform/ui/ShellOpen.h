#pragma once

#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <string_view>

namespace platform {

// ShellExecute's answers: above 32 means started.
enum ShellExecuteResult : intptr_t {
    SE_ERR_FNF = 2,
    SE_ERR_NOASSOC = 31,
    kShellExecuteStarted = 42,
};

// Opens a URL or file with the desktop's handler ("xdg-open", found on PATH and started
// without a shell, the target as its one argument; not waited for). Only the verb "open"
// (any case; empty means open) is known. A target starting with '-' is passed as "./-..." so
// that it cannot be read as an option. Returns kShellExecuteStarted, SE_ERR_FNF when the
// handler cannot be started, SE_ERR_NOASSOC for another verb or an empty target.
intptr_t ShellExecute(HWND owner, std::u16string_view verb, std::u16string_view target);

}  // namespace platform
