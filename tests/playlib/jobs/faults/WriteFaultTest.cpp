#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "card/CDiskSystem.h"
#include "card/TimeZoneHours.h"
#include "recording/WZCardAVICodec.h"
#include "FirstVolumeTemplate.h"
#include "jobs/CardBackup.h"
#include "jobs/CardRecordingJobs.h"
#include "jobs/CardRecordingName.h"
#include "jobs/KmlByGpsLog.h"
#include "jobs/KmlByGroup.h"
#include "FaultCard.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "platform/core/WriteFaultInjection.h"

namespace {

using faulttest::FaultCard;
using platform::WriteFaultInjection;
using Fault = WriteFaultInjection::Fault;

// What every run works on: the card, and a folder for the files the jobs write.
struct Workspace {
    FaultCard card;
    testsupport::TempDir out;

    std::u16string Target(const std::string& name) const { return platform::ToUtf16(out.File(name)); }
    std::vector<std::string> OutputFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out.Path()))
            names.push_back(entry.path().string());
        return names;
    }
    // The card as it was, opened in the reader as the controller has it before any job.
    void Reset()
    {
        card.Restore();
        for (const std::string& name : OutputFiles())
            std::filesystem::remove(name);
        list = card.Card().Open();
    }

    std::vector<DirFileEntry> list;
    // The files a run without faults wrote, by path.
    std::map<std::string, std::string> cleanOutputs;
};

// The player's recordings as the KML export reads them: card recordings by list index.
class CardRecordings : public KmlRecordings {
public:
    CardRecordings(QDiskSystem& disk, const std::vector<DirFileEntry>& list) : m_disk(disk), m_list(list) {}
    WZCodecInstance* OpenCodec(int32_t index) override
    {
        m_codec.reset();
        if (index < 0 || static_cast<size_t>(index) >= m_list.size())
            return nullptr;
        m_codec = std::make_unique<WZCardAVICodec>(&m_disk);
        const std::u16string name = CardRecordingName(m_list[static_cast<size_t>(index)]);
        if (m_codec->AVIDec::Open(name.c_str(), true) != 0)
            m_codec.reset();
        return m_codec.get();
    }
    void CloseCodec() override { m_codec.reset(); }

private:
    QDiskSystem& m_disk;
    const std::vector<DirFileEntry>& m_list;
    std::unique_ptr<WZCardAVICodec> m_codec;
};

class CountingReport : public KmlJobReport {
public:
    void Progress() override {}
    void Done() override { ++done; }
    bool Running() const override { return true; }
    int done = 0;
};

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool Format(Workspace& w)
{
    CDiskSystem tools;
    int error = 0;
    return tools.DoFormat(w.card.Drive(), kFirstVolumeTemplate, kFirstVolumeTemplateSize, nullptr, 0, &error) &&
           error == 0;
}

bool RemoveFormat(Workspace& w)
{
    return CDiskSystem().DoRmvFormat(w.card.Drive(), nullptr, 0);
}

bool SetPassword(Workspace& w)
{
    return CDiskSystem().SetPasswd(w.card.Drive(), u"", u"secret") == kCardToolOk;
}

bool SetTimeZone(Workspace& w)
{
    // Hours other than the ones the format stored, so that the sector is written.
    const int8_t hours = ComputerTimeZoneHours() == 7 ? 8 : 7;
    return CDiskSystem().TimeZoneSetting(w.card.Drive(), hours) == hours;
}

bool SetDevice(Workspace& w)
{
    return CDiskSystem().DeviceSetting(w.card.Drive(), 0, 0, 1, 1, 3, 4, 5) == kCardToolOk;
}

bool UploadFirmware(Workspace& w)
{
    std::vector<uint8_t> image(250000, 0x5A);
    std::memcpy(image.data(), "WZBOOT", 6);
    return CDiskSystem().FWUpdate(w.card.Drive(), image.data(), static_cast<uint32_t>(image.size()), 0x1234, 0, 0) ==
           kCardToolOk;
}

// The card jobs work on the reader's list, opened first as the controller has it.
template <GroupJobResult (*Job)(QDiskSystem&, const std::vector<DirFileEntry>&, GroupJobRange,
                                const GroupJobCallbacks&)>
bool CardJobOnSecond(Workspace& w)
{
    return Job(w.card.Card().Disk(), w.list, {1, 1}, GroupJobCallbacks()) == GroupJobResult::Done;
}

