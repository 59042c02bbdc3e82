/*
 * Runs the ondra-card jobs that work on a card's recordings, such as delete, repair and backup,
 * and checks both what they print and what they leave behind. The fixture makes a fresh card with
 * three recordings for each test. The tool changes the image, while the fixture looks into the
 * same image from the test's own process: through the card library to read lock bytes and
 * contents, or by raw offsets to damage it on purpose. Tests then compare the state before and
 * after a job, or give the result to ondra-play or ondra-rec.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "card/QDiskFileIO.h"
#include "card/QDiskSystem.h"
#include "card/CardLayout.h"
#include "platform/core/DriveTable.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include "support/Unprivileged.h"

#include <sys/stat.h>

namespace {

using testsupport::RunTool;
using testsupport::ToolRun;

bool Has(const ToolRun& run, const std::string& part)
{
    return run.output.find(part) != std::string::npos;
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps CR LF pairs as they are in the file. A file that cannot be opened gives an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The percentages a job's progress bar showed on the terminal, in the order it drew them.
std::vector<int> BarPercents(const std::string& output, const std::string& label)
{
    std::vector<int> percents;
    // Matches the label, a bracketed bar of forty # or space characters and the number after it,
    // so a bar followed by "  45%" gives 45. The label goes into the pattern unescaped and must
    // hold no characters with a meaning in regular expressions.
    const std::regex bar(label + R"( \[[# ]{40}\] +(\d+)%)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), bar); it != std::sregex_iterator(); ++it)
        percents.push_back(std::stoi((*it)[1].str()));
    return percents;
}

// One recording file of the card as the reader sees it: its lock byte and its first sectors.
struct CardFile {
    uint8_t lockState = 0;
    std::vector<uint8_t> head;
};

// A 4 GiB card image with three one-second recordings, the first two locked.
class CardJobs : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so tests can take the card and its
    // three recordings for granted. Recordings 0 and 1 are locked and 2 is not.
    void SetUp() override
    {
        card = dir.File("card.img");
        ToolRun run = RunTool("ondra-card", "make " + card + " 4G");
        ASSERT_EQ(run.status, 0) << run.output;
        run = RunTool("ondra-card", "record " + card + " --count 3 --lock 2 --seconds 1");
        ASSERT_EQ(run.status, 0) << run.output;
    }

    // Reads the card through the library, not the tool: the image gets a drive letter, the disk is
    // opened by that letter, and the entries come in list order. It returns fewer than count files
    // when the list is shorter and none when the card does not open, so callers check the size or
    // use at().
    std::vector<CardFile> Files(size_t count) const
    {
        std::vector<CardFile> files;
        const auto drive = platform::DriveTable::Instance().RegisterImage(card);
        QDiskSystem disk;
        if (!drive || disk.Init(static_cast<char16_t>(drive->letter), 1) != kDiskInitOk)
            return files;
        const std::vector<DirFileEntry>& entries = disk.GetFileEntryList();
        for (size_t k = 0; k < count && k < entries.size(); ++k) {
            CardFile file;
            file.lockState = entries[k].lockState;
            QDiskFileIO io(&disk);
            const std::u16string name = platform::FromAnsi(std::string(entries[k].name, 8));
            file.head.resize(4096);
            if (io.Open(name.c_str(), u"r"))
                file.head.resize(static_cast<size_t>(std::max(0, io.Read(file.head.data(), 4096))));
            io.Close();
            files.push_back(file);
        }
        disk.Release();
        return files;
    }

    // Where recording k (from 0) starts on the card.
    uint64_t FileStart(size_t k) const
    {
        // 0 stands for failure: the card does not open, k is beyond the list, or the recording
        // does not open. Callers must check for it before they use the result as an offset to
        // write to.
        const auto drive = platform::DriveTable::Instance().RegisterImage(card);
        QDiskSystem disk;
        if (!drive || disk.Init(static_cast<char16_t>(drive->letter), 1) != kDiskInitOk ||
            k >= disk.GetFileEntryList().size())
            return 0;
        QDiskFileIO io(&disk);
        const DirFileEntry& entry = disk.GetFileEntryList()[k];
        const std::u16string name = platform::FromAnsi(std::string(entry.name, 8));
        const uint64_t start = io.Open(name.c_str(), u"r") ? io.WindowStart() : 0;
        io.Close();
        disk.Release();
        return start;
    }

    // Gives a recording's entry in the card's root folder ("PICT0003AVI") another length, as a
    // damaged file table would. The root folder lies within the card's first 256 MiB.
    // The entry's length set, and its chain in the FAT ended at its new last cluster, as a file
    // table that is sound names a shorter file.
    bool SetEntryLength(const std::string& name83, uint32_t length) const
    {
        constexpr size_t kEntry = 32;
        constexpr size_t kLengthField = 28;
        constexpr size_t kStep = 1 << 20;
        std::fstream image(card, std::ios::in | std::ios::out | std::ios::binary);
        std::string block(kStep, '\0');
        // Goes through the image in 1 MiB steps and tests the 32-byte slots of each. As 32 divides
        // the step, no entry is split between two blocks. name83 is the eight-plus-three form
        // without a dot, as it stands in the entry, and the first match is the one changed.
        for (size_t base = 0; base < 256 * kStep && image.read(&block[0], kStep); base += kStep) {
            for (size_t at = 0; at + kEntry <= kStep; at += kEntry) {
                if (block.compare(at, name83.size(), name83) != 0)
                    continue;
                image.seekp(static_cast<std::streamoff>(base + at + kLengthField));
                // The length and the FAT mark below are written in the host's byte order, which
                // agrees with FAT only on a little-endian machine.
                image.write(reinterpret_cast<const char*>(&length), sizeof length);
                const auto byte = [&block, at](size_t i) { return uint32_t{static_cast<uint8_t>(block[at + i])}; };
                // A FAT32 entry splits its first cluster: the high half is in bytes 20 and 21, the
                // low half in 26 and 27. Cluster 8195, or 0x2003, has 0x03 in byte 26 and 0x20 in
                // byte 27.
                const uint32_t first = byte(20) << 16 | byte(21) << 24 | byte(26) | byte(27) << 8;
                // Rounds the length up to whole 32 KiB clusters. 65536 bytes give 2 clusters, so
                // with a first cluster of 8195 the last is 8196. This holds for a file whose
                // clusters follow one another and for a length above 0.
                const uint32_t last = first + (length + 32767) / 32768 - 1;
                constexpr std::streamoff kDataBoot = 0x8000000;
                uint16_t reserved = 0;
                // Bytes 14 and 15 of the boot sector give the number of reserved sectors, after
                // which the first FAT starts. With four bytes per cluster, the entry of cluster
                // 8196 lies 32784 bytes into it. The value 0x0FFFFFFF ends a chain.
                image.seekg(kDataBoot + 14);
                image.read(reinterpret_cast<char*>(&reserved), sizeof reserved);
                const uint32_t end = 0x0FFFFFFF;
                image.seekp(kDataBoot + std::streamoff{reserved} * 512 + std::streamoff{last} * 4);
                image.write(reinterpret_cast<const char*>(&end), sizeof end);
                // A failed seek, read or write leaves the stream in a failed state, so this one
                // result covers the steps before it.
                return static_cast<bool>(image.flush());
            }
        }
        return false;
    }

    testsupport::TempDir dir;
    std::string card;
};

TEST_F(CardJobs, DeleteZeroesOneRecordingAndLeavesTheOthers)
{
    const std::vector<CardFile> before = Files(3);
    ASSERT_EQ(before.size(), 3u);
    // Recording 1 is a locked one, so this also shows that the lock does not stop a delete; of its
    // neighbours one is locked and one is not.
    const ToolRun run = RunTool("ondra-card", "delete " + card + " 1");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run, "Delete done")) << run.output;
    const std::vector<CardFile> after = Files(3);
    // The entry stays in the list: deleting blanks the recording but does not shorten the list of
    // three.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1].lockState & kLockBits, 0) << "the deleted recording loses its lock";
    ASSERT_GE(after[1].head.size(), 512u);
    EXPECT_TRUE(std::all_of(after[1].head.begin(), after[1].head.begin() + 512, [](uint8_t b) { return b == 0; }));
    for (size_t k : {0u, 2u}) {
        EXPECT_EQ(after[k].lockState, before[k].lockState) << k;
        EXPECT_EQ(after[k].head, before[k].head) << k;
    }
}

TEST_F(CardJobs, UnlockClearsTheLockAndKeepsTheRecording)
{
    const std::vector<CardFile> before = Files(3);
    ASSERT_NE(before.at(0).lockState & kLockBits, 0);
    const ToolRun run = RunTool("ondra-card", "unlock " + card + " 0");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<CardFile> after = Files(3);
    EXPECT_EQ(after.at(0).lockState & kLockBits, 0);
    EXPECT_EQ(after.at(0).head, before.at(0).head);
    EXPECT_EQ(after.at(1).lockState, before.at(1).lockState) << "only the group's recording is unlocked";
}

TEST_F(CardJobs, RepairRebuildsTheIndexOfARecordingCutOffBeforeIt)
{
    // The recorder stopped before writing the index: the sectors from the movie list's end are
    // blank.
    const uint64_t start = FileStart(2);
    ASSERT_NE(start, 0u);
    std::fstream image(card, std::ios::in | std::ios::out | std::ios::binary);
    uint32_t movie = 0;
    image.seekg(static_cast<std::streamoff>(start + 504));
    image.read(reinterpret_cast<char*>(&movie), sizeof movie);
    // The value read at byte 504 is counted from byte 500. With 1036 the index would start at
    // 1536, the fourth sector of the file. The check that follows stops the test if the sum misses
    // a sector boundary, before anything is overwritten.
    const std::streamoff indexSector = static_cast<std::streamoff>(start + 500 + movie);
    ASSERT_EQ(indexSector % 512, 0);
    image.seekp(indexSector);
    image.write(std::string(2048, '\0').data(), 2048);
    // Closing flushes the blanked sectors to the image; the tool could otherwise still read the
    // old index.
    image.close();
    const ToolRun cutOff = RunTool("ondra-card", "info " + card);
    EXPECT_FALSE(Has(cutOff, "PICT0003.AVI  unlocked  cluster 8195  2026")) << cutOff.output;

    const ToolRun run = RunTool("ondra-card", "repair " + card + " 2");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run, "Repair complete!!")) << run.output;
    const ToolRun info = RunTool("ondra-card", "info " + card);
    EXPECT_TRUE(Has(info, "PICT0003.AVI  unlocked  cluster 8195  2026-01-01 12:00:02")) << info.output;
    // Playing the card is a check by another program: the player has to move on to recording 2,
    // the repaired one, and then stop.
    const ToolRun play = RunTool("ondra-play", card + " --headless");
    EXPECT_EQ(play.status, 0) << play.output;
    EXPECT_TRUE(Has(play, "WM_WZ_PLAY_NEXT 2")) << play.output;
    EXPECT_TRUE(Has(play, "WM_WZ_PLAY_STOPPED")) << play.output;
}

TEST_F(CardJobs, BackupWritesOnePlayableFileAndProtectsItWhenAsked)
{
    const std::string plain = dir.File("trip");
    ToolRun run = RunTool("ondra-card", "backup " + card + " 0 3 " + plain);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run, "wrote " + plain + ".avi")) << run.output;
    // The backup fills the bar the other jobs show, recording by recording, up to 100%.
    const std::vector<int> percents = BarPercents(run.output, "Backup");
    ASSERT_FALSE(percents.empty()) << run.output;
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end())) << run.output;
    // A value strictly between 0 and 100 shows that the bar moved during the job and did not just
    // jump to its end.
    EXPECT_TRUE(std::any_of(percents.begin(), percents.end(), [](int p) { return p > 0 && p < 100; })) << run.output;
    EXPECT_EQ(percents.back(), 100) << run.output;
    EXPECT_FALSE(Has(run, "steps")) << run.output;
    ToolRun info = RunTool("ondra-rec", "info " + plain + ".avi --vendor 0");
    EXPECT_EQ(info.status, 0) << info.output;
    EXPECT_TRUE(Has(info, "90 frames")) << "three seconds of 30 fps: " << info.output;

    const std::string secret = dir.File("secret");
    run = RunTool("ondra-card", "backup " + card + " 0 1 " + secret + " --protect abc --hint letters");
    ASSERT_EQ(run.status, 0) << run.output;
    // The wrong password differs from the right one in its last letter only. That the right one
    // then opens the same file shows that the refusal came from the password.
    info = RunTool("ondra-rec", "info " + secret + ".avi --password abd --vendor 0");
    EXPECT_NE(info.status, 0) << "a wrong password does not open the backup: " << info.output;
    info = RunTool("ondra-rec", "info " + secret + ".avi --password abc --vendor 0");
    EXPECT_EQ(info.status, 0) << info.output;
}

TEST_F(CardJobs, KmlAndGpsLogExportsWriteTracks)
{
    const std::string track = dir.File("track");
    // Files of earlier runs beside the outputs are not named among what a run wrote.
    std::ofstream(track + "-old.kml") << "<kml/>";
    ToolRun run = RunTool("ondra-card", "kml " + card + " 0 3 " + track);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run, "wrote " + track + ".kml (")) << run.output;
    EXPECT_FALSE(Has(run, "track-old.kml")) << run.output;
    const std::string kml = ReadFile(track + ".kml");
    ASSERT_FALSE(kml.empty()) << run.output;
    EXPECT_NE(kml.find("<coordinates>"), std::string::npos) << kml;
    for (size_t at = kml.find('\n'); at != std::string::npos; at = kml.find('\n', at + 1))
        ASSERT_EQ(kml[at - 1], '\r') << "every line ends with CR LF";

    const std::string logs = dir.File("logs");
    std::filesystem::create_directory(logs);
    const std::string old = logs + "/old.kml";
    std::ofstream(old) << "<kml/>";
    run = RunTool("ondra-card", "gpslog " + card + " " + logs);
    ASSERT_EQ(run.status, 0) << run.output;
    const auto files = std::distance(std::filesystem::directory_iterator(logs), std::filesystem::directory_iterator());
    EXPECT_EQ(files, 2) << "the recordings are of one day: " << run.output;
    // Both sides are bools: a "wrote" line must be there for the new file and must be missing for
    // old.kml.
    for (const auto& file : std::filesystem::directory_iterator(logs))
        EXPECT_EQ(Has(run, "wrote " + file.path().string() + " ("), file.path().string() != old) << run.output;
}

TEST_F(CardJobs, JobsThatCannotRunSayWhy)
{
    const std::string folder = dir.File("copies");
    std::filesystem::create_directory(folder);
    ASSERT_EQ(RunTool("ondra-rec", "make " + folder + "/r.avi --seconds 1 --fps 5 --size 64x48").status, 0);
    const std::string empty = dir.File("empty.avi");
    // The braces matter: with parentheses the statement would declare a new variable named empty
    // instead of creating the file.
    std::ofstream{empty};
    const std::string notRecording = dir.File("notes.avi");
    std::ofstream(notRecording) << "notes, not a recording";

    // The list of 3 has the indexes 0 to 2, so index 3 is outside it, and a start of 2 with a
    // count of 2 reaches index 3 too. The name of 300 characters is over the limit of 253. Status
    // 2 again marks bad arguments, and status 1 a path that cannot serve.
    const struct {
        std::string arguments;
        int status;
        std::string says;
    } cases[] = {
        {"backup " + folder + " 0 1 " + dir.File("out"), 1,
         folder + ": Backup works on the recordings of a card, and this is a folder"},
        {"repair " + folder + " 0", 1, folder + ": Repair works on the recordings of a card, and this is a folder"},
        {"repair " + folder + "/r.avi 0", 1,
         folder + "/r.avi: Repair works on the recordings of a card, and this is a recording file"},
        {"backup " + empty + " 0 1 " + dir.File("out"), 1,
         empty + ": an empty file, neither a recording nor a card image"},
        {"kml " + notRecording + " 0 1 " + dir.File("out"), 1,
         notRecording + ": not a recording: it does not begin as the recorder's files do"},
        {"delete " + card + " 3", 2, "not all in the list of 3"},
        {"backup " + card + " 2 2 " + dir.File("out"), 2, "not all in the list of 3"},
        {"kml " + card + " 0 0 " + dir.File("out"), 2, "COUNT"},
        {"unlock " + card + " first", 2, "INDEX"},
        {"backup " + card + " 0 1 " + dir.File(std::string(300, 'x')), 2, "1 to 253 characters"},
        {"backup " + card + " 0 1 " + dir.File("out") + " --hint h", 2, "--hint goes with --protect"},
        {"kml " + card + " 0 1 " + dir.File("out") + " --protect p", 2, "unknown option \"--protect\""},
        {"unlock " + card + " 0 1", 2, "unexpected argument \"1\""},
        {"backup " + card + " 0 1 " + dir.File("no/such/folder/trip"), 1,
         "the folder " + dir.File("no/such/folder") + " does not exist"},
        {"kml " + card + " 0 1 " + dir.File("gone/trip"), 1, "the folder " + dir.File("gone") + " does not exist"},
        {"gpslog " + card + " " + dir.File("gone"), 1, "the folder " + dir.File("gone") + "/ does not exist"},
        {"delete " + dir.File("missing.img") + " 0", 1, "Please select the disk."},
        {"gpslog " + card, 2, "usage"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunTool("ondra-card", c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << ": " << run.output;
        EXPECT_TRUE(Has(run, c.says)) << c.arguments << ": " << run.output;
        // These two messages would blame a lock or the card's format, and neither is the cause in
        // these cases.
        EXPECT_FALSE(Has(run, "UNLocked")) << c.arguments << ": " << run.output;
        EXPECT_FALSE(Has(run, "Disk not formatted")) << c.arguments << ": " << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.avi")));
}

// A recording the person may not read, given to a job, is named with the system's reason rather
// than taken for a card that is missing.
TEST_F(CardJobs, AnUnreadableRecordingIsNamedWithTheReason)
{
    testsupport::OpenToEveryone(dir.Path());
    const std::string recording = dir.File("closed.avi");
    ASSERT_EQ(RunTool("ondra-rec", "make " + recording + " --seconds 1 --fps 5 --size 64x48").status, 0);
    ASSERT_EQ(chmod(recording.c_str(), 0600), 0);
    testsupport::RunUnprivileged([&] {
        for (const std::string& job :
             {"backup " + recording + " 0 1 " + dir.File("out"), "repair " + recording + " 0"}) {
            const ToolRun run = RunTool("ondra-card", job);
            EXPECT_EQ(run.status, 1) << job << ": " << run.output;
            EXPECT_TRUE(Has(run, recording + ": cannot be read: Permission denied")) << job << ": " << run.output;
            EXPECT_FALSE(Has(run, "Please select the disk.")) << job << ": " << run.output;
        }
    });
}

// A recording whose entry in the card's file table was cut short of what its header places in it
// is not repaired: the repair names the recording and why, and does not blame a locked card.
TEST_F(CardJobs, RepairOfAShortenedEntryNamesTheRecordingAndWhy)
{
    // 64 KiB is two clusters, less than the recording's header accounts for, while the entry and
    // its chain in the FAT still agree with each other.
    ASSERT_TRUE(SetEntryLength("PICT0003AVI", 64 * 1024));
    const ToolRun run = RunTool("ondra-card", "repair " + card + " 2");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Has(run, "ondra-card: PICT0003.AVI was not repaired, and was left as it was: its header places its "
                         "movie data or its index beyond the file or onto its recorder data blocks\n"))
        << run.output;
    EXPECT_FALSE(Has(run, "see above")) << "one line for one cause\n" << run.output;
    EXPECT_FALSE(Has(run, "UNLocked")) << run.output;
}

// A card with a password: every job opens it with --password, and without it says why not.
TEST_F(CardJobs, JobsOpenACardWithItsPassword)
{
    ToolRun run = RunTool("ondra-card", "passwd " + card + " \"\" abc");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::string out = dir.File("out");
    std::filesystem::create_directory(out);
    // The jobs run in turn on the same card, each first without and then with the password. delete
    // comes last, as it blanks recording 2, which the kml and repair rows still work on.
    const struct {
        std::string job;
        std::string says;
    } jobs[] = {
        {"backup " + card + " 0 1 " + out + "/trip", "wrote " + out + "/trip.avi"},
        {"kml " + card + " 0 3 " + out + "/trip", "wrote " + out + "/trip.kml"},
        {"gpslog " + card + " " + out, "GPS log done"},
        {"unlock " + card + " 0", "Unlock done"},
        {"repair " + card + " 2", "Repair done"},
        {"delete " + card + " 2", "Delete done"},
    };
    for (const auto& j : jobs) {
        run = RunTool("ondra-card", j.job);
        EXPECT_EQ(run.status, 1) << j.job << ": " << run.output;
        EXPECT_TRUE(Has(run, "ondra-card: " + card + ": the card is protected: --password opens it\n"))
            << j.job << ": " << run.output;
        run = RunTool("ondra-card", j.job + " --password abc");
        EXPECT_EQ(run.status, 0) << j.job << ": " << run.output;
        EXPECT_TRUE(Has(run, j.says)) << j.job << ": " << run.output;
    }
}

}  // namespace
