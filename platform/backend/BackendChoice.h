#pragma once

namespace platform {

enum class BackendKind { Gtk, Headless, None };

// What a program without a display gets: the headless backend, or none (a program that shows
// windows to a person says so and ends).
enum class WithoutDisplay { Headless, None };

// Installs the program's backend on the calling thread, which becomes the UI thread: GTK when
// a display opens, the headless backend when the arguments hold "--headless", and otherwise
// what `withoutDisplay` says (None: nothing installed). GTK takes its own options out of the
// arguments.
BackendKind InstallBackend(int* argc, char*** argv, WithoutDisplay withoutDisplay = WithoutDisplay::Headless);

}  // namespace platform
