/*
 * A background thread accepts one connection at a time, reads the request up to its blank line,
 * records it, then either sends the reply or keeps reading until the client leaves. Start binds
 * the port and launches the thread; Stop ends the thread, and a later Start takes up the same port
 * with the recorded requests kept. The test's thread and the serving thread share the mode, the
 * running flag and the counter as atomics, and the request list under a mutex.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A web server on the loopback interface for the map's connection tests: answers every request
// with one fixed reply (or holds the connection without answering), writes down the requests, and
// can be stopped and started again on the same port.
class LoopbackHttp {
public:
    enum class Mode { Answer, Silent };

    explicit LoopbackHttp(std::string reply = "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nok")
        : m_reply(std::move(reply))
    {
        Start();
    }
    ~LoopbackHttp() { Stop(); }

    bool Start()
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Zero on the first start, so the system picks a free port; getsockname reads it back
        // below, and a restart asks for that number again.
        address.sin_port = htons(m_port);
        if (bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(m_listener, 16) != 0) {
            close(m_listener);
            m_listener = -1;
            return false;
        }
        socklen_t length = sizeof address;
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Set before the thread starts: Readable gives up at once while the flag is false, and
        // Serve would end.
        m_running = true;
        m_thread = std::thread([this] { Serve(); });
        return true;
    }

    void Stop()
    {
        // The exchange lets the destructor call Stop again after a test already has.
        if (!m_running.exchange(false))
            return;
        // Joined before the close, so that the thread never polls a closed descriptor.
        m_thread.join();
        close(m_listener);
        m_listener = -1;
    }

    void SetMode(Mode mode) { m_mode = mode; }
    uint16_t Port() const { return m_port; }
    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    // Connections accepted so far.
    int Accepted() const { return m_accepted; }
    std::vector<std::string> Requests() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_requests;
    }

private:
    static constexpr int kPollMs = 20;

    // Polls in short turns so that Stop is seen.
    bool Readable(int fd) const
    {
        pollfd entry{fd, POLLIN, 0};
        while (m_running) {
            // A hang-up counts as readable too; recv then returns zero or less, which ends the
            // reading.
            if (poll(&entry, 1, kPollMs) > 0)
                return true;
        }
        return false;
    }

    void Serve()
    {
        while (Readable(m_listener)) {
            const int client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            ++m_accepted;
            Handle(client);
            close(client);
        }
    }

    void Handle(int client)
    {
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos && Readable(client)) {
            const ssize_t n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            request.append(buffer, static_cast<size_t>(n));
        }
        {
            // Recorded before the reply goes out, so a client that has its answer finds its
            // request in the list.
            std::lock_guard<std::mutex> lock(m_lock);
            m_requests.push_back(request);
        }
        if (m_mode == Mode::Silent) {
            while (Readable(client) && recv(client, buffer, sizeof buffer, 0) > 0) {
            }
            return;
        }
        send(client, m_reply.data(), m_reply.size(), MSG_NOSIGNAL);
    }

    const std::string m_reply;
    std::atomic<Mode> m_mode{Mode::Answer};
    std::atomic<bool> m_running{false};
    std::atomic<int> m_accepted{0};
    uint16_t m_port = 0;
    int m_listener = -1;
    std::thread m_thread;
    mutable std::mutex m_lock;
    std::vector<std::string> m_requests;
};
