#include "CardRecordings.h"
#include "MainWindowFixture.h"

#include "dialogs/backup/BackUpDlg.h"
#include "main/MainStringIds.h"
#include "card/QDiskFileIO.h"
#include "card/QDiskSystem.h"
#include "recording/WZCardAVICodec.h"
#include "support/ToolRun.h"
#include "support/card/ImageDifference.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/ReadFaultInjection.h"
#include "platform/core/Text.h"
#include "platform/controls/listview/ListViewControl.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/Window.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

// The viewer's Repair Video on a card whose second recording was cut by a power loss: the person
// ticks it in the repair list and presses Repair. A recording whose index is whole by then is
// named and left as it is; so is one the repair cannot mend, with the reason; a damaged chunk in
// the cut recording does not cost the frames behind it.

using namespace platform;
using viewermain::CardRecordingSpec;
using viewermain::MainWindowTest;
using viewermain::RecordingAt;

namespace {

constexpr uint64_t kFourGiB = 4ull << 30;
constexpr uint32_t kRunStep = WM_APP + 17;

constexpr RecordingStart kAt(int second)
{
    return {2026, 1, 1, 12, 0, second};
}

// Where recording k (from 0) starts on the card, its G-sensor records as the player reads them,
// and its index.
struct RecordingOnCard {
    uint64_t fileStart = 0;
    std::vector<uint8_t> gsensor;
    std::vector<AviIndexEntry> index;
};

RecordingOnCard ReadRecording(char letter, size_t k)
{
    RecordingOnCard found;
    QDiskSystem disk;
    if (disk.Init(static_cast<char16_t>(letter), 1) != kDiskInitOk || k >= disk.GetFileEntryList().size())
        return found;
    const DirFileEntry& entry = disk.GetFileEntryList()[k];
    const std::u16string name = FromAnsi(std::string(entry.name, 8));
    QDiskFileIO io(&disk);
    found.fileStart = io.Open(name.c_str(), u"r") ? io.WindowStart() : 0;
    io.Close();
    WZCardAVICodec reader(&disk);
    if (reader.AVIDec::Open(name.c_str(), true) == 0 && reader.GetContext()) {
        found.index = reader.GetContext()->index;
        int32_t length = 0;
        uint8_t* records = reader.ReadGSensorData(&length, nullptr);
        if (records)
            found.gsensor.assign(records, records + length);
        reader.FreeData(records);
    }
    reader.AVIDec::Close();
    disk.Release();
    return found;
}

bool WriteImage(const std::string& image, uint64_t at, const std::vector<uint8_t>& bytes)
{
    const int fd = ::open(image.c_str(), O_WRONLY | O_CLOEXEC);
    const bool written = fd >= 0 && ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at)) ==
                                        static_cast<ssize_t>(bytes.size());
    if (fd >= 0)
        ::close(fd);
    return written;
}

// The sectors that changed outside recording 1's header and the sectors behind its movie list.
std::vector<cardtest::ByteRange> ChangedElsewhere(const std::string& before, const std::string& after,
                                                  uint64_t fileStart, uint64_t indexSector)
{
    std::vector<cardtest::ByteRange> elsewhere;
    for (const cardtest::ByteRange& range : cardtest::DifferingRanges(before, after)) {
        const bool head = range.begin >= fileStart && range.end <= fileStart + 512;
        const bool index = range.begin >= fileStart + indexSector && range.end <= fileStart + indexSector + 65536;
        if (!head && !index)
            elsewhere.push_back(range);
    }
    return elsewhere;
}

class MainWindowRepairTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        ReadFaultInjection::Clear();
        MainWindowTest::TearDown();
    }
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_stepper = Make(nullptr, {0, 0, 10, 10}, WS_POPUP, [this](HWND, uint32_t message, WPARAM, LPARAM, LRESULT*) {
            if (message != kRunStep || !m_step)
                return false;
            const auto step = std::move(m_step);
            m_step = nullptr;
            step(GetActiveWindow());
            return true;
        });
        m_card = std::make_unique<cardtest::SparseCardImage>(kFourGiB);
        ASSERT_TRUE(viewermain::FormatWithCardTool(*m_card));
        std::string error;
        ASSERT_TRUE(viewermain::RecordOnCard(
            m_card->Letter(), {{RecordingAt(3, 10, kAt(0)), false}, {RecordingAt(3, 10, kAt(3)), false}}, &error))
            << error;
        m_whole = ReadRecording(m_card->Letter(), 1);
        ASSERT_FALSE(m_whole.gsensor.empty());
        ASSERT_TRUE(cardtest::CutAsPowerLoss(m_card->Path(), m_whole.fileStart, 0.6, &error)) << error;
    }

    // Where recording 1's movie list closes in the image `image`, as its header gives it.
    uint64_t IndexSector(const std::string& image) const
    {
        std::ifstream in(image, std::ios::binary);
        uint32_t length = 0;
        in.seekg(static_cast<std::streamoff>(m_whole.fileStart + kCardAviMovieLengthOffset));
        in.read(reinterpret_cast<char*>(&length), sizeof(length));
        return kCardAviMovieListOffset + uint64_t{length};
    }
    // A copy of the card as it is now, to compare with after the repair.
    std::string KeepCard()
    {
        const std::string before = m_card->Path() + ".before";
        EXPECT_TRUE(cardtest::CopyImage(m_card->Path(), before));
        return before;
    }
    CWZPLAYDlg& OpenCardWindow()
    {
        CWZPLAYDlg& window = CreateMainWindow();
        EXPECT_EQ(window.Source().Kind(), CWZPLAYDlg::kKindCard);
        EXPECT_EQ(window.Lists().Records().Count(), 2);
        EXPECT_EQ(window.Lists().Records()[1].repairable, 1) << "listed as broken";
        return window;
    }
    // Repair Video, the broken recording ticked in its list, Repair; then the job's end.
    void RepairTheBrokenRecording(CWZPLAYDlg& window)
    {
        m_step = [](HWND dialog) {
            ListViewControl& rows = *Control::Get<ListViewControl>(GetDlgItem(dialog, CBackUpDlg::kRecordingList));
            ASSERT_EQ(rows.GetItemCount(), 1) << "the cut recording is the one to repair";
            EXPECT_EQ(rows.GetItemText(0, 1), u"2026/01/01 12:00:03");
            CheckDlgButton(dialog, CBackUpDlg::kSelectAll, BST_CHECKED);
            Press(dialog, CBackUpDlg::kSelectAll);
            Press(dialog, CBackUpDlg::kAction);
        };
        PostMessage(m_stepper, kRunStep, 0, 0);
        SendMessage(window.Handle(), WM_COMMAND, MakeCommandWParam(CWZPLAYDlg::kToolRepair, 0), 0);
        EXPECT_FALSE(m_step) << "the dialog did not run";
        EXPECT_TRUE(PumpUntil([&] { return !window.Jobs().Running() && window.Lists().Records().Count() == 2; }));
    }
    // The repair says it is done, and what it kept of the recording, named by its start time; the
    // recording is listed again as one that plays.
    void RepairAndSeeItDone(CWZPLAYDlg& window)
    {
        RepairTheBrokenRecording(window);
        const std::vector<std::u16string> shown = Messages();
        ASSERT_EQ(shown.size(), 1u);
        const std::u16string done = m_app->LoadLangString(MainString::kRepairDone) +
                                    u"\nThe recording of 2026/01/01 12:00:03 was repaired. Frames kept: ";
        EXPECT_EQ(shown[0].rfind(done, 0), 0u) << "\"Repair complete!!\" stays, with what was kept";
        EXPECT_EQ(window.Lists().Records()[1].repairable, 0) << "listed again, it plays";
    }
    // The frame the power loss cut: the first whose picture's end marker (in its last 4 bytes,
    // behind which a writer may pad) it wiped. And where a chunk of the whole recording begins in
    // its file.
    size_t CutChunk() const
    {
        std::ifstream in(m_card->Path(), std::ios::binary);
        for (size_t i = 0; i < m_whole.index.size(); ++i) {
            const AviIndexEntry& entry = m_whole.index[i];
            std::string tail(4, '\0');
            in.seekg(static_cast<std::streamoff>(m_whole.fileStart + ChunkPlace(i) + 8 + entry.length - tail.size()));
            if (entry.id == kFcc00dc && (!in.read(tail.data(), 4) || tail.find('\xD9') == std::string::npos))
                return i;
        }
        return m_whole.index.size();
    }
    uint64_t ChunkPlace(size_t chunk) const { return kCardAviMovieTypeOffset + m_whole.index[chunk].offset; }
    // The message of a repair that kept `frames` of the recording's frames (at 10 a second) and
    // `sound` seconds of sound, crossed `unreadable` sectors that held `lost` frames, and left
    // the sectors from the cut chunk to the movie list's end out.
    std::u16string KeptMessage(const std::string& before, size_t frames, size_t sound, size_t unreadable = 0,
                               size_t lost = 0) const
    {
        char seconds[16];
        std::snprintf(seconds, sizeof(seconds), "%.2f", static_cast<double>(frames) / 10);
        std::string line = "The recording of 2026/01/01 12:00:03 was repaired. Frames kept: " + std::to_string(frames) +
                           " (" + seconds + " s); sound kept: " + std::to_string(sound) + " s.";
        if (unreadable != 0)
            line += " Unreadable sectors crossed: " + std::to_string(unreadable) +
                    "; frames lost in them: " + std::to_string(lost) + "; sound lost in them: 0 s.";
        const uint64_t chainEnd = ChunkPlace(CutChunk());
        line += " Sectors behind byte " + std::to_string(chainEnd) +
                " not added, as they are not this recording's chunks: " +
                std::to_string((IndexSector(before) - chainEnd) / 512) + ".";
        return m_app->LoadLangString(MainString::kRepairDone) + u"\n" + ToUtf16(line);
    }
    static void Press(HWND dialog, int id)
    {
        SendMessage(dialog, WM_COMMAND, MakeCommandWParam(id, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
    }

    std::unique_ptr<cardtest::SparseCardImage> m_card;
    RecordingOnCard m_whole;
    HWND m_stepper = nullptr;
    std::function<void(HWND)> m_step;
};

}  // namespace

