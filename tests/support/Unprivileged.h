#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// The user and group "nobody": permissions bind it, and it owns none of the test's files.
constexpr uid_t kUnprivilegedId = 65534;

// Runs `body` as a user whom file permissions bind. When the tests already run as such a user,
// the body runs here; as the superuser (CI runs as root), it runs in a child process that has
// given up the superuser's rights for good. The child prints its own failures, and its exit
// status carries them back; the files the body opens must be reachable by that user (see
// OpenToEveryone).
inline void RunUnprivileged(const std::function<void()>& body)
{
    if (geteuid() != 0) {
        body();
        return;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1) << std::strerror(errno);
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedId) != 0 || setuid(kUnprivilegedId) != 0) {
            std::fprintf(stderr, "cannot give up the superuser's rights: %s\n", std::strerror(errno));
            std::fflush(nullptr);
            _exit(2);
        }
        body();
        std::fflush(nullptr);
        _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "the unprivileged part ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << "the unprivileged part failed (see above)";
}

// Lets every user reach what lies in a test's folder (the folder itself is made private).
inline void OpenToEveryone(const std::string& folder)
{
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0) << std::strerror(errno);
}

}  // namespace testsupport
