#include "support/ChildProcess.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Far more than a start and a quit take, even under the sanitizers: the limit only turns a
// hang into a failure.
constexpr auto kRunLimit = std::chrono::seconds(120);

// A copy of the viewer in a folder of its own, so that its settings file (beside the program)
// is the test's. The copy is made once for all the tests here.
class StartFilesProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = new testsupport::TempDir;
        std::filesystem::copy_file(std::string(ONDRA_BIN_DIR) + "/OndraViewer", Program());
    }
    static void TearDownTestSuite()
    {
        delete s_folder;
        s_folder = nullptr;
    }
    void TearDown() override { std::filesystem::remove(SettingsFile()); }

    static std::string Program() { return s_folder->File("OndraViewer"); }
    static std::string SettingsFile() { return s_folder->File("Default_Folder.ini"); }

    // Runs the viewer headless for a moment; its exit status (-1: it had to be stopped).
    int Run(const std::vector<std::string>& arguments, const std::vector<std::string>& variables = {})
    {
        std::vector<std::string> all{"--headless", "--quit-after-ms", "500"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        // Silence asked for: the lines under the viewer's name are then only what it says of its files.
        std::vector<std::string> environment{"LC_ALL=en_US.UTF-8", "ONDRA_AUDIO=null",
                                             "XDG_CONFIG_HOME=" + m_home.Path(), "XDG_STATE_HOME=" + m_home.Path()};
        environment.insert(environment.end(), variables.begin(), variables.end());
        m_viewer = std::make_unique<gtktest::ChildProcess>(Program(), all, environment);
        return m_viewer->WaitForExit(kRunLimit);
    }
    std::string Output() const { return m_viewer->Output(); }

    static testsupport::TempDir* s_folder;
    testsupport::TempDir m_home;
    std::unique_ptr<gtktest::ChildProcess> m_viewer;
};

testsupport::TempDir* StartFilesProgramTest::s_folder = nullptr;

TEST_F(StartFilesProgramTest, ASettingsFileThatIsNoFileIsToldAboutAndTheViewerRunsAndEnds)
{
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a FIFO", [] { ASSERT_EQ(mkfifo(SettingsFile().c_str(), 0644), 0); }},
        {"a link to /dev/zero", [] { ASSERT_EQ(symlink("/dev/zero", SettingsFile().c_str()), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(SettingsFile());
        c.make();
        struct stat before {};
        ASSERT_EQ(lstat(SettingsFile().c_str(), &before), 0);
        EXPECT_EQ(Run({}), 0) << Output();
        EXPECT_NE(Output().find("OndraViewer: The settings file " + SettingsFile() + " is not a regular file."),
                  std::string::npos)
            << Output();
        struct stat after {};
        ASSERT_EQ(lstat(SettingsFile().c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "left as it was";
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

TEST_F(StartFilesProgramTest, AFifoWhereTheLogGoesDoesNotHoldTheStartUp)
{
    const std::string folder = m_home.File("OndraViewer");
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    ASSERT_EQ(mkfifo((folder + "/debug.txt").c_str(), 0644), 0);
    EXPECT_EQ(Run({}), 0) << Output();
}

// Named on the command line, a FIFO is refused before anything starts; named in the environment,
// the viewer starts without it and says so.
TEST_F(StartFilesProgramTest, AFifoAsTheCardImageIsToldAboutWithoutWaitingOnIt)
{
    const std::string fifo = m_home.File("card.img");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(Run({"--card-image", fifo}), 2) << Output();
    EXPECT_NE(Output().find("cannot use card image " + fifo + ": it is neither a file nor a block device"),
              std::string::npos)
        << Output();
    EXPECT_EQ(Run({}, {"ONDRA_CARD_IMAGES=" + fifo}), 0) << Output();
    EXPECT_NE(Output().find("OndraViewer: " + fifo + " cannot be opened as a card"), std::string::npos) << Output();
}

// Card images named in the environment that the viewer cannot use: it starts without them and
// names each with the reason, as `ondra-card info` does; a card with a password only waits for
// the Open command.
TEST_F(StartFilesProgramTest, ACardImageItCannotUseIsNamedWithTheReason)
{
    // Cards made by the card tool, two of them cut short afterwards.
    const auto make = [](const std::string& image) {
        const testsupport::ToolRun made = testsupport::RunTool("ondra-card", "make " + image + " 4G");
        EXPECT_EQ(made.status, 0) << made.output;
    };
    const std::string cut = m_home.File("cut.img");
    const std::string small = m_home.File("small.img");
    for (const auto& [image, size] : {std::pair{cut, 3ull << 30}, std::pair{small, 1ull << 30}}) {
        make(image);
        std::filesystem::resize_file(image, size);
    }
    const std::string blank = m_home.File("blank.img");
    ASSERT_TRUE(testsupport::MakeSparseFile(blank, 4ull << 30));
    const std::string empty = m_home.File("empty.img");
    ASSERT_TRUE(testsupport::MakeSparseFile(empty, 0));
    const std::string unformatted = m_home.File("unformatted.img");
    make(unformatted);
    ASSERT_EQ(testsupport::RunTool("ondra-card", "unformat " + unformatted).status, 0);
    const std::string loop = m_home.File("loop.img");
    ASSERT_EQ(symlink((loop + ".b").c_str(), loop.c_str()), 0);
    ASSERT_EQ(symlink(loop.c_str(), (loop + ".b").c_str()), 0);
    const std::string locked = m_home.File("locked.img");
    make(locked);
    ASSERT_EQ(testsupport::RunTool("ondra-card", "passwd " + locked + " \"\" abc").status, 0);

    const struct {
        std::string image;
        std::string reason;
    } cases[] = {
        {cut, "The card in drive E: could not be read: a boot sector is damaged."},
        {small, "The card capacity can't be less than 2G !!"},
        {blank, "The card in drive E: could not be read: its partition table is damaged."},
        {empty, "Please make sure your disk is E:\\ ."},
        {unformatted, "Disk not formatted !!"},
        {loop, "Too many levels of symbolic links"},
        {m_home.File("gone.img"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        EXPECT_EQ(Run({}, {"ONDRA_CARD_IMAGES=" + c.image}), 0) << Output();
        // The box's two lines echoed as one, so that the reason too is led by the viewer's name.
        EXPECT_NE(Output().find("OndraViewer: " + c.image + " cannot be opened as a card: " + c.reason + "\n"),
                  std::string::npos)
            << Output();
    }
    EXPECT_EQ(Run({}, {"ONDRA_CARD_IMAGES=" + locked}), 0) << Output();
    EXPECT_EQ(Output().find("OndraViewer:"), std::string::npos) << Output();
}

}  // namespace
