#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace testsupport {

// A FIFO made at a path that the product is to leave alone, for code that runs in the test's
// own process (a window's command, a library call). Should the product open it and wait for a
// reader, the guard becomes that reader once the deadline has passed and takes what is written,
// so that the test fails instead of hanging for ever.
class FifoGuard {
public:
    FifoGuard(const std::string& path, unsigned seconds)
        : m_path(path), m_made(mkfifo(path.c_str(), 0600) == 0), m_deadline(seconds), m_watch([this] { Watch(); })
    {
    }
    ~FifoGuard()
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_done = true;
        }
        m_wake.notify_all();
        m_watch.join();
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    bool Made() const { return m_made; }
    // The guard had to open the FIFO: something waited on it.
    bool SteppedIn() const { return m_steppedIn.load(); }
    // Bytes that something wrote into the FIFO.
    size_t BytesTaken() const { return m_taken.load(); }

private:
    void Watch()
    {
        std::unique_lock<std::mutex> hold(m_lock);
        if (!m_made || m_wake.wait_for(hold, m_deadline, [this] { return m_done; }))
            return;
        hold.unlock();
        m_steppedIn = true;
        const int fd = open(m_path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return;
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        char buffer[4096];
        for (;;) {
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got > 0) {
                m_taken += static_cast<size_t>(got);
                continue;
            }
            hold.lock();
            // Without a writer the read ends at once: wait a little for the product to go on.
            if (m_wake.wait_for(hold, std::chrono::milliseconds(50), [this] { return m_done; }))
                break;
            hold.unlock();
        }
        close(fd);
    }

    std::string m_path;
    bool m_made;
    std::chrono::seconds m_deadline;
    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_done = false;
    std::atomic<bool> m_steppedIn{false};
    std::atomic<size_t> m_taken{0};
    std::thread m_watch;
};

}  // namespace testsupport
