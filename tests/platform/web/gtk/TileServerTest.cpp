/*
 * Drives a TileServer over real loopback sockets with a small HTTP client, so replies are judged
 * as they come off the wire. The first test fetches one tile, decodes it through a temporary PNG
 * file and compares its pixels with the server's own colours, then tries the root and paths that
 * are not tiles. The second stops the server, checks that its port refuses connections yet stays
 * taken, and starts it again there.
 */
#include "support/TileServer.h"

#include "platform/gfx/PngFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace {

using testsupport::TileServer;

// One plain HTTP GET on the loopback interface: the status line and the body, or nothing when
// no connection could be made.
struct Reply {
    std::string status;
    std::string body;
};

std::optional<Reply> Get(int port, const std::string& path)
{
    const int connection = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(connection);
        return std::nullopt;
    }
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: TileTest/1\r\n\r\n";
    (void)!write(connection, request.data(), request.size());
    std::string whole;
    char chunk[4096];
    // Reads until the server closes the connection or an error comes; the reply's length is not
    // looked at.
    for (ssize_t got; (got = read(connection, chunk, sizeof chunk)) > 0;)
        whole.append(chunk, static_cast<size_t>(got));
    close(connection);
    // A reply with no blank line after its head gives an empty status, which differs from the
    // nullopt of a refused connection.
    const size_t headEnd = whole.find("\r\n\r\n");
    if (headEnd == std::string::npos)
        return Reply{};
    return Reply{whole.substr(0, whole.find("\r\n")), whole.substr(headEnd + 4)};
}

TEST(TileServer, ServesMadeTilesAndTheProbeAndNothingElse)
{
    TileServer server;
    ASSERT_TRUE(server.Running());
    EXPECT_EQ(server.UrlTemplate(), "http://127.0.0.1:" + std::to_string(server.Port()) + "/{z}/{x}/{y}.png");

    const auto tile = Get(server.Port(), "/3/4/2.png");
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->status, "HTTP/1.1 200 OK");
    testsupport::TempDir dir;
    const std::string path = dir.File("tile.png");
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read back.
    std::ofstream(path, std::ios::binary) << tile->body;
    platform::PixelBuffer pixels;
    ASSERT_TRUE(platform::ReadPngFile(path, &pixels));
    EXPECT_EQ(pixels.width, TileServer::kTileSize);
    EXPECT_EQ(pixels.height, TileServer::kTileSize);
    EXPECT_EQ(pixels.At(128, 128), TileServer::TileColour(3, 4, 2));
    // Column 0 lies on the tile's edge, where the frame is drawn instead of the fill.
    EXPECT_EQ(pixels.At(0, 128), TileServer::kFrameColour);
    EXPECT_NE(TileServer::TileColour(3, 4, 2), TileServer::TileColour(3, 5, 2));
    EXPECT_EQ(server.TilesServed(), 1);
    EXPECT_EQ(server.LastUserAgent(), "TileTest/1");

    struct Case {
        const char* path;
        const char* status;
    };
    for (const Case& c : {Case{"/", "HTTP/1.1 200 OK"}, Case{"/3/4/2.png.bak", "HTTP/1.1 404 Not Found"},
                          Case{"/3/4.png", "HTTP/1.1 404 Not Found"}, Case{"/favicon.ico", "HTTP/1.1 404 Not Found"}}) {
        const auto reply = Get(server.Port(), c.path);
        ASSERT_TRUE(reply) << c.path;
        EXPECT_EQ(reply->status, c.status) << c.path;
    }
    // Still the one tile from above: neither the root page nor the 404 replies count.
    EXPECT_EQ(server.TilesServed(), 1);
}

TEST(TileServer, StopsAndStartsAgainOnTheSamePort)
{
    TileServer server;
    const int port = server.Port();
    // An answer before the stop shows that the refusal below comes from stopping.
    ASSERT_TRUE(Get(port, "/"));
    server.Stop();
    EXPECT_FALSE(server.Running());
    EXPECT_FALSE(Get(port, "/"));
    // The stopped server keeps its port: a test names it as a closed address nothing else takes.
    const int other = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    EXPECT_NE(bind(other, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(other);
    ASSERT_TRUE(server.Start());
    EXPECT_EQ(server.Port(), port);
    const auto reply = Get(port, "/1/0/0.png");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, "HTTP/1.1 200 OK");
}

}  // namespace