bool Backup(Workspace& w, const ProtectionRecord* protection)
{
    CardBackup backup(w.card.Card().Disk(), protection, GroupJobCallbacks(), BackupPictures());
    return backup.Run(w.list, {0, faulttest::kRecordings}, w.Target("trip")) == GroupJobResult::Done;
}

bool PlainBackup(Workspace& w)
{
    return Backup(w, nullptr);
}

bool ProtectedBackup(Workspace& w)
{
    ProtectionRecord protection{};
    protection.protect = 1;
    std::strcpy(protection.password, "pw");
    return Backup(w, &protection);
}

bool KmlOfGroup(Workspace& w)
{
    CardRecordings recordings(w.card.Card().Disk(), w.list);
    CountingReport report;
    const std::vector<KmlGroup> groups = {{0, faulttest::kRecordings, w.Target("trip"), "trip"}};
    return KmlByGroup(groups, recordings, report) && report.done == 1;
}

bool KmlOfGpsLog(Workspace& w)
{
    QDiskSystem& disk = w.card.Card().Disk();
    CountingReport report;
    const std::vector<GPSLOG_LIST> segments = disk.LoadGpsLogList();
    return segments.size() == 2 && KmlByGpsLog(disk, segments, w.Target(""), report) && report.done == 1 &&
           w.OutputFiles().size() == 2;
}

// Any file a failed job leaves must not pass for a finished one.
void NoFinishedLookingFile(Workspace& w, const std::string& where)
{
    EXPECT_TRUE(w.OutputFiles().empty()) << where << ": a failed backup leaves no file";
}

// A KML file left behind that ends as a finished one must be what the clean run wrote: a day
// or group finished before the failure stays, the one being written does not pass for finished.
void NoFinishedLookingKml(Workspace& w, const std::string& where)
{
    const std::string end = "</kml>\r\n";
    for (const std::string& path : w.OutputFiles()) {
        const std::string text = ReadText(path);
        if (text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0) {
            EXPECT_EQ(text, w.cleanOutputs[path]) << where << ": " << path << " looks finished but is not whole";
        }
    }
}

constexpr int kWholeCard = -1;
constexpr int kNoRecording = 0;

// A writing path: its operation, the recording it may change (the formats change them all),
// and what is checked of the files it leaves after a failure.
struct WritePath {
    const char* name;
    bool (*run)(Workspace&);
    int target;
    void (*afterFailure)(Workspace&, const std::string&);
};

std::ostream& operator<<(std::ostream& out, const WritePath& path)
{
    return out << path.name;
}

const WritePath kPaths[] = {
    {"Format", Format, kWholeCard, nullptr},
    {"RemoveFormat", RemoveFormat, kWholeCard, nullptr},
    {"Password", SetPassword, kNoRecording, nullptr},
    {"TimeZone", SetTimeZone, kNoRecording, nullptr},
    {"DeviceSettings", SetDevice, kNoRecording, nullptr},
    {"Firmware", UploadFirmware, kNoRecording, nullptr},
    {"Delete", CardJobOnSecond<DeleteCardRecordings>, 2, nullptr},
    {"Unlock", CardJobOnSecond<UnlockCardRecordings>, 2, nullptr},
    {"Repair", CardJobOnSecond<RepairCardRecordings>, 2, nullptr},
    {"Backup", PlainBackup, kNoRecording, NoFinishedLookingFile},
    {"ProtectedBackup", ProtectedBackup, kNoRecording, NoFinishedLookingFile},
    {"KmlByGroup", KmlOfGroup, kNoRecording, NoFinishedLookingKml},
    {"KmlByGpsLog", KmlOfGpsLog, kNoRecording, NoFinishedLookingKml},
};

bool IsReaderCode(int result)
{
    return result == kDiskInitNoDrive || result == kDiskInitNotOpened || result == kDiskInitBadMBR ||
           result == kDiskInitBadVBR || result == kDiskInitNotRecorderCard || result == kDiskInitNoFileTable;
}

class WriteFaultTest : public ::testing::TestWithParam<WritePath> {
protected:
    static void SetUpTestSuite() { s_workspace = new Workspace(); }
    static void TearDownTestSuite()
    {
        delete s_workspace;
        s_workspace = nullptr;
    }
    void TearDown() override { WriteFaultInjection::Disarm(); }

