#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "card/QDiskSystem.h"
#include "recording/WZCardAVICodec.h"
#include "recording/WZCodecInstance.h"
#include "base/EventCallbacks.h"
#include "HostStrings.h"
#include "base/LibGlobals.h"
#include "jobs/GroupJobCodes.h"
#include "support/jobs/JobCard.h"
#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"
#include "support/BackupReader.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"
#include "WorkerFixtures.h"

namespace {

using namespace workertest;
using testsupport::ReadBackup;

constexpr int kRecordings = 30;

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The GPS records of list entry i with a usable fix type ('A', 'B' or 'C').
int UsableFixes(MediaRecordList& list, int32_t i, int* records)
{
    WZCodecInstance* codec = list.OpenCodecInstanceByIndex(i);
    if (!codec)
        return 0;
    int32_t length = 0;
    uint8_t* gps = codec->ReadGPSData(&length);
    int usable = 0;
    for (int32_t at = 0; gps && at + static_cast<int32_t>(kGpsRecordSize) <= length; at += kGpsRecordSize) {
        const char type = static_cast<char>(gps[at + 2]);
        usable += type == 'A' || type == 'B' || type == 'C' ? 1 : 0;
        ++*records;
    }
    codec->FreeData(gps);
    list.CloseCodecInstance(codec);
    return usable;
}

// Whether a file begins as an unprotected recording ("RIFF" and "AVI "): a protected one has
// these bytes changed.
bool BeginsPlain(const std::string& path)
{
    const std::string start = ReadText(path).substr(0, 12);
    return start.size() == 12 && start.compare(0, 4, "RIFF") == 0 && start.compare(8, 4, "AVI ") == 0;
}

int PasswordAnswer(int32_t, void* data, uintptr_t user)
{
    static_cast<PasswordRequest*>(data)->password = reinterpret_cast<const char*>(user);
    return 0;
}

// Thirty recordings of a second each, the first two locked; the jobs here only read the card,
// so its tests share it.
class CardReadingJobsTest : public CardWorkerTest {
protected:
    static void TearDownTestSuite() { s_shared.reset(); }

    void SetUp() override
    {
        CardWorkerTest::SetUp();
        if (s_shared) {
            m_card = s_shared;
        } else {
            MakeCard(kRecordings, 2);
            s_shared = m_card;
        }
        ASSERT_EQ(Load(), kRecordings);
    }

    static std::shared_ptr<cardtest::SparseCardImage> s_shared;

    std::string Target(const std::string& name) const { return m_dir.File(name); }

    testsupport::TempDir m_dir;
};

std::shared_ptr<cardtest::SparseCardImage> CardReadingJobsTest::s_shared;

TEST_F(CardReadingJobsTest, BackupOfThirtyRecordingsGivesFourteenFourteenAndTwoWithTheirGps)
{
    ASSERT_TRUE(Start(Group(0, kRecordings, platform::ToUtf16(Target("trip"))), AVI_EVENT_RECORD_BY_GROUP));
    const std::vector<Note> notes = Finish();
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front(), (Note{WM_WZ_MAP_UPDATE, 0}));
    EXPECT_EQ(notes.back(), kDone);
    EXPECT_EQ(Count(notes, kProgress), static_cast<size_t>(kRecordings)) << "one step per second of sound";
    EXPECT_EQ(notes.size(), kRecordings + 2u);

    int gpsPerRecording = 0;
    UsableFixes(*m_list, 0, &gpsPerRecording);
    ASSERT_GT(gpsPerRecording, 0);
    EXPECT_FALSE(std::filesystem::exists(Target("trip.avi")));
    const int expected[] = {14, 14, 2};
    for (int part = 0; part < 3; ++part) {
        const testsupport::BackupContents file = ReadBackup(Target("trip-" + std::to_string(part) + ".avi"));
        ASSERT_TRUE(file.opened) << part;
        EXPECT_EQ(file.audioEntries, expected[part]) << part;
        EXPECT_EQ(file.width, 160);
        EXPECT_EQ(file.height, 120);
        EXPECT_EQ(file.headerFrames, static_cast<uint32_t>(file.videoEntries)) << part;
        EXPECT_EQ(static_cast<int>(file.gpsFrames.size()), expected[part] * gpsPerRecording) << part;
    }
    EXPECT_FALSE(std::filesystem::exists(Target("trip-3.avi")));
}

