#pragma once

#include "platform/gfx/PixelBuffer.h"
#include "platform/gfx/PngFile.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// A map tile server on the loopback interface, for map tests and benchmarks: /{z}/{x}/{y}.png
// answers a 256 x 256 PNG made for that tile (a light colour of its own in a dark frame, so that
// tiles and the lines drawn over them are told apart on a screenshot); the probe path "/"
// answers a small page, as a map service's home page does; anything else is not found. It can
// be stopped and started again on the same port, as a connection that drops and comes back;
// while stopped it keeps the port bound without listening, so that a connection is refused and
// nothing else takes the port (a stopped server is a closed loopback port a test can name).
// Every answer closes its connection. A server made to leave the answers to its test serves
// nothing on its own: the kernel takes a client's connection and the client waits until the
// test accepts it and answers whatever bytes it wants (a server that is no web server, or one
// that never answers).
class TileServer {
public:
    static constexpr int kTileSize = 256;
    static constexpr uint32_t kFrameColour = 0x404040;

    // Who answers the requests: the server with its tiles, or the test.
    enum class Answers { Tiles, ByTest };

    // Starts on a free port.
    explicit TileServer(Answers answers = Answers::Tiles) : m_answers(answers) { Start(); }
    ~TileServer()
    {
        Stop();
        close(m_reserved);
    }
    TileServer(const TileServer&) = delete;
    TileServer& operator=(const TileServer&) = delete;

    // Listens again on the port it had (a free one the first time); false when that failed.
    bool Start()
    {
        if (m_listener >= 0)
            return true;
        close(m_reserved);
        m_reserved = -1;
        if (!Listen())
            return false;
        if (m_answers == Answers::Tiles)
            m_thread = std::thread([this] { Serve(); });
        return true;
    }

    // Closes the port, keeping it bound; a request under way is answered first.
    void Stop()
    {
        if (m_listener < 0)
            return;
        if (m_thread.joinable()) {
            const char stop = 's';
            (void)!write(m_wake[1], &stop, 1);
            m_thread.join();
        }
        close(m_listener);
        close(m_wake[0]);
        close(m_wake[1]);
        m_listener = -1;
        m_reserved = Bind();
    }

    bool Running() const { return m_listener >= 0; }
    int Port() const { return m_port; }
    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // The address template a map takes ({z}, {x}, {y} filled in by the map).
    std::string UrlTemplate() const { return Origin() + "/{z}/{x}/{y}.png"; }
    std::string ProbeUrl() const { return Origin() + "/"; }
    // How many tiles were answered since the server was made.
    int TilesServed() const { return m_tilesServed.load(); }
    // The User-Agent the last tile was asked for with.
    std::string LastUserAgent() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_userAgent;
    }

    // A server that leaves the answers to its test: waits for the next connection and reads its
    // request head; the connection stays open for the caller (-1 when none came in time).
    int AcceptRequest(std::string* request)
    {
        pollfd wait{m_listener, POLLIN, 0};
        if (m_listener < 0 || poll(&wait, 1, kAcceptWaitMs) <= 0)
            return -1;
        const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0)
            *request = ReadHead(connection, kAcceptWaitMs);
        return connection;
    }

    // A server that leaves the answers to its test: answers the next request with the bytes and
    // closes its connection; returns the request head.
    std::string AnswerOne(const std::string& reply)
    {
        std::string request;
        const int connection = AcceptRequest(&request);
        if (connection >= 0) {
            SendAll(connection, reply);
            close(connection);
        }
        return request;
    }

    // The colour a tile is filled with: light and unsaturated, never a line's blue or red.
    static uint32_t TileColour(int z, int x, int y)
    {
        const uint32_t mix = static_cast<uint32_t>(z * 73856093 ^ x * 19349663 ^ y * 83492791);
        const uint32_t r = 200 + mix % 40, g = 205 + (mix >> 8) % 40, b = 195 + (mix >> 16) % 40;
        return r << 16 | g << 8 | b;
    }

    // The PNG bytes of a tile.
    static std::string TilePng(int z, int x, int y)
    {
        platform::PixelBuffer tile(kTileSize, kTileSize);
        const uint32_t fill = TileColour(z, x, y);
        for (int row = 0; row < kTileSize; ++row)
            for (int column = 0; column < kTileSize; ++column) {
                const bool frame = row == 0 || column == 0 || row == kTileSize - 1 || column == kTileSize - 1;
                tile.At(column, row) = frame ? kFrameColour : fill;
            }
        return platform::EncodePng(tile);
    }

