#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "recording/MediaRecordList.h"
#include "control/WZCtrl.h"
#include "base/WzNotifications.h"
#include "support/card/FormattedCard.h"
#include "playlib/recording/ListFixtures.h"
#include "platform/ui/UiFixtures.h"

struct RecordingOptions;

namespace workertest {

// One notification as the window received it.
struct Note {
    uint32_t message;
    intptr_t value;
    bool operator==(const Note& other) const { return message == other.message && value == other.value; }
};
std::ostream& operator<<(std::ostream& out, const Note& note);

constexpr Note kDone{WM_WZ_JOB_DONE, 0};
constexpr Note kError{WM_WZ_JOB_ERROR, kWzJobErrorValue};
constexpr Note kProgress{WM_WZ_JOB_PROGRESS, 0};

// A group record as the viewer fills it.
JobGroupRecord Group(int32_t first, int32_t count, const std::u16string& target, const std::string& name = "");

// A controller whose notifications go to a headless window, and a player's recording list
// (over a stand-in engine) that its worker works on.
class WorkerTest : public uitest::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a job of one group; whether it started.
    bool Start(const JobGroupRecord& group, int32_t code, int32_t option = 0);
    // Waits for the job's end, stops the worker and returns every job notification it posted.
    std::vector<Note> Finish();
    std::vector<Note> Notes() const;
    static size_t Count(const std::vector<Note>& notes, const Note& which);

    listtest::FakeEngine m_engine;
    std::unique_ptr<MediaRecordList> m_list;
    WZCtrl m_ctrl;
    platform::HWND m_window = nullptr;
    // The records of WM_WZ_REPAIR_KEPT, copied and freed as the window received them; in the
    // notes each shows as the list index it names.
    std::vector<WzRepairKept> m_kept;
};

// A formatted card image opened in the library's card reader, with recordings laid as the
// recorder lays them (small pictures, 1 second each, on 2026-01-01 from 12:00:00 a second
// apart, the first `locked` of them locked, and the card's GPS log of their tracks) and loaded
// into the player's list in card mode.
class CardWorkerTest : public WorkerTest {
protected:
    void TearDown() override;

    void MakeCard(int recordings, int locked);
    // Lays a recording made with the given options into the card's k-th recording file; its
    // GPS records go to gps when given.
    void Lay(size_t k, const RecordingOptions& options, std::vector<uint8_t>* gps = nullptr);
    // Opens the card in the library's card reader and loads its recordings.
    int Load();
    uint64_t FileStart(const WZFileInfo& record) const;
    std::vector<uint8_t> FirstSector(const WZFileInfo& record) const;
    uint8_t LockByte(const WZFileInfo& record) const;
    const WZFileInfo& Record(size_t i) const { return m_list->GetFileInfoList()[i]; }

    std::shared_ptr<cardtest::SparseCardImage> m_card;
};

}  // namespace workertest