    // The writes and flushes of a run without faults.
    uint64_t CountWrites()
    {
        Workspace& w = *s_workspace;
        w.Reset();
        WriteFaultInjection::Arm(Fault::None);
        const bool done = GetParam().run(w);
        const uint64_t writes = WriteFaultInjection::Operations();
        WriteFaultInjection::Disarm();
        EXPECT_TRUE(done) << "the clean run succeeds";
        w.cleanOutputs.clear();
        for (const std::string& path : w.OutputFiles())
            w.cleanOutputs[path] = ReadText(path);
        return done ? writes : 0;
    }

    // The card after a failed run: it opens with the recordings it listed before, or the
    // reader refuses it with one of its codes; no recording but the target changed.
    void CheckCard(const FaultCard::Opened& before, const std::map<int, uint64_t>& digests, const std::string& where)
    {
        Workspace& w = *s_workspace;
        const FaultCard::Opened after = w.card.OpenInReader();
        if (after.result == kDiskInitOk)
            EXPECT_EQ(after.names, before.names) << where << ": the card opens with another list";
        else
            EXPECT_TRUE(IsReaderCode(after.result)) << where << ": reader result " << after.result;
        if (GetParam().target == kWholeCard)
            return;
        for (const auto& [k, digest] : digests) {
            if (k != GetParam().target) {
                EXPECT_EQ(w.card.RecordingDigest(k), digest) << where << ": recording " << k << " changed";
            }
        }
    }

    static Workspace* s_workspace;
};

Workspace* WriteFaultTest::s_workspace = nullptr;

TEST_P(WriteFaultTest, EachFailedWriteFailsTheOperationAndHarmsNoOtherRecording)
{
    const WritePath& path = GetParam();
    Workspace& w = *s_workspace;
    const uint64_t writes = CountWrites();
    ASSERT_GT(writes, 0u);
    w.Reset();
    const FaultCard::Opened before = w.card.OpenInReader();
    ASSERT_EQ(before.result, kDiskInitOk);
    const std::map<int, uint64_t> digests = w.card.RecordingDigests();

    for (const Fault fault : {Fault::FailOne, Fault::DeviceGone}) {
        for (uint64_t n = 1; n <= writes; ++n) {
            const std::string where = std::string(path.name) +
                                      (fault == Fault::FailOne ? ", write " : ", device gone at write ") +
                                      std::to_string(n) + " of " + std::to_string(writes);
            w.Reset();
            WriteFaultInjection::Arm(fault, n);
            const bool done = path.run(w);
            WriteFaultInjection::Disarm();
            EXPECT_FALSE(done) << where << ": reported success";
            CheckCard(before, digests, where);
            if (path.afterFailure)
                path.afterFailure(w, where);
        }
    }
}

// The backup's target disk fills up: at the file's first write, half way, and at its last one.
// The job ends with the result for which the worker asks the user to check the disk's capacity.
class FullBackupDiskTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_workspace = new Workspace(); }
    static void TearDownTestSuite()
    {
        delete s_workspace;
        s_workspace = nullptr;
    }
    void TearDown() override { WriteFaultInjection::Disarm(); }

    static Workspace* s_workspace;
};

Workspace* FullBackupDiskTest::s_workspace = nullptr;

TEST_F(FullBackupDiskTest, FailsWithTheDiskCapacityResultAndLeavesNoFile)
{
    Workspace& w = *s_workspace;
    w.Reset();
    WriteFaultInjection::Arm(Fault::None);
    ASSERT_TRUE(PlainBackup(w));
    const uint64_t writes = WriteFaultInjection::Operations();
    WriteFaultInjection::Disarm();
    ASSERT_GT(writes, 2u);

    for (const uint64_t n : {uint64_t{1}, writes / 2, writes}) {
        w.Reset();
        CardBackup backup(w.card.Card().Disk(), nullptr, GroupJobCallbacks(), BackupPictures());
        WriteFaultInjection::Arm(Fault::NoSpace, n);
        const GroupJobResult result = backup.Run(w.list, {0, faulttest::kRecordings}, w.Target("trip"));
        const uint32_t error = platform::LastError();
        WriteFaultInjection::Disarm();
        EXPECT_EQ(result, GroupJobResult::WriteFailed) << "full at write " << n;
        EXPECT_EQ(error, platform::kErrorDiskFull) << "full at write " << n;
        EXPECT_TRUE(w.OutputFiles().empty()) << "full at write " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(WritingPaths, WriteFaultTest, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<WritePath>& info) { return std::string(info.param.name); });

}  // namespace
