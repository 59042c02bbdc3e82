#pragma once

#include "app/StartOptions.h"
#include "app/ViewerApp.h"

// The main window's run, called once the library is bound: creates the main window, shows it
// and runs it until it ends; the exit status.
int RunMainWindow(ViewerApp& app, const StartOptions& options);