TEST_F(MainWindowRepairTest, TheCutRecordingIsRepairedKeepingItsGsensorSamplesAndNothingElseChanges)
{
    const std::string before = KeepCard();
    CWZPLAYDlg& window = OpenCardWindow();

    RepairAndSeeItDone(window);
    // 10 frames a second, each second's sound behind its frames: the frames and sound before the cut.
    const size_t cut = CutChunk();
    const auto sound = static_cast<size_t>(std::count_if(m_whole.index.begin(), m_whole.index.begin() + cut,
                                                         [](const AviIndexEntry& e) { return e.id == kFcc01wb; }));
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{KeptMessage(before, cut - sound, sound)}));
    EXPECT_EQ(ReadRecording(m_card->Letter(), 1).gsensor, m_whole.gsensor);
    const std::vector<cardtest::ByteRange> changed = cardtest::DifferingRanges(before, m_card->Path());
    ASSERT_FALSE(changed.empty());
    for (const cardtest::ByteRange& range : changed) {
        EXPECT_GE(range.begin, m_whole.fileStart) << "the first recording and the card's tables stay";
        EXPECT_LE(range.end, m_whole.fileStart + kCardGsensorBlockDefault) << "the data blocks stay";
    }
}

// The viewer listed the recording as broken, and another program repaired it before the person
// pressed Repair: the viewer names it and the card stays byte for byte.
TEST_F(MainWindowRepairTest, ARecordingWholeByThenIsNamedAndLeftAsItIs)
{
    CWZPLAYDlg& window = OpenCardWindow();
    const testsupport::ToolRun other = testsupport::RunCommandLine("timeout 300 " + std::string(ONDRA_BIN_DIR) +
                                                                   "/ondra-card repair " + m_card->Path() + " 1 2>&1");
    ASSERT_EQ(other.status, 0) << other.output;
    const std::string image = m_card->Snapshot();

    RepairTheBrokenRecording(window);
    EXPECT_EQ(m_card->Snapshot(), image);
    EXPECT_EQ(Messages(),
              (std::vector<std::u16string>{u"The recording of 2026/01/01 12:00:03 needed no repair: its index is "
                                           u"whole, and it was left as it was."}))
        << "no \"Repair complete\": nothing was repaired";
    EXPECT_EQ(ReadRecording(m_card->Letter(), 1).gsensor, m_whole.gsensor);
}

