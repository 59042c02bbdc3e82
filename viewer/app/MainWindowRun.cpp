/*
 * Runs the main window from its creation until its loop ends and gives the exit status. The
 * library's exports have to be bound beforehand, as the dialog is built on ExportTable().
 */
#include "MainWindowRun.h"

#include "RunClock.h"
#include "WZPLAYDlg.h"

#include "platform/controls/NotifyRecords.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowStyles.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kQuitAfterOption[] = "--quit-after-ms";
constexpr char kShotsOption[] = "--shots";
constexpr char kPlayOption[] = "--play";

}  // namespace

StartOptions TakeStartOptions(int& argc, char** argv)
{
    StartOptions options;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], kQuitAfterOption) == 0 && i + 1 < argc)
            options.quitAfterMs = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], kShotsOption) == 0 && i + 1 < argc)
            options.shotsDir = argv[++i];
        else if (std::strcmp(argv[i], kPlayOption) == 0)
            options.play = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return options;
}

int RunMainWindow(ViewerApp& app, const StartOptions& options)
{
    // The window classes are registered before the dialog is created from them.
    CWZPLAYDlg::RegisterWindowClasses();
    CWZPLAYDlg dialog(app, ExportTable());
    if (!dialog.Create())
        return EXIT_FAILURE;
    // From here until the loop ends, the app's message boxes have the main window as their owner.
    app.m_pMainDlg = dialog.Handle();
    platform::ShowWindow(dialog.Handle(), platform::SW_SHOWNORMAL);
    // Behind the start-up card's opening in the queue, so the press finds the card listed.
    if (options.play)
        platform::PostMessage(dialog.Handle(), platform::WM_COMMAND,
                              platform::MakeCommandWParam(CWZPLAYDlg::kPlayButton, 0), 0);
    // A named object, so it lives through the whole modal loop; being declared after the dialog,
    // it is destroyed before it.
    const RunClock clock(dialog.Handle(), options.shotsDir, options.quitAfterMs);
    dialog.RunModalLoop();
    // Cleared while the dialog still exists, so the app does not keep a handle to a destroyed
    // window.
    app.m_pMainDlg = nullptr;
    return EXIT_SUCCESS;
}