TEST_F(CardReadingJobsTest, BackupWithAPasswordOpensOnlyWithItAndUsesThePasswordOnce)
{
    // The reader tries every password it remembers on a protected file, so a password that
    // opened another file in this process would open this one without asking: each run takes
    // a password of its own.
    static int s_run = 0;
    const std::string password = "worker-road" + std::to_string(++s_run);
    ASSERT_EQ(LibGlobals::Get().SetBackupPassword(password.c_str(), u"the usual"), 0);
    ASSERT_TRUE(Start(Group(3, 2, platform::ToUtf16(Target("locked"))), AVI_EVENT_RECORD_BY_GROUP));
    EXPECT_EQ(Finish().back(), kDone);
    EXPECT_EQ(LibGlobals::Get().GetProtection().protect, 0) << "the next backup is plain again";
    EXPECT_FALSE(BeginsPlain(Target("locked.avi")));

    static const char wrong[] = "worker-wrong";
    SetEventCallback(kEventKeyPassword, PasswordAnswer, reinterpret_cast<uintptr_t>(wrong));
    EXPECT_FALSE(ReadBackup(Target("locked.avi")).opened);
    SetEventCallback(kEventKeyPassword, PasswordAnswer, reinterpret_cast<uintptr_t>(password.c_str()));
    const testsupport::BackupContents file = ReadBackup(Target("locked.avi"));
    SetEventCallback(kEventKeyPassword, nullptr, 0);
    ASSERT_TRUE(file.opened);
    EXPECT_EQ(file.audioEntries, 2);

    // The second backup of the process, with no password set for it, is written plain.
    ASSERT_TRUE(Start(Group(3, 1, platform::ToUtf16(Target("plain"))), AVI_EVENT_RECORD_BY_GROUP));
    EXPECT_EQ(Finish().back(), kDone);
    EXPECT_TRUE(BeginsPlain(Target("plain.avi")));
    EXPECT_TRUE(ReadBackup(Target("plain.avi")).opened);
}

TEST_F(CardReadingJobsTest, StopDuringABackupEndsItWithTheFileFinished)
{
    ASSERT_TRUE(Start(Group(0, kRecordings, platform::ToUtf16(Target("cut"))), AVI_EVENT_RECORD_BY_GROUP));
    ASSERT_TRUE(uitest::PumpUntil([&] { return Count(Notes(), kProgress) > 0; }));
    m_ctrl.Stop();
    const std::vector<Note> notes = Finish();
    EXPECT_EQ(Count(notes, kDone), 1u);
    EXPECT_EQ(Count(notes, kError), 0u);

    // Every file present is complete, and together they hold what the job reported copying.
    int copied = 0;
    for (int part = 0; part < 3; ++part) {
        const std::string path = Target("cut-" + std::to_string(part) + ".avi");
        if (!std::filesystem::exists(path))
            continue;
        const testsupport::BackupContents file = ReadBackup(path);
        ASSERT_TRUE(file.opened) << part;
        EXPECT_EQ(file.headerFrames, static_cast<uint32_t>(file.videoEntries)) << part;
        copied += file.audioEntries;
    }
    EXPECT_EQ(static_cast<size_t>(copied), Count(notes, kProgress));
}

