/*
 * Runs ondra-play as a command and judges it by its exit status and the text it prints, and in
 * places by the PNG pictures it writes. The fixture first has ondra-rec make two short recordings
 * in a temporary folder; the tests play that folder, or build their own recordings and card images
 * beside it. Status 0 stands for a run that played, 1 for a source or picture that failed, 2 for a
 * command line that was refused. The checks match exact message text, so rewording a message in
 * the tools means changing it here too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/gfx/PngFile.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

namespace {

using testsupport::RunTool;
using testsupport::ToolRun;

// A file that cannot be opened gives an empty string, just as an empty file does, so a caller that
// needs the file to exist has to check for that itself.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The {} becomes a default-made iterator, which marks the end of the stream.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts every entry whatever its name, so a leftover temporary file shows up in the number. A
// folder that does not exist throws.
std::ptrdiff_t PictureCount(const std::string& folder)
{
    return std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator());
}

size_t Find(const std::string& text, const std::string& part, size_t from = 0)
{
    return text.find(part, from);
}

// GoogleTest makes a new fixture object for each test, so each one starts with its own temporary
// folder and freshly made recordings.
class PlayTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = dir.File("trip");
        std::filesystem::create_directory(folder);
        // Made out of order: the player takes them by recording time.
        MakeRecording(folder + "/b.avi", "2026-05-01 10:00:02");
        // It lasts 2 seconds from 10:00:00, so it ends at 10:00:02, just where b.avi starts.
        MakeRecording(folder + "/a.avi", "2026-05-01 10:00:00");
    }

    // ASSERT_EQ returns only from this function, which must therefore be void. SetUp carries on
    // after a failure here, but GoogleTest then skips the test body.
    static void MakeRecording(const std::string& path, const std::string& start)
    {
        // The start time holds a space and needs its quotes; the path goes in bare and must hold
        // none.
        const ToolRun run =
            RunTool("ondra-rec", "make " + path + " --seconds 2 --fps 15 --size 160x120 --start \"" + start + "\"");
        ASSERT_EQ(run.status, 0) << run.output;
    }

    testsupport::TempDir dir;
    // Tests put pictures and other files beside this folder, not in it, so the player's source
    // holds just the two recordings.
    std::string folder;
};

TEST_F(PlayTool, PlaysAFolderToItsEndWithTheNotificationsInOrderAndPictures)
{
    const std::string pictures = dir.File("frames");
    std::filesystem::create_directory(pictures);
    const ToolRun run = RunTool("ondra-play", folder + " --png " + pictures + " --headless");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(Find(run.output, "2 recordings"), std::string::npos) << run.output;
    EXPECT_NE(Find(run.output, "2026-05-01 10:00:00"), std::string::npos) << run.output;

    // The number is the recording's frame count: 2 seconds at 15 frames a second make 30.
    const size_t changed = Find(run.output, "WM_WZ_FILE_CHANGED 30");
    // Each search starts where the one before matched, which is what proves the order. When the
    // earlier text is missing the search starts from 0, so each check below still reports on its
    // own text.
    const size_t next = Find(run.output, "WM_WZ_PLAY_NEXT 1", changed == std::string::npos ? 0 : changed);
    const size_t stopped = Find(run.output, "WM_WZ_PLAY_STOPPED", next == std::string::npos ? 0 : next);
    EXPECT_NE(changed, std::string::npos) << run.output;
    EXPECT_NE(next, std::string::npos) << "the second recording follows the first: " << run.output;
    EXPECT_NE(stopped, std::string::npos) << "the end of the list is reported last: " << run.output;

    int written = 0;
    bool showsVideo = false;
    for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
        platform::PixelBuffer picture;
        // Each entry in the folder has to be a readable PNG; a stray file of another kind ends the
        // test here.
        ASSERT_TRUE(platform::ReadPngFile(entry.path().string(), &picture)) << entry.path();
        // The recordings are 160x120, so the size checked here is not the video's own.
        EXPECT_EQ(picture.width, 640);
        EXPECT_EQ(picture.height, 480);
        // The mask drops the top byte, so a black pixel such as 0xFF000000 does not count as
        // video. One lit pixel in any of the pictures is enough.
        for (uint32_t pixel : picture.pixels)
            showsVideo = showsVideo || (pixel & 0xFFFFFF) != 0;
        ++written;
    }
    EXPECT_GE(written, 2) << "one picture a second of about four seconds: " << run.output;
    EXPECT_TRUE(showsVideo) << "the pictures hold the video, not an empty pane";
}

// A picture that cannot be written (a file-size limit of nothing) ends the run as a failure with
// the reason, and the picture of an earlier run at its name stays byte for byte.
TEST_F(PlayTool, APictureThatCannotBeWrittenLeavesTheEarlierOne)
{
    const std::string pictures = dir.File("frames");
    std::filesystem::create_directory(pictures);
    const ToolRun earlier = RunTool("ondra-play", folder + " --png " + pictures + " --headless --seconds 1");
    ASSERT_EQ(earlier.status, 0) << earlier.output;
    const std::string first = pictures + "/frame-0001.png";
    const std::string before = Contents(first);
    // Contents gives an empty string for a missing file, so without this check two missing
    // pictures would compare as equal further down.
    ASSERT_FALSE(before.empty());
    const auto pictureCount = PictureCount(pictures);
    // The parentheses keep the limit inside a subshell, so it does not reach later commands. If
    // the player hangs, timeout ends it after 60 seconds and kills it 5 seconds later. Standard
    // error is joined to the output because the reason is looked for there.
    const ToolRun run = testsupport::RunCommandLine("(ulimit -f 0; exec timeout -k 5 60 " + std::string(ONDRA_BIN_DIR) +
                                                    "/ondra-play " + folder + " --png " + pictures +
                                                    " --headless --seconds 1) </dev/null 2>&1");
    // Writing past the limit raises SIGXFSZ, which by default kills a process. Status 1 with the
    // system's own error text shows that the player got the error back and reported it.
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(Find(run.output, "cannot write " + first + ": File too large"), std::string::npos) << run.output;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing the bytes of both pictures.
    EXPECT_TRUE(Contents(first) == before) << "the earlier picture was changed";
    EXPECT_EQ(PictureCount(pictures), pictureCount) << "something was left beside the pictures";
}

TEST_F(PlayTool, EndsWhenAskedAndRefusesWhatItCannotPlay)
{
    const ToolRun shortRun = RunTool("ondra-play", folder + " --seconds 1 --headless");
    EXPECT_EQ(shortRun.status, 0) << shortRun.output;
    // The list lasts about four seconds, so a run cut off after one must not announce its end.
    EXPECT_EQ(Find(shortRun.output, "WM_WZ_PLAY_STOPPED"), std::string::npos) << shortRun.output;

    const std::string empty = dir.File("empty");
    std::filesystem::create_directory(empty);
    // A wrong option or value gives status 2; a well-formed command whose source has nothing to
    // play gives 1.
    const struct {
        std::string arguments;
        int status;
        const char* says;
    } cases[] = {
        {"", 2, "usage"},
        {folder + " --speed 9", 2, "--speed"},
        {folder + " --seconds -1", 2, "--seconds"},
        {folder + " --png", 2, "needs a value"},
        {folder + " --loud 1", 2, "unknown option"},
        {empty + " --headless", 1, "no recording"},
        {dir.File("missing.img") + " --headless", 1, "missing.img: No such file or directory"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool("ondra-play", c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.output;
        EXPECT_NE(Find(run.output, c.says), std::string::npos) << c.arguments << ": " << run.output;
    }
}

// What `ondra-rec make` makes plays, whether it is given alone or in a folder of its own.
TEST_F(PlayTool, RecordingsTheRecordingToolMakesPlayAloneAndInAFolder)
{
    const struct {
        const char* name;
        const char* options;
        const char* frames;  // what the first second of playing announces
    } made[] = {
        {"default", "", "WM_WZ_FILE_CHANGED 30"},
        {"recorder_vendor", "--vendor 0x2000", "WM_WZ_FILE_CHANGED 30"},
        {"other_vendor", "--vendor 0x0102", "WM_WZ_FILE_CHANGED 30"},
        {"ten_fps", "--fps 10", "WM_WZ_FILE_CHANGED 20"},
        {"protected", "--password abc --hint letters", "WM_WZ_FILE_CHANGED 30"},
    };
    for (const auto& m : made) {
        const std::string own = dir.File(m.name);
        std::filesystem::create_directory(own);
        const std::string file = own + "/r.avi";
        // The table's options come after --fps 15, so for ten_fps the later --fps 10 has to win: 2
        // seconds at 10 make the 20 frames expected, where 15 would make 30.
        const ToolRun making =
            RunTool("ondra-rec", "make " + file + " --seconds 2 --fps 15 --size 160x120 " + m.options);
        ASSERT_EQ(making.status, 0) << m.name << ": " << making.output;
        // A protected recording plays with its password, which the other ones do not need.
        for (const std::string& source : {file, own}) {
            const ToolRun run = RunTool("ondra-play", source + " --headless --password abc");
            EXPECT_EQ(run.status, 0) << m.name << " " << source << ": " << run.output;
            EXPECT_NE(Find(run.output, m.frames), std::string::npos) << m.name << " " << source << ": " << run.output;
            // The leading space matters: without it the text would also match inside "30 frames
            // shown".
            EXPECT_EQ(Find(run.output, " 0 frames shown"), std::string::npos)
                << m.name << " " << source << ": " << run.output;
        }
    }
}

// A file that does not play is refused with its cause, and left as it was.
TEST_F(PlayTool, SaysWhyAFileDoesNotPlay)
{
    const std::string empty = dir.File("e.avi");
    std::ofstream(empty).close();
    const std::string tiny = dir.File("ten.avi");
    // These are 4 + 5 + 1 = 10 characters, the count the message must give. The unnamed stream
    // closes at the end of the statement, so the bytes are on disk before the player runs.
    std::ofstream(tiny) << "RIFF.....A";
    const std::string locked = dir.File("locked.avi");
    const ToolRun making = RunTool("ondra-rec", "make " + locked + " --seconds 1 --size 64x48 --password abc");
    ASSERT_EQ(making.status, 0) << making.output;
    const struct {
        std::string arguments;
        std::string says;
    } cases[] = {
        {empty, empty + ": an empty file, neither a recording nor a card image"},
        {tiny, tiny + ": not a recording: it holds only 10 bytes"},
        {locked, locked + ": the recording is protected: --password opens it"},
        {locked + " --password abd", locked + ": the recording is protected and the password given does not open it"},
    };
    for (const auto& c : cases) {
        // The path is all that comes before the first space. With no space, find gives npos and
        // substr takes the whole string.
        const std::string file = c.arguments.substr(0, c.arguments.find(' '));
        const std::string before = Contents(file);
        const ToolRun run = RunTool("ondra-play", c.arguments + " --headless");
        EXPECT_EQ(run.status, 1) << c.arguments << ": " << run.output;
        // The tool's name in front and the newline behind pin the message down to its end, so
        // extra words after it fail the check.
        EXPECT_NE(Find(run.output, "ondra-play: " + c.says + "\n"), std::string::npos)
            << c.arguments << ": " << run.output;
        EXPECT_EQ(Contents(file), before) << c.arguments;
    }
}

// A folder whose recordings are all protected, or a card with a password, says so, and that the
// password opens it; with it they play, and one recording is counted as one.
TEST_F(PlayTool, SaysThatProtectedRecordingsOrACardWantThePassword)
{
    const std::string two = dir.File("two");
    const std::string one = dir.File("one");
    for (const std::string& folderOfLocked : {two, one})
        std::filesystem::create_directory(folderOfLocked);
    for (const std::string& path : {two + "/a.avi", two + "/b.avi", one + "/a.avi"}) {
        const ToolRun making = RunTool("ondra-rec", "make " + path + " --seconds 1 --size 64x48 --password abc");
        ASSERT_EQ(making.status, 0) << making.output;
    }
    // This file has a recording's extension but is not one, so the folder must still be spoken of
    // in the singular and counted as "1 recording".
    std::ofstream(one + "/notes.avi") << "not a recording at all";
    const std::string card = dir.File("card.img");
    // The order matters: the password is set last because the record command is not given one.
    for (const std::string& making :
         {"make " + card + " 4G", "record " + card + " --count 1 --seconds 1", "passwd " + card + " \"\" abc"}) {
        const ToolRun made = RunTool("ondra-card", making);
        ASSERT_EQ(made.status, 0) << making << ": " << made.output;
    }
    const struct {
        std::string arguments;
        int status;
        std::string says;
    } cases[] = {
        {two, 1, "ondra-play: " + two + ": the folder's recordings are protected: --password opens them\n"},
        {two + " --password abd", 1,
         "ondra-play: " + two + ": the folder's recordings are protected and the password given does not open them\n"},
        {one, 1, "ondra-play: " + one + ": the folder's recording is protected: --password opens it\n"},
        {one + " --password abc", 0, "\n1 recording\n"},
        {two + " --password abc", 0, "\n2 recordings\n"},
        {card, 1, "ondra-play: " + card + ": the card is protected: --password opens it\n"},
        {card + " --password abd", 1,
         "ondra-play: " + card + ": the card is protected and the password given does not open it\n"},
        {card + " --password abc", 0, "\n1 recording\n"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool("ondra-play", c.arguments + " --headless --seconds 1");
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.output;
        // The newline put in front lets a text that starts with one match on the first line of
        // output too. With newlines at both ends, "1 recording" matches only as a whole line, not
        // within "1 recordings" or "11 recording".
        EXPECT_NE(Find("\n" + run.output, c.says), std::string::npos) << c.arguments << ": " << run.output;
    }
}

// A card's recordings are listed by the names the card's own listing shows.
TEST_F(PlayTool, ListsACardsFilesByTheirNames)
{
    const std::string card = dir.File("card.img");
    ASSERT_EQ(RunTool("ondra-card", "make " + card + " 4G").status, 0);
    const ToolRun recording = RunTool("ondra-card", "record " + card + " --count 2 --seconds 1");
    ASSERT_EQ(recording.status, 0) << recording.output;
    const ToolRun run = RunTool("ondra-play", card + " --seconds 1 --headless");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(Find(run.output, "2 recordings"), std::string::npos) << run.output;
    // The two spaces and the newline make each name match in full, as the end of its line.
    for (const char* name : {"  PICT0001.AVI\n", "  PICT0002.AVI\n"})
        EXPECT_NE(Find(run.output, name), std::string::npos) << name << run.output;
    // The name must not also appear with its extension run on without the dot.
    EXPECT_EQ(Find(run.output, "PICT0001AVI"), std::string::npos) << run.output;
}

}  // namespace
