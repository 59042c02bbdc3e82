#pragma once

namespace platform {

enum class BackendKind { Gtk, Headless, None };

// What a program without a display gets: the headless backend, or none (a program that shows
// windows to a person says so and ends).
enum class WithoutDisplay { Headless, None };

// Installs the program's backend on the calling thread, which becomes the UI thread: GTK when
// a display opens, the headless backend when the arguments hold "--headless", and otherwise
// what `withoutDisplay` says (None: nothing installed). GTK takes its own options out of the
// arguments whenever it is tried: when the environment names a display, and for a program
// without a headless fallback also when it does not (the line may name one with --display).
BackendKind InstallBackend(int* argc, char*** argv, WithoutDisplay withoutDisplay = WithoutDisplay::Headless);

}  // namespace platform
