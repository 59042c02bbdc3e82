#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "base/WZPlayLib.h"
#include "support/TempDir.h"

namespace {

size_t ThreadCount()
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
        ++count;
    return count;
}

std::string ThisProgram()
{
    return std::filesystem::read_symlink("/proc/self/exe").string();
}

// Runs LibraryAttachChild.LoadAndUnload in a fresh process, with its log directory under state.
int RunChild(const std::string& mode, const std::string& state)
{
    const std::string command = "ONDRA_ATTACH_CHILD=" + mode + " XDG_STATE_HOME=" + state + " " + ThisProgram() +
                                " --gtest_filter=LibraryAttachChild.LoadAndUnload >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The process the test below starts: it loads the library and unloads it again, after making
// and ending one controller in mode "controller". It starts no thread at load.
TEST(LibraryAttachChild, LoadAndUnload)
{
    const char* mode = std::getenv("ONDRA_ATTACH_CHILD");
    if (!mode)
        GTEST_SKIP() << "started by LibraryAttach.LoadingAloneLeavesNoLogFileAndNoThread";
    const size_t threads = ThreadCount();
    void* handle = dlopen(WZPLAYLIB_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    EXPECT_EQ(ThreadCount(), threads);
    if (std::string(mode) == "controller") {
        auto create = reinterpret_cast<decltype(&WZ_GetObject_IF)>(dlsym(handle, "WZ_GetObject_IF"));
        auto destroy = reinterpret_cast<decltype(&WZ_DelObject_IF)>(dlsym(handle, "WZ_DelObject_IF"));
        ASSERT_TRUE(create && destroy);
        destroy(create());
    }
    EXPECT_EQ(dlclose(handle), 0);
}

TEST(LibraryAttach, LoadingAloneLeavesNoLogFileAndNoThread)
{
    const struct {
        const char* mode;
        bool logFile;
    } cases[] = {{"attach", false}, {"controller", true}};
    for (const auto& c : cases) {
        testsupport::TempDir state;
        EXPECT_EQ(RunChild(c.mode, state.Path()), 0) << c.mode;
        EXPECT_EQ(std::filesystem::exists(state.Path() + "/OndraViewer/debug.txt"), c.logFile) << c.mode;
    }
}