// A sector of the cut recording's movie data cannot be read where a frame begins: the repair
// crosses it and indexes the frames and sound behind it; nothing but the header and the index
// change.
TEST_F(MainWindowRepairTest, AnUnreadableSectorInTheCutRecordingCostsOnlyThatChunk)
{
    const AviIndexEntry damaged = m_whole.index[m_whole.index.size() / 4];
    ASSERT_EQ(damaged.id, kFcc00dc);
    const uint64_t damagedAt = m_whole.fileStart + kCardAviMovieTypeOffset + damaged.offset;
    const std::string before = KeepCard();
    CWZPLAYDlg& window = OpenCardWindow();

    ReadFaultInjection::MakeUnreadable(damagedAt, damagedAt + 512);
    RepairAndSeeItDone(window);
    ReadFaultInjection::Clear();
    const RecordingOnCard repaired = ReadRecording(m_card->Letter(), 1);
    std::set<uint32_t> kept;
    for (const AviIndexEntry& entry : repaired.index)
        kept.insert(entry.offset);
    EXPECT_EQ(kept.count(damaged.offset), 0u);
    size_t behind = 0;
    for (size_t i = m_whole.index.size() / 4 + 1; i < m_whole.index.size(); ++i)
        behind += kept.count(m_whole.index[i].offset);
    EXPECT_GE(behind, m_whole.index.size() * 6 / 10 - m_whole.index.size() / 4 - 3) << "the chunks behind the damage";
    EXPECT_TRUE(ChangedElsewhere(before, m_card->Path(), m_whole.fileStart, IndexSector(before)).empty());
}

// The cut recording's file held an older recording (another picture size and sound rate), whose
// chunks stand behind the cut: the repair indexes the recording's own chunks before the cut, each
// as recorded, and nothing of the older one.
TEST_F(MainWindowRepairTest, ACutRecordingOverAnOlderOneKeepsOnlyItsOwnFrames)
{
    cardtest::SparseCardImage olderCard(kFourGiB);
    ASSERT_TRUE(viewermain::FormatWithCardTool(olderCard));
    RecordingOptions older = RecordingAt(4, 10, kAt(3));
    older.width = 640;
    older.height = 480;
    older.soundRate = 16160;
    std::string error;
    ASSERT_TRUE(
        viewermain::RecordOnCard(olderCard.Letter(), {{RecordingAt(3, 10, kAt(0)), false}, {older, false}}, &error))
        << error;
    const RecordingOnCard olderRecording = ReadRecording(olderCard.Letter(), 1);
    ASSERT_EQ(olderRecording.fileStart, m_whole.fileStart);
    // Where the power went: inside the frame at 60 % of the recording, as the fixture cut it.
    size_t cut = m_whole.index.size() * 6 / 10;
    while (m_whole.index[cut].id != kFcc00dc)
        ++cut;
    const AviIndexEntry& last = m_whole.index[cut];
    const uint64_t cutAt = (kCardAviMovieTypeOffset + last.offset + 8 + last.length / 2) / 512 * 512;
    const AviIndexEntry& olderLast = olderRecording.index.back();
    const uint64_t olderEnd = kCardAviMovieTypeOffset + olderLast.offset + 8 + olderLast.length;
    ASSERT_GT(olderEnd, cutAt + 4096) << "the older recording's chunks lie behind the cut";
    std::vector<uint8_t> behind(static_cast<size_t>(olderEnd - cutAt));
    {
        std::ifstream in(olderCard.Path(), std::ios::binary);
        in.seekg(static_cast<std::streamoff>(m_whole.fileStart + cutAt));
        ASSERT_TRUE(in.read(reinterpret_cast<char*>(behind.data()), static_cast<std::streamsize>(behind.size())));
    }
    ASSERT_TRUE(WriteImage(m_card->Path(), m_whole.fileStart + cutAt, behind));
    const std::string before = KeepCard();
    CWZPLAYDlg& window = OpenCardWindow();

    RepairAndSeeItDone(window);
    const RecordingOnCard repaired = ReadRecording(m_card->Letter(), 1);
    ASSERT_EQ(repaired.index.size(), cut);
    for (size_t i = 0; i < cut; ++i) {
        EXPECT_EQ(repaired.index[i].id, m_whole.index[i].id) << i;
        EXPECT_EQ(repaired.index[i].offset, m_whole.index[i].offset) << i;
        EXPECT_EQ(repaired.index[i].length, m_whole.index[i].length) << i;
    }
    EXPECT_TRUE(ChangedElsewhere(before, m_card->Path(), m_whole.fileStart, IndexSector(before)).empty());
}