TEST_F(CardReadingJobsTest, BackupThatCannotWriteTellsTheUserAndReportsOnlyAnError)
{
    // The host's string tables give the message its text, as the viewer's do.
    RegisterHostStringTables();
    // A disk that fills up after the file's headers: the file size limit stops the first frames.
    std::vector<Note> notes;
    {
        const testsupport::FileSizeLimit limit(16 * 1024);
        ASSERT_TRUE(limit.Set());
        ASSERT_TRUE(Start(Group(0, 2, platform::ToUtf16(Target("full"))), AVI_EVENT_RECORD_BY_GROUP));
        notes = Finish();
    }
    ASSERT_FALSE(notes.empty());
    EXPECT_EQ(notes.front(), (Note{WM_WZ_MAP_UPDATE, 0}));
    // The failure is the output's, not the card's.
    const Note outputError{WM_WZ_JOB_ERROR, kWzJobOutputValue};
    EXPECT_EQ(notes.back(), outputError);
    EXPECT_EQ(Count(notes, kDone), 0u);
    EXPECT_EQ(Count(notes, outputError), 1u);
    EXPECT_EQ(Count(notes, kError), 0u);
    EXPECT_FALSE(std::filesystem::exists(Target("full.avi"))) << "no backup that looks complete is left";

    const std::vector<platform::ShownMessageBox> boxes = m_backend->MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].request.text, u"ディスクの容量を確認してください。");
    EXPECT_EQ(boxes[0].request.type & platform::MB_ICONMASK, platform::MB_ICONINFORMATION);
}

TEST_F(CardReadingJobsTest, GroupKmlHasOneCrLfCoordinateLinePerUsableFix)
{
    const JobGroupRecord groups[] = {Group(0, 3, platform::ToUtf16(Target("morning")), "Morning"),
                                     Group(3, 1, platform::ToUtf16(Target("noon")), "Noon")};
    ASSERT_TRUE(m_ctrl.StartGroupAction(groups, 2, AVI_EVENT_KML_BY_GROUP, 0));
    const std::vector<Note> notes = Finish();
    EXPECT_EQ(notes, (std::vector<Note>{kProgress, kProgress, kProgress, kDone}));

    int records = 0;
    int usable = 0;
    for (int32_t i = 0; i < 3; ++i)
        usable += UsableFixes(*m_list, i, &records);
    ASSERT_GT(usable, 0);
    const std::string kml = ReadText(Target("morning.kml"));
    EXPECT_NE(kml.find("<name>Morning</name>\r\n"), std::string::npos);
    EXPECT_EQ(std::regex_search(kml, std::regex("[^\r]\n")), false) << "every line ends with CR LF";
    const std::regex coordinate("-?[0-9]+\\.[0-9]{6},-?[0-9]+\\.[0-9]{6},30\r\n");
    const auto lines = std::distance(std::sregex_iterator(kml.begin(), kml.end(), coordinate), std::sregex_iterator());
    EXPECT_EQ(lines, usable);
    EXPECT_NE(ReadText(Target("noon.kml")).find("<name>Noon</name>"), std::string::npos);
}

TEST_F(CardReadingJobsTest, GpsLogExportWritesOneFilePerDay)
{
    std::vector<GPSLOG_LIST> segments = LibDiskSystem().LoadGpsLogList();
    ASSERT_EQ(segments.size(), static_cast<size_t>(kRecordings));
    // A segment moved to the next day starts a second file.
    segments.back().start[2] = 2;
    ASSERT_TRUE(m_ctrl.SetGpsLogList(segments));
    JobGroupRecord folder = Group(0, 0, platform::ToUtf16(m_dir.File("")));
    ASSERT_TRUE(m_ctrl.StartGroupAction(&folder, 0, AVI_EVENT_KML_BY_GPSLOG, 0));
    EXPECT_EQ(Finish(), std::vector<Note>{kDone});
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("Gps_Log20260101.kml")));
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("Gps_Log20260102.kml")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.File("")), {}), 2);
}

// Four recordings, the first two locked; each test changes the card.
class CardChangingJobsTest : public CardWorkerTest {
protected:
    void SetUp() override
    {
        CardWorkerTest::SetUp();
        MakeCard(4, 2);
        ASSERT_EQ(Load(), 4);
    }
};

