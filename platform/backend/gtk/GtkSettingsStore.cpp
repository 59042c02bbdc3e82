#include "platform/backend/gtk/GtkSettingsStore.h"

#include <gio/gio.h>

#include <string>

namespace platform {

namespace {

constexpr char kSettingsStoreVariable[] = "GSETTINGS_BACKEND";
constexpr char kInMemory[] = "memory";
constexpr char kBusAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
constexpr char kRuntimeBusName[] = "bus";

// Whether GLib would find a session bus without starting one: by the address it is given, or
// at the user's runtime folder. Failing both, GLib would try to start a bus of its own for the
// display (dbus-launch), which is not there where no desktop runs, and a bus started that way
// would outlive the program.
bool SessionBusNamed()
{
    const char* address = g_getenv(kBusAddressVariable);
    if (address && *address)
        return true;
    const std::string socket = std::string(g_get_user_runtime_dir()) + "/" + kRuntimeBusName;
    return g_file_test(socket.c_str(), G_FILE_TEST_EXISTS);
}

bool SessionBusReachable()
{
    if (!SessionBusNamed())
        return false;
    GError* error = nullptr;
    // The connection is the one GLib shares: GTK takes it up later instead of connecting again.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_error_free(error);
        return false;
    }
    g_object_unref(bus);
    return true;
}

}  // namespace

void KeepGtkSettingsInMemoryWithoutSessionBus()
{
    if (g_getenv(kSettingsStoreVariable) || SessionBusReachable())
        return;
    g_setenv(kSettingsStoreVariable, kInMemory, TRUE);
}

}  // namespace platform