// The library's reader cannot open the cut recording even with a new index (its video stream
// gives no frame rate): the viewer names it and why, lists the card again, and not one byte of
// the card changes.
TEST_F(MainWindowRepairTest, ARecordingTheRepairCannotMendIsNamedWithWhyAndLeftAsItWas)
{
    uint32_t noScale = 0;
    std::vector<uint8_t> scale(4);
    std::memcpy(scale.data(), &noScale, 4);
    ASSERT_TRUE(WriteImage(m_card->Path(), m_whole.fileStart + 128, scale));
    const std::string before = KeepCard();
    CWZPLAYDlg& window = OpenCardWindow();

    RepairTheBrokenRecording(window);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"The recording of 2026/01/01 12:00:03 was not repaired and was "
                                                       u"left as it was: the player could not open it even with a new "
                                                       u"index."}));
    EXPECT_TRUE(cardtest::DifferingRanges(before, m_card->Path()).empty());
    EXPECT_EQ(window.Lists().Records()[1].repairable, 1) << "still listed as broken";
    EXPECT_TRUE(platform::IsWindowEnabled(window.GetDlgItem(CWZPLAYDlg::kExitButton)));
}

// Every frame of the cut recording has a damaged id: the repair finds no whole frame of its own,
// names it with that cause and writes nothing.
TEST_F(MainWindowRepairTest, ACutRecordingWithNoWholeFrameIsNamedAndLeftAsItWas)
{
    std::vector<uint8_t> damagedId(4);
    std::memcpy(damagedId.data(), "00dd", 4);
    for (const AviIndexEntry& entry : m_whole.index) {
        if (entry.id == kFcc00dc) {
            ASSERT_TRUE(
                WriteImage(m_card->Path(), m_whole.fileStart + kCardAviMovieTypeOffset + entry.offset, damagedId));
        }
    }
    const std::string before = KeepCard();
    CWZPLAYDlg& window = OpenCardWindow();

    RepairTheBrokenRecording(window);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"The recording of 2026/01/01 12:00:03 was not repaired and was "
                                                       u"left as it was: it holds no whole frame."}));
    EXPECT_TRUE(cardtest::DifferingRanges(before, m_card->Path()).empty());
    EXPECT_EQ(window.Lists().Records()[1].repairable, 1) << "still listed as broken";
}

// The card cannot read five whole frames of the cut recording (a run of sectors from the header
// of one frame to the end of the fifth): the repair crosses the run and keeps every frame whose
// sectors read, and the viewer says so beside "Repair complete!!", with the unreadable sectors
// and the frames they held, in its own words.
TEST_F(MainWindowRepairTest, FiveUnreadableFramesCostOnlyThemselvesAndTheViewerSaysSo)
{
    const size_t cut = CutChunk();
    constexpr size_t kFirstLost = 12;
    constexpr size_t kLost = 5;
    for (size_t i = kFirstLost; i < kFirstLost + kLost; ++i)
        ASSERT_EQ(m_whole.index[i].id, kFcc00dc) << i;
    ASSERT_LT(kFirstLost + kLost, cut);
    const uint64_t runBegin = ChunkPlace(kFirstLost);
    const uint64_t runEnd = ChunkPlace(kFirstLost + kLost);
    const std::string before = KeepCard();
    CWZPLAYDlg& window = OpenCardWindow();

    ReadFaultInjection::MakeUnreadable(m_whole.fileStart + runBegin, m_whole.fileStart + runEnd);
    RepairTheBrokenRecording(window);
    ReadFaultInjection::Clear();
    std::vector<uint32_t> expected;
    for (size_t i = 0; i < cut; ++i) {
        if (i < kFirstLost || i >= kFirstLost + kLost)
            expected.push_back(m_whole.index[i].offset);
    }
    std::vector<uint32_t> kept;
    for (const AviIndexEntry& entry : ReadRecording(m_card->Letter(), 1).index)
        kept.push_back(entry.offset);
    EXPECT_EQ(kept, expected) << "every chunk before the cut whose sectors read";
    const auto sound = static_cast<size_t>(std::count_if(m_whole.index.begin(), m_whole.index.begin() + cut,
                                                         [](const AviIndexEntry& e) { return e.id == kFcc01wb; }));
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{
                              KeptMessage(before, cut - sound - kLost, sound, (runEnd - runBegin) / 512, kLost)}));
    EXPECT_EQ(window.Lists().Records()[1].repairable, 0) << "listed again, it plays";
    EXPECT_TRUE(ChangedElsewhere(before, m_card->Path(), m_whole.fileStart, IndexSector(before)).empty());
}
