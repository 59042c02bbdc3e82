/*
 * Runs card backups directly, without a worker, and reads the resulting files back to check
 * frames, sound, GPS frame numbers, index and header. The tests of a suite share one card: each
 * lays the recordings it needs, the fixture's helper opens the card again and runs the backup, and
 * the output goes to a temporary folder of the test's own. Besides the plain copy they cover
 * splitting into numbered files, sound that cannot be decoded, repeated index entries, stopping,
 * password protection, failing writes and ranges that reach past the list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "recording/ImaAdpcm.h"
#include "recording/WZAVICodec.h"
#include "base/EventCallbacks.h"
#include "jobs/BackupFileName.h"
#include "jobs/CardBackup.h"
#include "jobs/CardRecordingJobs.h"
#include "base/WZPlayLib.h"
#include "support/jobs/JobCard.h"
#include "platform/core/Text.h"
#include "support/BackupReader.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

namespace {

using namespace jobtest;

using testsupport::BackupContents;
using testsupport::ReadBackup;

// The card is made once per suite and keeps what earlier tests laid on it. A test must therefore
// lay the recordings it reads and must not count on the rest of the card being empty.
class BackupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_card = new JobCard(); }
    static void TearDownTestSuite()
    {
        delete s_card;
        // BackupSoundChunkTest derives from this fixture and, as a suite of its own, runs the same
        // set-up and tear-down on the same pointer, so it is left null in between.
        s_card = nullptr;
    }

    // Opens the card anew, so the list matches what has been laid by then. Progress calls add up
    // in steps over the whole test; a null protection makes a plain backup.
    GroupJobResult Backup(int first, int count, const std::string& target, const ProtectionRecord* protection = nullptr)
    {
        const std::vector<DirFileEntry>& list = s_card->Open();
        GroupJobCallbacks callbacks;
        callbacks.progress = [this] { ++steps; };
        CardBackup backup(s_card->Disk(), protection, callbacks, BackupPictures());
        return backup.Run(list, {first, count}, platform::ToUtf16(target));
    }

    static JobCard* s_card;
    testsupport::TempDir dir;
    int steps = 0;
};

JobCard* BackupTest::s_card = nullptr;

TEST(BackupFileNameTest, GroupsOfMoreThanFourteenAreNumbered)
{
    // Fourteen is the largest group that keeps the plain name. From fifteen on, the part number is
    // added, starting with 0 even for the first file.
    EXPECT_EQ(BackupFileName(u"/b/trip", 14, 0), u"/b/trip.avi");
    EXPECT_EQ(BackupFileName(u"/b/trip", 1, 0), u"/b/trip.avi");
    EXPECT_EQ(BackupFileName(u"/b/trip", 15, 0), u"/b/trip-0.avi");
    EXPECT_EQ(BackupFileName(u"/b/trip", 30, 2), u"/b/trip-2.avi");
}

// Each recording has five frames and one sound chunk, so three give 15 and 3 entries. Frame n of
// recording k is expected at (k - 1) * 5 + n. GPS frames 0 and 2 of a recording become 5 and 7 in
// the second and 10 and 12 in the third.
TEST_F(BackupTest, RecordingsGoIntoOneFileWithFramesSoundGpsAndHeader)
{
    for (int k = 1; k <= 3; ++k)
        s_card->Lay(k);
    const std::string target = dir.File("trip");
    ASSERT_EQ(Backup(0, 3, target), GroupJobResult::Done);
    EXPECT_EQ(steps, 3) << "one step per sound chunk";

    const BackupContents contents = ReadBackup(target + ".avi");
    ASSERT_TRUE(contents.opened);
    EXPECT_EQ(contents.videoEntries, 15);
    EXPECT_EQ(contents.audioEntries, 3);
    ASSERT_EQ(contents.frames.size(), 15u);
    for (int k = 1; k <= 3; ++k) {
        for (int n = 0; n < 5; ++n) {
            // The writer pads a frame to an even length.
            const std::vector<uint8_t>& frame = contents.frames[static_cast<size_t>((k - 1) * 5 + n)];
            const std::vector<uint8_t> recorded = FrameBytes(k, n);
            ASSERT_GE(frame.size(), recorded.size());
            EXPECT_EQ(std::vector<uint8_t>(frame.begin(), frame.begin() + static_cast<long>(recorded.size())), recorded)
                << "frames are copied as recorded: " << k << "/" << n;
        }
    }
    // Each recording's GPS frames are raised by the frames written before it.
    EXPECT_EQ(contents.gpsFrames, (std::vector<uint16_t>{0, 2, 5, 7, 10, 12}));
    EXPECT_EQ(contents.headerFrames, 15u);
}

TEST_F(BackupTest, ThirtyRecordingsMakeFilesOfFourteenFourteenAndTwo)
{
    // The list already has its entries before the recordings are laid, which is why its length can
    // be checked first. Backup opens the card again afterwards.
    const std::vector<DirFileEntry>& list = s_card->Open();
    ASSERT_GE(list.size(), 30u);
    for (int k = 1; k <= 30; ++k)
        s_card->Lay(k);
    const std::string target = dir.File("long");
    ASSERT_EQ(Backup(0, 30, target), GroupJobResult::Done);
    // A numbered group must not leave a file under the plain name as well.
    EXPECT_FALSE(std::filesystem::exists(target + ".avi"));
    const int expected[] = {14, 14, 2};
    for (int part = 0; part < 3; ++part) {
        const BackupContents contents = ReadBackup(target + "-" + std::to_string(part) + ".avi");
        ASSERT_TRUE(contents.opened) << part;
        EXPECT_EQ(contents.audioEntries, expected[part]) << part;
        EXPECT_EQ(contents.videoEntries, expected[part] * 5) << part;
    }
    EXPECT_FALSE(std::filesystem::exists(target + "-3.avi"));
}

// How one second's sound chunk of a recording reaches the backup.
struct SoundChunkCase {
    const char* what;
    uint32_t chunkBytes;
    uint32_t soundRate;
    bool damaged;  // its second block's step index lies past the step table
    // The length in the backup after decoding to 16-bit PCM. A second at 8,080 Hz is 8,080
    // samples, so 16,160 bytes.
    uint32_t pcmBytes;
    bool silent;
};

void PrintTo(const SoundChunkCase& c, std::ostream* out)
{
    *out << c.what;
}

class BackupSoundChunkTest : public BackupTest, public ::testing::WithParamInterface<SoundChunkCase> {};

// Every whole block is decoded, at the recording's rate, however many blocks the chunk holds;
// only a chunk that cannot be decoded becomes silence, as long as it would have played, and
// never overruns the buffer it is decoded into.
TEST_P(BackupSoundChunkTest, EveryWholeBlockIsDecodedAtTheRecordingsRate)
{
    const SoundChunkCase& c = GetParam();
    RecordingShape shape;
    shape.audioBytes = c.chunkBytes;
    shape.soundRate = c.soundRate;
    const LaidRecording laid = s_card->Lay(1, shape);
    std::vector<uint8_t> sound = laid.sound[0];
    // Byte 2 of an IMA ADPCM block header is the step index, and the step table ends at 88, so 89
    // is the first value past it. The offset puts it in the second block, behind a good first one.
    if (c.damaged) {
        sound[kAdpcmBlockAlign + 2] = 89;
        s_card->Write(laid.soundAt[0] + kAdpcmBlockAlign + 2, {89});
    }
    const std::string target = dir.File("sound");
    ASSERT_EQ(Backup(0, 1, target), GroupJobResult::Done);

    WZAVICodec reader;
    const std::u16string wide = platform::ToUtf16(target + ".avi");
    ASSERT_EQ(reader.AVIDec::Open(wide.c_str(), true), 0);
    const AviWaveFormat* wave = reader.GetWaveFormat();
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->formatTag, kWaveFormatPcm);
    EXPECT_EQ(wave->samplesPerSec, c.soundRate);
    const std::vector<AviIndexEntry>& index = reader.GetContext()->index;
    // Five video entries come first and the second's sound follows them, at position 5.
    ASSERT_EQ(index.size(), 6u);
    ASSERT_EQ(index[5].id, kFcc01wb);
    chunk_buf_t* chunk = nullptr;
    ASSERT_NE(reader.ReadChunkDataByIndex(&chunk, 5), nullptr);
    const std::vector<uint8_t> written(chunk->data, chunk->data + chunk->length);
    reader.FreeChunk(chunk);
    // Zero bytes are silence in 16-bit PCM, so the silent cases need nothing more. For the others
    // the recorded blocks are decoded over the zeros with the library's own decoder.
    std::vector<uint8_t> expected(c.pcmBytes, 0);
    if (!c.silent)
        DecodeAdpcmAudio(sound.data(), expected.data(), static_cast<int>(sound.size()), kAdpcmBlockAlign);
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected) << (c.silent ? "silence expected" : "the decoded sound expected");
}

// 4,096 bytes decode to 16,160, four times less one small header share per block. The 4 spare
// bytes of 4,100 add nothing. The chunk of 3 * 8,192 bytes is six times the recorder's second, so
// its silence is 6 * 16,160 = 96,960 bytes long.
INSTANTIATE_TEST_SUITE_P(
    Chunks, BackupSoundChunkTest,
    ::testing::Values(SoundChunkCase{"RecordersSecond", 4096, 8080, false, 16160, false},
                      SoundChunkCase{"LongSecond", 8192, 16160, false, 32320, false},
                      SoundChunkCase{"HalfASecond", 2048, 8080, false, 8080, false},
                      SoundChunkCase{"BytesAfterTheLastBlockAreLeftOut", 4100, 8080, false, 16160, false},
                      SoundChunkCase{"LongerThanTheRecorderWrites", 3 * 8192, 8080, false, 96960, true},
                      SoundChunkCase{"DamagedBlock", 4096, 8080, true, 16160, true}),
    [](const ::testing::TestParamInfo<SoundChunkCase>& info) { return std::string(info.param.what); });

// The recording has no index and only 27 of its 30 frames. The repair must run before the backup:
// it builds the index and fills the second up to 30 entries by repeating some.
TEST_F(BackupTest, RepeatedIndexEntriesBecomeDummyFrames)
{
    RecordingShape shape;
    shape.indexed = false;
    shape.framesPerSecond = 30;
    shape.recordedPerSecond = 27;
    s_card->Lay(1, shape);
    const std::vector<DirFileEntry>& list = s_card->Open();
    ASSERT_EQ(RepairCardRecordings(s_card->Disk(), list, {0, 1}, GroupJobCallbacks()), GroupJobResult::Done);

    const std::string target = dir.File("padded");
    ASSERT_EQ(Backup(0, 1, target), GroupJobResult::Done);
    WZAVICodec reader;
    const std::u16string wide = platform::ToUtf16(target + ".avi");
    ASSERT_EQ(reader.AVIDec::Open(wide.c_str(), true), 0);
    const std::vector<AviIndexEntry>& index = reader.GetContext()->index;
    // 30 video entries and one for the sound. The loop below stops before entry 30, so the sound
    // is not compared with a frame.
    ASSERT_EQ(index.size(), 31u);
    int repeated = 0;
    // Two neighbouring entries with the same offset point at one stored chunk, which is how a
    // repeated frame shows: 30 - 27 = 3 times.
    for (size_t i = 1; i < 30; ++i)
        repeated += index[i].offset == index[i - 1].offset ? 1 : 0;
    EXPECT_EQ(repeated, 3) << "a repeated entry is written as an entry, not as a second copy";
    EXPECT_EQ(reader.GetTotalFrames(), 30);
}

TEST_F(BackupTest, StopFinishesTheFileBeingWritten)
{
    for (int k = 1; k <= 3; ++k)
        s_card->Lay(k);
    const std::vector<DirFileEntry>& list = s_card->Open();
    int polls = 0;
    GroupJobCallbacks callbacks;
    // Answers true eleven times and false from the twelfth poll on, which stops the job somewhere
    // inside the three recordings. The exact place is left open; the checks only ask for more than
    // 0 and fewer than 15 frames.
    callbacks.running = [&polls] { return ++polls < 12; };
    CardBackup backup(s_card->Disk(), nullptr, callbacks, BackupPictures());
    const std::string target = dir.File("stopped");
    // A stop is not a failure: the result is Done, and the file must open with a header count that
    // matches the frames written so far.
    ASSERT_EQ(backup.Run(list, {0, 3}, platform::ToUtf16(target)), GroupJobResult::Done);
    const BackupContents contents = ReadBackup(target + ".avi");
    ASSERT_TRUE(contents.opened);
    EXPECT_GT(contents.videoEntries, 0);
    EXPECT_LT(contents.videoEntries, 15);
    EXPECT_EQ(contents.headerFrames, static_cast<uint32_t>(contents.videoEntries));
}

// The user value carries a pointer to the password's characters. Only the pointer is handed on, so
// the characters must outlive the request; the test keeps them in static arrays.
int AnswerPassword(int32_t, void* data, uintptr_t user)
{
    static_cast<PasswordRequest*>(data)->password = reinterpret_cast<const char*>(user);
    return 0;
}

TEST_F(BackupTest, ProtectedBackupOpensOnlyWithThePassword)
{
    s_card->Lay(1);
    // The record starts zeroed, and only the protect flag and the password are set.
    ProtectionRecord protection{};
    protection.protect = 1;
    std::strcpy(protection.password, "road42");
    const std::string target = dir.File("locked");
    ASSERT_EQ(Backup(0, 1, target, &protection), GroupJobResult::Done);

    static const char wrong[] = "nope";
    SetEventCallback(kEventKeyPassword, AnswerPassword, reinterpret_cast<uintptr_t>(wrong));
    EXPECT_FALSE(ReadBackup(target + ".avi").opened);
    static const char right[] = "road42";
    SetEventCallback(kEventKeyPassword, AnswerPassword, reinterpret_cast<uintptr_t>(right));
    const BackupContents contents = ReadBackup(target + ".avi");
    // The callback is registered globally, so it is taken away again before later tests open
    // files.
    SetEventCallback(kEventKeyPassword, nullptr, 0);
    ASSERT_TRUE(contents.opened);
    EXPECT_EQ(contents.videoEntries, 5);
}

TEST_F(BackupTest, FailingWritesLeaveNoFile)
{
    s_card->Lay(1);
    // A link to a device is no file to write: it is refused and stays as it was.
    const std::string device = dir.File("device");
    // On Linux, writing to /dev/full fails as on a full disk, but the backup has to refuse at
    // opening: OutputFailed is expected here, not WriteFailed.
    std::filesystem::create_symlink("/dev/full", device + ".avi");
    EXPECT_EQ(Backup(0, 1, device), GroupJobResult::OutputFailed);
    EXPECT_EQ(std::filesystem::read_symlink(device + ".avi"), "/dev/full");

    // A disk that fills up after the headers: the file size limit stops the first sound chunk.
    const std::string limited = dir.File("limited");
    GroupJobResult result;
    {
        // The limit object lives only inside this block, so that the checks and the whole backup
        // that follow run without it.
        const testsupport::FileSizeLimit limit(16 * 1024);
        ASSERT_TRUE(limit.Set());
        result = Backup(0, 1, limited);
    }
    EXPECT_EQ(result, GroupJobResult::WriteFailed);
    EXPECT_FALSE(std::filesystem::exists(limited + ".avi"));

    // The same onto a whole backup made before: it stays byte for byte, with nothing beside it.
    ASSERT_EQ(Backup(0, 1, limited), GroupJobResult::Done);
    const auto contents = [&limited] {
        std::ifstream whole(limited + ".avi", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(whole), {});
    };
    const std::string earlier = contents();
    // The number of entries in the folder is taken before the failing run and compared afterwards,
    // which would reveal a leftover partial file under another name.
    const auto entries =
        std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator());
    {
        const testsupport::FileSizeLimit limit(16 * 1024);
        ASSERT_TRUE(limit.Set());
        result = Backup(0, 1, limited);
    }
    EXPECT_EQ(result, GroupJobResult::WriteFailed);
    EXPECT_TRUE(contents() == earlier) << "the earlier backup was changed";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()),
              entries);

    // Missing folders are not created for the target; the run fails before anything is written.
    const std::string missing = dir.File("no/such/folder/trip");
    EXPECT_EQ(Backup(0, 1, missing), GroupJobResult::OutputFailed);
    EXPECT_FALSE(std::filesystem::exists(missing + ".avi"));
}

TEST_F(BackupTest, RecordingsOutsideTheListAreSkipped)
{
    s_card->Lay(1);
    const std::vector<DirFileEntry>& list = s_card->Open();
    const std::string target = dir.File("edge");
    // Starts at the last entry, so two of the three places lie past the end; these are skipped and
    // the result is still Done.
    ASSERT_EQ(Backup(static_cast<int>(list.size()) - 1, 3, target), GroupJobResult::Done);
    // Covers places -2, -1 and 0, of which only 0 is in the list. It writes to the same target, so
    // the file opened below is the one from this run.
    ASSERT_EQ(Backup(-2, 3, target), GroupJobResult::Done);
    EXPECT_TRUE(ReadBackup(target + ".avi").opened);
}

}  // namespace
