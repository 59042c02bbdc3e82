#pragma once

namespace platform {

enum class BackendKind { Gtk, Headless };

// Installs the program's backend on the calling thread, which becomes the UI thread: GTK when
// a display is there, the headless backend when there is none or the arguments hold
// "--headless". GTK takes its own options out of the arguments.
BackendKind InstallBackend(int* argc, char*** argv);

}  // namespace platform
