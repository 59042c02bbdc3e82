/*
 * Checks what platform::KeepGtkSettingsInMemoryWithoutSessionBus leaves in GSETTINGS_BACKEND, with
 * and without a session bus that answers. The fixture copies three environment variables when it
 * is constructed, StoreChosen overwrites them for a case and returns the resulting store, and
 * TearDown puts the copies back. The environment belongs to the whole process, so a variable left
 * changed would reach the tests that run afterwards.
 */
#include "platform/backend/gtk/GtkSettingsStore.h"

#include "support/TempDir.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr char kStore[] = "GSETTINGS_BACKEND";
constexpr char kBusAddress[] = "DBUS_SESSION_BUS_ADDRESS";
constexpr char kRuntimeDir[] = "XDG_RUNTIME_DIR";

std::optional<std::string> Variable(const char* name)
{
    const char* value = g_getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// An absent value unsets the variable instead of leaving it empty, so unset and empty stay
// different. StoreChosen uses this to set up a case as well.
void Restore(const char* name, const std::optional<std::string>& value)
{
    if (value)
        g_setenv(name, value->c_str(), TRUE);
    else
        g_unsetenv(name);
}

// Where the settings of GTK go, decided as the GTK backend decides before GTK starts, with the
// process's environment given back afterwards.
class GtkSettingsStoreTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Restore(kStore, m_store);
        Restore(kBusAddress, m_address);
        Restore(kRuntimeDir, m_runtime);
    }

    // The store chosen in an environment with the given message bus address (none: unset) and
    // an empty runtime folder, where no bus lies.
    std::optional<std::string> StoreChosen(const std::optional<std::string>& store,
                                           const std::optional<std::string>& busAddress)
    {
        Restore(kStore, store);
        Restore(kBusAddress, busAddress);
        // GIO also looks for a bus in the runtime folder; with the real one, the desktop running
        // the tests could supply a bus to the case that names none.
        g_setenv(kRuntimeDir, m_emptyRuntime.Path().c_str(), TRUE);
        platform::KeepGtkSettingsInMemoryWithoutSessionBus();
        return Variable(kStore);
    }

    testsupport::TempDir m_emptyRuntime;

private:
    std::optional<std::string> m_store = Variable(kStore);
    std::optional<std::string> m_address = Variable(kBusAddress);
    std::optional<std::string> m_runtime = Variable(kRuntimeDir);
};

TEST_F(GtkSettingsStoreTest, WithoutAReachableBusTheSettingsStayInMemoryUnlessTheUserChose)
{
    // A well-formed address whose socket was never created, so a connection to it fails.
    const std::string nowhere = "unix:path=" + m_emptyRuntime.File("no-bus");
    struct Case {
        const char* what;
        std::optional<std::string> store;
        std::optional<std::string> busAddress;
        std::optional<std::string> chosen;
    };
    const Case cases[] = {
        {"no bus named, none in the runtime folder", std::nullopt, std::nullopt, "memory"},
        {"a bus named where none listens", std::nullopt, nowhere, "memory"},
        {"the user's own choice", "keyfile", nowhere, "keyfile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(StoreChosen(c.store, c.busAddress), c.chosen);
    }
}

TEST_F(GtkSettingsStoreTest, WithASessionBusGtkKeepsTheDesktopsStore)
{
    gchar* daemon = g_find_program_in_path("dbus-daemon");
    if (!daemon)
        GTEST_SKIP() << "dbus-daemon is not installed";
    g_free(daemon);
    GTestDBus* bus = g_test_dbus_new(G_TEST_DBUS_NONE);
    g_test_dbus_up(bus);
    // Read and used while the bus is up: the string belongs to the bus object, and after
    // g_test_dbus_down nothing would answer there.
    const std::string address = g_test_dbus_get_bus_address(bus);
    EXPECT_EQ(StoreChosen(std::nullopt, address), std::nullopt);
    g_test_dbus_down(bus);
    g_object_unref(bus);
}

}  // namespace