private:
    static constexpr int kRequestWaitMs = 2000;
    // Generous: a loaded machine may be slow to connect.
    static constexpr int kAcceptWaitMs = 60000;
    static constexpr size_t kMaxRequest = 16384;

    // A socket bound to the server's port (a free one the first time), -1 when that failed.
    int Bind()
    {
        const int bound = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (bound < 0)
            return -1;
        const int yes = 1;
        setsockopt(bound, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(m_port));
        socklen_t length = sizeof address;
        if (bind(bound, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            getsockname(bound, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            close(bound);
            return -1;
        }
        m_port = ntohs(address.sin_port);
        return bound;
    }

    bool Listen()
    {
        const int listener = Bind();
        if (listener < 0)
            return false;
        if (listen(listener, SOMAXCONN) != 0 || pipe2(m_wake, O_CLOEXEC) != 0) {
            close(listener);
            return false;
        }
        m_listener = listener;
        return true;
    }

    void Serve()
    {
        for (;;) {
            pollfd waits[2] = {{m_listener, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
            if (poll(waits, 2, -1) < 0)
                continue;
            if (waits[1].revents)
                return;
            const int connection = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                Answer(connection);
                close(connection);
            }
        }
    }

    // Reads the request head; empty when the client sent none in time.
    static std::string ReadHead(int connection, int waitMs = kRequestWaitMs)
    {
        std::string head;
        char chunk[2048];
        while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequest) {
            pollfd wait{connection, POLLIN, 0};
            if (poll(&wait, 1, waitMs) <= 0)
                return {};
            const ssize_t got = read(connection, chunk, sizeof chunk);
            if (got <= 0)
                return {};
            head.append(chunk, static_cast<size_t>(got));
        }
        return head;
    }

    void Answer(int connection)
    {
        const std::string head = ReadHead(connection);
        const size_t methodEnd = head.find(' ');
        const size_t pathEnd = methodEnd == std::string::npos ? methodEnd : head.find(' ', methodEnd + 1);
        if (pathEnd == std::string::npos)
            return;
        const std::string method = head.substr(0, methodEnd);
        const std::string path = head.substr(methodEnd + 1, pathEnd - methodEnd - 1);
        int z = 0, x = 0, y = 0, used = 0;
        if (path == "/") {
            Send(connection, method, "200 OK", "text/html", "<html><body>tiles</body></html>");
        } else if (std::sscanf(path.c_str(), "/%d/%d/%d.png%n", &z, &x, &y, &used) == 3 &&
                   static_cast<size_t>(used) == path.size()) {
            Send(connection, method, "200 OK", "image/png", TilePng(z, x, y));
            {
                std::lock_guard<std::mutex> guard(m_lock);
                m_userAgent = HeaderValue(head, "User-Agent");
            }
            ++m_tilesServed;
        } else {
            Send(connection, method, "404 Not Found", "text/plain", "not found");
        }
    }

    // A header's value in a request head ("" when absent); names are matched as written.
    static std::string HeaderValue(const std::string& head, const std::string& name)
    {
        const size_t at = head.find("\r\n" + name + ": ");
        if (at == std::string::npos)
            return {};
        const size_t start = at + name.size() + 4;
        return head.substr(start, head.find("\r\n", start) - start);
    }

    static void Send(int connection, const std::string& method, const char* status, const char* type,
                     const std::string& body)
    {
        std::string reply =
            std::string("HTTP/1.1 ") + status + "\r\nContent-Type: " + type +
            "\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nAccess-Control-Allow-Origin: *\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
        if (method != "HEAD")
            reply += body;
        SendAll(connection, reply);
    }

    static void SendAll(int connection, const std::string& reply)
    {
        size_t sent = 0;
        while (sent < reply.size()) {
            const ssize_t wrote = send(connection, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
            if (wrote <= 0)
                return;
            sent += static_cast<size_t>(wrote);
        }
    }

    Answers m_answers;
    int m_port = 0;
    int m_listener = -1;
    int m_reserved = -1;
    int m_wake[2] = {-1, -1};
    std::thread m_thread;
    std::atomic<int> m_tilesServed{0};
    mutable std::mutex m_lock;
    std::string m_userAgent;
};

}  // namespace testsupport
