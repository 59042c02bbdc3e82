#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "support/TempDir.h"
#include "support/ToolRun.h"

extern char** environ;

namespace {

// A viewer started as a person starts it, headless, its standard error kept in a file. It is
// asked for silence, so that the only lines under its name are its messages, not the one that
// says a machine without a sound output plays without sound.
class ViewerProcess {
public:
    ViewerProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& errorFile)
    {
        std::vector<std::string> all{program, "--headless"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& argument : all)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        std::string silence = "ONDRA_AUDIO=null";
        std::vector<char*> environment;
        for (char** variable = environ; *variable; ++variable)
            environment.push_back(*variable);
        environment.push_back(silence.data());
        environment.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        m_started = posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv.data(), environment.data()) == 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    bool Started() const { return m_started; }
    pid_t Pid() const { return m_pid; }
    // The exit status; -1 when it did not end normally.
    int Wait()
    {
        int status = 0;
        waitpid(m_pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
    bool m_started = false;
};

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The process's mappings once the library is among them; the last read after ten seconds (a
// safety net against a hang, not a timing check).
std::string MapsOnceTheLibraryIsMapped(pid_t pid)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string maps;
    while (std::chrono::steady_clock::now() < deadline) {
        maps = ReadAll("/proc/" + std::to_string(pid) + "/maps");
        if (maps.find("/memfd:WZPlayLib") != std::string::npos)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return maps;
}

TEST(ViewerProgram, StartsWithTheLibraryItCarriesAndEndsCleanly)
{
    testsupport::TempDir dir;
    ViewerProcess viewer(std::string(ONDRA_BIN_DIR) + "/OndraViewer", {"--quit-after-ms", "3000"}, dir.File("stderr"));
    ASSERT_TRUE(viewer.Started());
    const std::string maps = MapsOnceTheLibraryIsMapped(viewer.Pid());
    EXPECT_NE(maps.find("/memfd:WZPlayLib"), std::string::npos) << maps;
    EXPECT_EQ(maps.find("libWZPlayLib.so"), std::string::npos) << maps;
    // WebKit comes with the first web view, which a start without a map never makes.
    EXPECT_EQ(maps.find("libwebkit2gtk"), std::string::npos) << maps;
    EXPECT_EQ(viewer.Wait(), 0);
    EXPECT_EQ(ReadAll(dir.File("stderr")).find("OndraViewer: "), std::string::npos) << "no message box";
}

TEST(ViewerProgram, ALibraryLackingAnExportGivesOneMessageAndAFailedExit)
{
    testsupport::TempDir dir;
    ViewerProcess viewer(std::string(ONDRA_BIN_DIR) + "/OndraViewerWithoutStop", {"--quit-after-ms", "0"},
                         dir.File("stderr"));
    ASSERT_TRUE(viewer.Started());
    EXPECT_NE(viewer.Wait(), 0);
    const std::string messages = ReadAll(dir.File("stderr"));
    EXPECT_EQ(testsupport::Occurrences(messages, "OndraViewer: "), 1u) << messages;
    EXPECT_NE(messages.find("WZ_Stop_IF"), std::string::npos) << messages;
}

// The viewer run from a shell with the environment changed as env(1) takes it; standard output
// and standard error together. A minute's limit keeps a viewer that would not end from holding
// the test (a safety net, not a timing check).
testsupport::ToolRun RunViewer(const std::string& environment, const std::string& arguments)
{
    return testsupport::RunCommandLine("env " + environment + " timeout 60 " + std::string(ONDRA_BIN_DIR) +
                                       "/OndraViewer " + arguments + " </dev/null 2>&1");
}

// Under a file-size limit the library does not fit into its memory file: the viewer says so in
// one line under its own name and ends as one that could not start.
TEST(ViewerProgram, ALibraryThatCannotBeWrittenIntoMemoryIsToldUnderTheViewersName)
{
    testsupport::TempDir dir;
    const testsupport::ToolRun run = testsupport::RunCommandLine(
        "ulimit -f 64; XDG_STATE_HOME=" + dir.Path() + " XDG_CONFIG_HOME=" + dir.Path() + " exec timeout 60 " +
        std::string(ONDRA_BIN_DIR) + "/OndraViewer --headless --quit-after-ms 0 </dev/null 2>&1");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("OndraViewer: cannot write the library into memory: File too large\n"), std::string::npos)
        << run.output;
    EXPECT_EQ(testsupport::Occurrences(run.output, "OndraViewer: "), 1u) << run.output;
    EXPECT_EQ(run.output.find("Pavoviewer"), std::string::npos) << run.output;
}

TEST(ViewerProgram, ChecksItsCommandLineBeforeAnythingStarts)
{
    testsupport::TempDir dir;
    const std::string noDisplay =
        "-u DISPLAY -u WAYLAND_DISPLAY XDG_STATE_HOME=" + dir.Path() + " XDG_CONFIG_HOME=" + dir.Path();
    // A later good value ends the run should a bad one be taken after all.
    const std::string ends = " --quit-after-ms 0";
    const struct {
        std::string arguments;
        int status;
        std::string says;
    } cases[] = {
        {"--help", 0, "--quit-after-ms N"},
        {"-h", 0, "--card-image FILE"},
        {"--headless --bogus" + ends, 2, "unknown option \"--bogus\""},
        {"--headless card.img" + ends, 2, "unexpected argument \"card.img\""},
        {"--headless --quit-after-ms -5" + ends, 2, "not \"-5\""},
        {"--headless --quit-after-ms abc" + ends, 2, "not \"abc\""},
        {"--headless --quit-after-ms" + ends, 2, "--quit-after-ms needs a value"},
        {"--headless --shots=" + ends, 2, "--shots needs a value"},
        {"--headless --card-image /nonexistent" + ends, 2,
         "cannot open card image /nonexistent: No such file or directory"},
        {"--headless --card-image " + dir.Path() + ends, 2, "Is a directory"},
        {"--headless --shots /proc/nope" + ends, 2, "the folder /proc/nope does not exist; make it first"},
        {"--quit-after-ms 0", 1, "no display"},
        // GTK takes its own options off the line: a display it cannot open is none, not an
        // unknown option.
        {"--display :65001 --name ondra --class=Ondra --quit-after-ms 0", 1,
         "neither --display, DISPLAY nor WAYLAND_DISPLAY names one that opens"},
        {"--headless --display :65001" + ends, 2, "unknown option \"--display\""},
    };
    for (const auto& c : cases) {
        const testsupport::ToolRun run = RunViewer(noDisplay, c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << ": " << run.output;
        if (c.status == 2) {
            EXPECT_NE(run.output.find("usage: OndraViewer"), std::string::npos) << c.arguments << ": " << run.output;
        }
        // The refusal is the one line; no window and no message box follow it.
        EXPECT_EQ(testsupport::Occurrences(run.output, "OndraViewer: "), c.status == 0 ? 0u : 1u)
            << c.arguments << ": " << run.output;
    }
}

}  // namespace
