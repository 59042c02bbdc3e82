#pragma once

#include "platform/ui/UiTypes.h"

#include <vector>

namespace platform {

// While it lives, none of the calling thread's top-level windows made before it takes input
// (they are disabled): for what is modal for the whole thread (a message box, a chooser, a wait
// for a job), so that no click or key acts behind it. At its end the windows it disabled take
// input again and the focus goes back where it was.
class ThreadModalScope {
public:
    ThreadModalScope();
    ~ThreadModalScope();
    ThreadModalScope(const ThreadModalScope&) = delete;
    ThreadModalScope& operator=(const ThreadModalScope&) = delete;

private:
    HWND m_focus;
    std::vector<HWND> m_disabled;
};

}  // namespace platform
