#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <cstdint>
#include <string>

// A socket listening on the loopback interface that nothing serves on its own: the kernel takes a
// client's connection and the client then waits, until the test accepts the connection itself to
// answer it with whatever bytes it wants (a server that is no web server, or one that never
// answers). The map tile server of tests/support stands in for a real web server.
class LoopbackListener {
public:
    LoopbackListener()
    {
        m_socket = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(m_socket, 4) == 0 &&
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~LoopbackListener() { close(m_socket); }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

    // Waits for the next connection and reads its request head; the connection stays open for the
    // caller (-1 when none came within the limit).
    int AcceptRequest(std::string* request)
    {
        pollfd wait{m_socket, POLLIN, 0};
        if (poll(&wait, 1, kWaitMs) <= 0)
            return -1;
        const int connection = accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        char chunk[1024];
        while (connection >= 0 && request->find("\r\n\r\n") == std::string::npos) {
            pollfd data{connection, POLLIN, 0};
            const ssize_t got = poll(&data, 1, kWaitMs) > 0 ? recv(connection, chunk, sizeof chunk, 0) : -1;
            if (got <= 0)
                break;
            request->append(chunk, static_cast<size_t>(got));
        }
        return connection;
    }

    // Answers the next request with the bytes and closes its connection; returns the request.
    std::string AnswerOne(const std::string& reply)
    {
        std::string request;
        const int connection = AcceptRequest(&request);
        if (connection >= 0) {
            send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(connection);
        }
        return request;
    }

private:
    // Generous: a loaded machine may be slow to connect.
    static constexpr int kWaitMs = 60000;

    int m_socket = -1;
    uint16_t m_port = 0;
};
