/*
 * Runs CInetConnectionAsync against a test server and checks that its flag follows the server as
 * it answers, stops, returns or stays silent. The monitor probes in the background, so the tests
 * wait for a change with Eventually instead of reading the flag once. The last test covers the
 * choice of the address to probe, made by ReadMapProbeUrl and TileServerHome.
 */
#include "map/CInetConnectionAsync.h"
#include "map/MapProbeSetting.h"

#include "support/TempDir.h"
#include "support/TileServer.h"

#include "platform/core/IniFile.h"
#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Polls a condition in short turns, up to a generous limit (the monitor probes once a second).
template <typename Condition>
bool Eventually(Condition condition)
{
    // 6000 turns of 10 ms make a limit of about 60 seconds. The condition is tried before the
    // first sleep, so one that already holds costs no waiting.
    for (int turn = 0; turn < 6000; ++turn) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace

TEST(ConnectivityTest, FlagFollowsTheServerGoingAndComingBack)
{
    testsupport::TileServer server;
    CInetConnectionAsync monitor(server.ProbeUrl());
    ASSERT_TRUE(monitor.Started());
    // The flag has to be seen set first. Otherwise the wait for it to drop would pass at once on a
    // flag that had never been set.
    ASSERT_TRUE(Eventually([&] { return monitor.Connected(); }));
    server.Stop();
    ASSERT_TRUE(Eventually([&] { return !monitor.Connected(); }));
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(Eventually([&] { return monitor.Connected(); }));
}

// The first probe goes out when the monitor starts, not a period later: with a period of an
// hour the flag is set all the same.
TEST(ConnectivityTest, TheFirstProbeGoesOutAtOnce)
{
    testsupport::TileServer server;
    // The period is in milliseconds and far longer than the 60 seconds Eventually waits, so only
    // the first probe can set the flag.
    constexpr uint32_t kHour = 3600 * 1000;
    CInetConnectionAsync monitor(server.ProbeUrl(), kHour);
    ASSERT_TRUE(monitor.Started());
    EXPECT_TRUE(Eventually([&] { return monitor.Connected(); }));
}

TEST(ConnectivityTest, AServerThatNeverAnswersIsNotReachableAndDoesNotHoldTheClose)
{
    testsupport::TileServer listener(testsupport::TileServer::Answers::ByTest);
    std::string asked;
    // Declared outside the block so that the connection is still open when the monitor is
    // destroyed. If it were closed earlier, the probe would end by itself and the test would not
    // show that the destructor ends it.
    int connection = -1;
    {
        CInetConnectionAsync monitor(listener.ProbeUrl());
        connection = listener.AcceptRequest(&asked);
        ASSERT_GE(connection, 0);
        EXPECT_FALSE(monitor.Connected());
        // Closing here ends the probe that waits for its answer.
    }
    EXPECT_NE(asked.find("Accept: */*"), std::string::npos);
    close(connection);
}

TEST(ConnectivityTest, ProbeAddressComesFromTheSettingsOrTheTileServer)
{
    testsupport::TempDir dir;
    const std::u16string path = platform::ToUtf16(dir.Path() + "/Default_Folder.ini");
    EXPECT_EQ(ReadMapProbeUrl(path), "https://tile.openstreetmap.org/");
    ASSERT_TRUE(
        platform::WritePrivateProfileString(u"Map", u"TileUrl", u"http://127.0.0.1:8123/{z}/{x}/{y}.png", path));
    EXPECT_EQ(ReadMapProbeUrl(path), "http://127.0.0.1:8123/");
    ASSERT_TRUE(platform::WritePrivateProfileString(u"Map", u"ProbeUrl", u"http://localhost:9/probe", path));
    EXPECT_EQ(ReadMapProbeUrl(path), "http://localhost:9/probe");

    // A home is the scheme and host, with the port if there is one, and a closing slash. The path
    // or query is cut off and {s} becomes a. Without a scheme or a host the result is empty.
    const std::pair<const char*, const char*> homes[] = {
        {"https://{s}.tile.example.org/{z}/{x}/{y}.png", "https://a.tile.example.org/"},
        {"https://tiles.example.org?k={z}", "https://tiles.example.org/"},
        {"http://[::1]:8080/{z}", "http://[::1]:8080/"},
        {"https://tiles.example.org", "https://tiles.example.org/"},
        {"/{z}/{x}/{y}.png", ""},
        {"://x/", ""},
        {"https:///x", ""},
        {"", ""},
    };
    for (const auto& [tiles, home] : homes)
        EXPECT_EQ(TileServerHome(tiles), home) << tiles;
}
