/*
 * Runs one group job at a time through a controller and turns the messages its window logged into
 * notes that tests can compare. The window's handler copies each WM_WZ_REPAIR_KEPT record into
 * m_kept, and Notes later pairs the logged messages with those copies by their order. For the card
 * tests it also builds a card image, writes recordings into it through the library's card reader,
 * and reads sectors straight from the image to see what a job changed. That reader is shared by
 * the whole process, so each card has to be released before another is opened.
 */
#include "WorkerFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "card/QDiskFileIO.h"
#include "card/QDiskSystem.h"
#include "CardRecording.h"
#include "GpsLogImage.h"
#include "RecordingContent.h"
#include "recording/RecordingFilter.h"
#include "platform/core/Text.h"

namespace workertest {

std::ostream& operator<<(std::ostream& out, const Note& note)
{
    // The message is printed as its offset from kWmWzBase: base + 3 with value 0 shows as {3, 0}
    // when a comparison fails.
    return out << "{" << note.message - kWmWzBase << ", " << note.value << "}";
}

JobGroupRecord Group(int32_t first, int32_t count, const std::u16string& target, const std::string& name)
{
    // Zeroed first, so that a target or name shorter than its field is followed by zeros.
    JobGroupRecord group{};
    group.first = first;
    group.count = count;
    // A target that fills the field gets no terminator. TargetsMustFitTheirField depends on this
    // to hand the job 254 characters with no end mark.
    std::copy(target.begin(), target.begin() + std::min<size_t>(target.size(), std::size(group.target)), group.target);
    std::memcpy(group.name, name.data(), std::min(name.size(), sizeof(group.name)));
    return group;
}

namespace {

// Writes parts of a card file, each at its offset.
void WriteCardFile(QDiskSystem& card, const DirFileEntry& entry,
                   const std::vector<std::pair<int64_t, std::vector<uint8_t>>>& parts)
{
    QDiskFileIO file(&card);
    // The entry's name may fill its field without a terminator, so its length is bounded by the
    // field.
    const std::u16string name = platform::FromAnsi(std::string(entry.name, strnlen(entry.name, sizeof(entry.name))));
    ASSERT_NE(file.Open(name.c_str(), u"w"), nullptr);
    // A seek that does not land on the asked offset skips the write, so no part ends up in the
    // wrong place.
    for (const auto& [at, bytes] : parts)
        EXPECT_TRUE(file.Seek(at, kFileSeekSet) == at &&
                    file.Write(bytes.data(), static_cast<int32_t>(bytes.size())) == static_cast<int32_t>(bytes.size()))
            << at;
    file.Close();
}

}  // namespace

void WorkerTest::SetUp()
{
    uitest::HeadlessTest::SetUp();
    m_window =
        Make(nullptr, {0, 0, 100, 100}, platform::WS_POPUP,
             [this](platform::HWND, uint32_t message, platform::WPARAM, platform::LPARAM lParam, platform::LRESULT*) {
                 if (message == WM_WZ_REPAIR_KEPT && lParam != 0) {
                     // The receiver owns the record and releases it as WZ_Delete does.
                     m_kept.push_back(*reinterpret_cast<const WzRepairKept*>(lParam));
                     std::free(reinterpret_cast<void*>(lParam));
                 }
                 return false;
             });
    ASSERT_NE(m_window, nullptr);
    // The window has to exist by now, because the controller posts its notifications to this
    // handle.
    m_ctrl.SetMessageWnd(m_window, 0);
    m_list = std::make_unique<MediaRecordList>(m_engine, &LibDiskSystem());
    // The worker asks for the list through this function, so it gets whatever m_list holds at that
    // moment, which is null after a reset.
    m_ctrl.Worker().SetRecordListSource([this] { return m_list.get(); });
}

void WorkerTest::TearDown()
{
    // The worker stops while the window it posts to still exists.
    m_ctrl.Stop();
    uitest::HeadlessTest::TearDown();
}

bool WorkerTest::Start(const JobGroupRecord& group, int32_t code, int32_t option)
{
    return m_ctrl.StartGroupAction(&group, 1, code, option);
}

std::vector<Note> WorkerTest::Notes() const
{
    std::vector<Note> notes;
    // Walks m_kept in step with the log: the first kept message takes m_kept[0], the next
    // m_kept[1].
    size_t kept = 0;
    for (const uitest::Logged& entry : m_log->All()) {
        const bool job = entry.message == WM_WZ_JOB_DONE || entry.message == WM_WZ_JOB_PROGRESS ||
                         entry.message == WM_WZ_JOB_ERROR || entry.message == WM_WZ_REPAIR_DONE ||
                         entry.message == WM_WZ_MAP_UPDATE || entry.message == WM_WZ_REPAIR_KEPT;
        if (job && entry.hwnd == m_window) {
            // Each job message names the controller that sent it, so one from another controller
            // to this window fails the test.
            EXPECT_EQ(entry.wParam, reinterpret_cast<platform::WPARAM>(&m_ctrl));
            const bool record = entry.message == WM_WZ_REPAIR_KEPT && kept < m_kept.size();
            // The logged lParam of a kept message is the address of a record already freed, so the
            // list index from its copy stands in for it.
            notes.push_back({entry.message, record ? m_kept[kept++].listIndex : static_cast<intptr_t>(entry.lParam)});
        }
    }
    return notes;
}

size_t WorkerTest::Count(const std::vector<Note>& notes, const Note& which)
{
    return static_cast<size_t>(std::count(notes.begin(), notes.end(), which));
}

std::vector<Note> WorkerTest::Finish()
{
    EXPECT_TRUE(uitest::PumpUntil([&] {
        const std::vector<Note> notes = Notes();
        return std::any_of(notes.begin(), notes.end(), [](const Note& note) {
            return note.message == WM_WZ_JOB_DONE || note.message == WM_WZ_JOB_ERROR;
        });
    }));
    // Once the worker's thread is gone, a marker posted now arrives after all it posted.
    m_ctrl.Stop();
    // The marker is not one of the messages Notes collects, so it does not show up in the result.
    m_ctrl.PostMessage(WM_WZ_PLAY_STOPPED, 0);
    EXPECT_TRUE(uitest::PumpUntil([&] { return !m_log->Of(WM_WZ_PLAY_STOPPED).empty(); }));
    // Read again after the marker, so that anything posted after the first end note, such as a
    // second one, is seen too.
    const std::vector<Note> notes = Notes();
    // Without this the next Finish would find this job's end note and return before its own job
    // had ended.
    m_log->Clear();
    return notes;
}

void CardWorkerTest::TearDown()
{
    m_ctrl.Stop();
    // The list was made with a pointer to the card reader, so it goes before the card is released,
    // and after the worker that uses it has stopped.
    m_list.reset();
    LibDiskSystem().Release();
    WorkerTest::TearDown();
}

void CardWorkerTest::MakeCard(int recordings, int locked)
{
    // A card of 4 GiB holds 30 recording files, one of which the GPS log takes.
    const uint64_t size = recordings < 30 ? cardtest::kFourGiB : 2 * cardtest::kFourGiB;
    m_card = std::make_shared<cardtest::SparseCardImage>(size);
    ASSERT_TRUE(cardtest::FormatRecorderCard(*m_card));
    // Lay opens the card only when none is open, so one left over from before would be written to
    // instead of the new image.
    LibDiskSystem().Release();
    if (recordings == 0)
        return;
    std::vector<std::vector<uint8_t>> segments;
    for (int k = 0; k < recordings; ++k) {
        RecordingOptions options;
        options.seconds = 1;
        options.fps = 5;
        options.width = 160;
        options.height = 120;
        options.start.second = k;
        segments.emplace_back();
        Lay(static_cast<size_t>(k), options, &segments.back());
    }
    QDiskSystem& card = LibDiskSystem();
    std::vector<uint8_t> map = m_card->Read(card.GetLockMapAddr(), kCardSectorSize);
    // The lock map has two bytes per file entry, and the second holds the lock: entry index 5 is
    // locked at byte 11.
    for (int k = 0; k < locked; ++k)
        map[2 * card.GetFileEntryList()[static_cast<size_t>(k)].index + 1] = 0x02;
    m_card->Write(card.GetLockMapAddr(), map);
    const DirFileEntry& last = card.GetFileEntryList().back();
    const std::vector<uint8_t> log = GpsLogImage(segments, last.fileLength);
    ASSERT_FALSE(log.empty());
    WriteCardFile(card, last, {{0, log}});
}

void CardWorkerTest::Lay(size_t k, const RecordingOptions& options, std::vector<uint8_t>* gps)
{
    QDiskSystem& card = LibDiskSystem();
    if (!card.IsInit()) {
        ASSERT_EQ(card.Init(m_card->Letter(), 1), kDiskInitOk);
    }
    // With 30 files k may be at most 28, which is why thirty recordings need the larger card.
    ASSERT_LT(k + 1, card.GetFileEntryList().size()) << "the last file is the GPS log's";
    RecordingContent content(options);
    CardRecording recording;
    std::string error;
    ASSERT_TRUE(MakeCardRecording(content, std::filesystem::temp_directory_path().string(), &recording, &error))
        << error;
    WriteCardFile(card, card.GetFileEntryList()[k],
                  {{0, recording.avi},
                   {kCardIqBlockDefault, recording.iqBlock},
                   {kCardGsensorBlockDefault, recording.gsensorBlock},
                   {kCardGpsBlockDefault, recording.gpsBlock}});
    // Taken from the same content as the recording, so the GPS log built from it matches the
    // recording's own track.
    if (gps)
        *gps = content.GpsBytes();
}

int CardWorkerTest::Load()
{
    QDiskSystem& card = LibDiskSystem();
    // Opened afresh, so the list is built from what the image holds now, including what a job or a
    // test wrote to it.
    card.Release();
    EXPECT_EQ(card.Init(m_card->Letter(), 1), kDiskInitOk);
    m_list->SetMediaSourceMode(kSourceCard);
    return m_list->LoadFileList(nullptr);
}

uint64_t CardWorkerTest::FileStart(const WZFileInfo& record) const
{
    // Matched by entry index, since a recording's place in the player's list need not be its place
    // in the card's file list.
    for (const DirFileEntry& entry : LibDiskSystem().GetFileEntryList())
        if (entry.index == record.entryIndex)
            return cardtest::DataAreaOf(*m_card) + static_cast<uint64_t>(FirstCluster(entry) - 2) * kCardClusterSize;
    // The test has failed by this point; the 0 only gives the caller a value to go on with.
    ADD_FAILURE() << "no card entry " << int{record.entryIndex};
    return 0;
}

std::vector<uint8_t> CardWorkerTest::FirstSector(const WZFileInfo& record) const
{
    return m_card->Read(FileStart(record), kCardSectorSize);
}

uint8_t CardWorkerTest::LockByte(const WZFileInfo& record) const
{
    // Read from the image and not from the reader's state, so it shows what really reached the
    // card: entry index 3 gives byte 7 of the map.
    return m_card->Read(LibDiskSystem().GetLockMapAddr() + 2u * record.entryIndex + 1, 1)[0];
}

}  // namespace workertest
