#pragma once

#include <csignal>
#include <cstdint>

#include <sys/resource.h>

namespace testsupport {

// A disk that fills up: while it lives, writes beyond the given file size fail (with the
// signal that would end the process ignored); the previous limit comes back at its end.
class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t bytes)
    {
        m_set = getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        m_previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_saved;
        small.rlim_cur = bytes;
        m_set = m_set && setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (m_set)
            setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previous);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Set() const { return m_set; }

private:
    rlimit m_saved{};
    void (*m_previous)(int) = SIG_DFL;
    bool m_set = false;
};

}  // namespace testsupport