TEST_F(CardChangingJobsTest, DeleteBlanksTheHeaderAndClearsTheLockOfTheChosenRecordingsOnly)
{
    ASSERT_EQ(LockByte(Record(0)), 0x02);
    ASSERT_EQ(LockByte(Record(1)), 0x02);
    std::vector<std::vector<uint8_t>> before;
    for (size_t i = 0; i < 4; ++i)
        before.push_back(FirstSector(Record(i)));
    const JobGroupRecord groups[] = {Group(0, 1, u"unused"), Group(2, 1, u"unused")};
    ASSERT_TRUE(m_ctrl.StartGroupAction(groups, 2, AVI_EVENT_DELETE_BY_GROUP, 0));
    EXPECT_EQ(Finish(), (std::vector<Note>{kProgress, kProgress, kDone}));

    EXPECT_EQ(FirstSector(Record(0)), std::vector<uint8_t>(kCardSectorSize, 0));
    EXPECT_EQ(FirstSector(Record(2)), std::vector<uint8_t>(kCardSectorSize, 0));
    EXPECT_EQ(LockByte(Record(0)), 0);
    EXPECT_EQ(FirstSector(Record(1)), before[1]);
    EXPECT_EQ(FirstSector(Record(3)), before[3]);
    EXPECT_EQ(LockByte(Record(1)), 0x02);
    EXPECT_EQ(Load(), 2) << "the deleted recordings are no longer listed";
}

TEST_F(CardChangingJobsTest, UnlockClearsTheLockBitsAndNothingElse)
{
    std::vector<std::vector<uint8_t>> before;
    for (size_t i = 0; i < 4; ++i)
        before.push_back(FirstSector(Record(i)));
    ASSERT_TRUE(Start(Group(0, 3, u"unused"), AVI_EVENT_UNLOCK_BY_GROUP));
    EXPECT_EQ(Finish(), std::vector<Note>{kDone});
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(LockByte(Record(i)), 0) << i;
        EXPECT_EQ(FirstSector(Record(i)), before[i]) << i;
    }
}

// A movie list that does not end at a sector boundary is not the recorder's: the repair leaves
// the recording as it was and names it with the reason; the job then ends as failed.
TEST_F(CardChangingJobsTest, RepairThatRefusesARecordingReportsAnErrorAndChangesNothing)
{
    const uint64_t start = FileStart(Record(1));
    std::vector<uint8_t> movieLength = m_card->Read(start + 504, 4);
    uint32_t indexPlace = 0;
    std::memcpy(&indexPlace, movieLength.data(), 4);
    // Its index blanked, so that no index of its own tells where its movie list ends.
    m_card->Write(start + 500 + indexPlace, std::vector<uint8_t>(512, 0));
    ++movieLength[0];
    m_card->Write(start + 504, movieLength);
    const std::vector<uint8_t> before = m_card->Read(start, 1 << 20);
    ASSERT_TRUE(Start(Group(1, 1, u"unused"), AVI_EVENT_REPAIR_BY_GROUP));
    const Note refused{WM_WZ_JOB_PROGRESS, WzRepairRefusedValue(1, WzRepairRefusal::MovieOutsideFile)};
    EXPECT_EQ(Finish(), (std::vector<Note>{
                            kProgress, refused, {WM_WZ_REPAIR_DONE, 0}, {WM_WZ_JOB_ERROR, kWzJobNotRepairedValue}}))
        << "the first step is sent before the work";
    EXPECT_EQ(m_card->Read(start, 1 << 20), before);
}

// Opened read-only, the card plays as before, but the jobs that would change it say so and
// write nothing.
TEST_F(CardChangingJobsTest, JobsThatWriteRefuseACardThatMayOnlyBeRead)
{
    LibDiskSystem().Release();
    m_card->RegisterReadOnly(true);
    ASSERT_EQ(Load(), 4);
    ASSERT_TRUE(LibDiskSystem().IsReadOnly());
    const std::string before = m_card->Snapshot();
    const Note readOnly{WM_WZ_JOB_ERROR, kWzJobReadOnlyValue};
    for (const int32_t code : {AVI_EVENT_DELETE_BY_GROUP, AVI_EVENT_UNLOCK_BY_GROUP, AVI_EVENT_REPAIR_BY_GROUP}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(Start(Group(0, 2, u"unused"), code));
        EXPECT_EQ(Finish(), std::vector<Note>{readOnly});
    }
    EXPECT_EQ(m_card->Snapshot(), before);
    EXPECT_EQ(LockByte(Record(0)), 0x02);

    // A backup only reads the card.
    testsupport::TempDir target;
    ASSERT_TRUE(Start(Group(2, 1, platform::ToUtf16(target.File("copy"))), AVI_EVENT_RECORD_BY_GROUP));
    EXPECT_EQ(Count(Finish(), kDone), 1u);
    EXPECT_EQ(m_card->Snapshot(), before);
}

