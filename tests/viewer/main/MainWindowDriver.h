#pragma once

#include "main/WZPLAYDlg.h"

#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>

namespace viewermain {

// Sends the main window what a click on the button or menu item `id` sends it.
inline void Command(CWZPLAYDlg& window, int id)
{
    platform::SendMessage(window.Handle(), platform::WM_COMMAND, platform::MakeCommandWParam(id, platform::BN_CLICKED),
                          0);
}

// Switches to view mode 0, 1 or 2 with the mode's tool button.
inline void ChooseViewMode(CWZPLAYDlg& window, int mode)
{
    Command(window, CWZPLAYDlg::kToolViewSize0 + mode);
}

// Opens or closes the graph with its tool button, unless it already is as asked.
inline void ShowGraph(CWZPLAYDlg& window, bool show)
{
    if (window.GSensor().IsOpen() != show)
        Command(window, CWZPLAYDlg::kToolGSensor);
}

// Sends the main window one tick of timer `id`.
inline void Tick(CWZPLAYDlg& window, uintptr_t id)
{
    platform::SendMessage(window.Handle(), platform::WM_TIMER, id, 0);
}

}  // namespace viewermain
