/*
 * Creates and shows the main window, runs its loop and turns the outcome into an exit status.
 */
#include "main/MainWindowRun.h"

#include "main/RunClock.h"
#include "main/WZPLAYDlg.h"

#include "platform/controls/NotifyRecords.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowStyles.h"

#include <cstdlib>

int RunMainWindow(ViewerApp& app, const StartOptions& options)
{
    // The classes must exist before Create can make a window of them.
    CWZPLAYDlg::RegisterWindowClasses();
    CWZPLAYDlg dialog(app, ExportTable());
    if (!dialog.Create())
        return EXIT_FAILURE;
    platform::ShowWindow(dialog.Handle(), platform::SW_SHOWNORMAL);
    // Behind the start-up card's opening in the queue, so the press finds the card listed.
    if (options.play)
        platform::PostMessage(dialog.Handle(), platform::WM_COMMAND,
                              platform::MakeCommandWParam(CWZPLAYDlg::kPlayButton, 0), 0);
    // Built before the loop starts and kept until after it, so its result can still be read for
    // the exit status.
    const RunClock clock(dialog.Handle(), options.shotsDir, options.quitAfterMs);
    dialog.RunModalLoop();
    // The dialog is a local that dies on return, so the application must not keep its address.
    app.m_pMainDlg = nullptr;
    return clock.Failed() ? EXIT_FAILURE : EXIT_SUCCESS;
}