TEST_F(CardChangingJobsTest, CardJobsRefuseToStartWithoutTheCard)
{
    LibDiskSystem().Release();
    EXPECT_FALSE(Start(Group(0, 1, u"/tmp/never"), AVI_EVENT_RECORD_BY_GROUP));
    EXPECT_FALSE(Start(Group(0, 1, u"unused"), AVI_EVENT_DELETE_BY_GROUP));
    m_ctrl.PostMessage(WM_WZ_PLAY_STOPPED, 0);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !m_log->Of(WM_WZ_PLAY_STOPPED).empty(); }));
    EXPECT_TRUE(Notes().empty()) << "a job that did not start posts nothing";
}

}  // namespace

namespace {

// A recording cut off mid-write, laid one chunk per sector as the recorder writes, beside a
// whole one.
class CardRepairJobTest : public WorkerTest {
protected:
    void TearDown() override
    {
        m_ctrl.Stop();
        m_list.reset();
        LibDiskSystem().Release();
        WorkerTest::TearDown();
    }

    const WZFileInfo& Record(size_t i) const { return m_list->GetFileInfoList()[i]; }

    jobtest::JobCard m_card;
};

TEST_F(CardRepairJobTest, CutOffRecordingIsRepairedAndTheJobEndsWithRepairDoneThenDone)
{
    jobtest::RecordingShape cut;
    cut.indexed = false;
    cut.trailingFrames = 3;
    cut.lastChunkBytes = 40;
    m_card.Lay(1, cut);
    m_card.Lay(2);
    ASSERT_EQ(LibDiskSystem().Init(m_card.Letter(), 1), kDiskInitOk);
    m_list->SetMediaSourceMode(kSourceCard);
    ASSERT_EQ(m_list->LoadFileList(nullptr), 2);
    const bool cutFirst = std::u16string(Record(0).path).rfind(u"PICT0001", 0) == 0;
    const int32_t cutAt = cutFirst ? 0 : 1;

    ASSERT_TRUE(Start(Group(cutAt, 1, u"unused"), AVI_EVENT_REPAIR_BY_GROUP));
    EXPECT_EQ(Finish(),
              (std::vector<Note>{kProgress, {WM_WZ_REPAIR_KEPT, cutAt}, kProgress, {WM_WZ_REPAIR_DONE, 0}, kDone}))
        << "what it kept, right before its step";
    ASSERT_EQ(m_kept.size(), 1u);
    EXPECT_EQ(m_kept[0].frames, 7u) << "five, and two of the three after the sound";
    EXPECT_EQ(m_kept[0].soundSeconds, 1u);
    EXPECT_DOUBLE_EQ(m_kept[0].seconds, 7 / 5.0);

    // It now plays to its last complete frame: five, the sound, and two of the three after it (the
    // third was cut).
    LibDiskSystem().Release();
    ASSERT_EQ(LibDiskSystem().Init(m_card.Letter(), 1), kDiskInitOk);
    WZCardAVICodec reader(&LibDiskSystem());
    ASSERT_EQ(reader.AVIDec::Open(u"PICT0001", true), 0);
    const std::vector<AviIndexEntry>& index = reader.GetContext()->index;
    ASSERT_EQ(index.size(), 8u);
    chunk_buf_t* chunk = nullptr;
    ASSERT_NE(reader.ReadChunkDataByIndex(&chunk, 7), nullptr);
    EXPECT_EQ(std::vector<uint8_t>(chunk->data, chunk->data + chunk->length), jobtest::FrameBytes(1, 6));
    reader.FreeChunk(chunk);
}

}  // namespace
