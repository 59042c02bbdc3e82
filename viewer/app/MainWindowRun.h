#pragma once

#include "ViewerApp.h"

#include <cstdint>

// What the command line asks of a run besides the platform's own options.
struct StartOptions {
    // "--quit-after-ms N": no window; the program stays N milliseconds after start-up, then ends.
    int32_t quitAfterMs = -1;
};
// Takes the viewer's options out of the arguments.
StartOptions TakeStartOptions(int& argc, char** argv);

// The main window's run, called once the library is bound; the exit status. Until the main
// window exists this reads the UI language, shows the source dialog and, for a card that wants
// a password, the password prompt.
int RunMainWindow(ViewerApp& app, const StartOptions& options);
