#include "platform/backend/BackendChoice.h"

#include "platform/backend/gtk/GtkBackend.h"
#include "platform/backend/headless/HeadlessBackend.h"

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

constexpr Size kHeadlessScreen{1920, 1080};

bool AskedForHeadless(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (argv && argv[i] && std::strcmp(argv[i], "--headless") == 0)
            return true;
    return false;
}

bool DisplayNamed()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

BackendKind InstallBackend(int* argc, char*** argv, WithoutDisplay withoutDisplay)
{
    const bool headless = AskedForHeadless(argc ? *argc : 0, argv ? *argv : nullptr);
    // A program that has no use without a display lets GTK read the line even when the
    // environment names none: GTK's own options are taken as GTK takes them, and a display
    // named with --display is opened.
    const bool displayOnLine =
        !headless && withoutDisplay == WithoutDisplay::None && GtkBackend::TakeOptions(argc, argv);
    if (!headless && (DisplayNamed() || displayOnLine)) {
        if (auto gtk = GtkBackend::Create(argc, argv)) {
            SetBackend(std::move(gtk));
            return BackendKind::Gtk;
        }
    }
    if (!headless && withoutDisplay == WithoutDisplay::None)
        return BackendKind::None;
    InstallHeadlessBackend(kHeadlessScreen);
    return BackendKind::Headless;
}

}  // namespace platform
