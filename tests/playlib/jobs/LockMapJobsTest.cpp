/*
 * Deletes and unlocks recordings on a card and checks which bytes change. SetUp lays three
 * recordings and opens the card for its list; a group is a first position in that list and a
 * count. The tests read the lock map and the start of the recordings before the job, apply the
 * expected change to the copy and compare it with the card afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "jobs/CardRecordingJobs.h"
#include "support/jobs/JobCard.h"

namespace {

using namespace jobtest;

constexpr size_t kCompared = 64 * 1024;

class LockMapJobsTest : public ::testing::Test {
protected:
    // One card serves the whole suite, so changes made by one test are still there for the next;
    // SetUp lays the recordings again for that reason.
    static void SetUpTestSuite() { s_card = new JobCard(); }
    static void TearDownTestSuite()
    {
        delete s_card;
        s_card = nullptr;
    }
    void SetUp() override
    {
        for (int k = 1; k <= 3; ++k)
            s_card->Lay(k);
        list = s_card->Open();
        callbacks.progress = [this] { ++steps; };
    }

    std::vector<uint8_t> Recording(int k) const { return s_card->Read(s_card->FileStart(k), kCompared); }
    // One sector, two bytes for each directory index with the lock byte second. The highest index,
    // 255, gives 2 * 255 + 1 = 511, the last byte.
    std::vector<uint8_t> LockMap() const { return s_card->Read(s_card->LockMapAddress(), 512); }
    uint8_t Index(int k) const { return list[static_cast<size_t>(k - 1)].index; }

    static JobCard* s_card;
    std::vector<DirFileEntry> list;
    GroupJobCallbacks callbacks;
    int steps = 0;
};

JobCard* LockMapJobsTest::s_card = nullptr;

TEST_F(LockMapJobsTest, DeleteBlanksTheHeaderAndUnlocksOnlyThatRecording)
{
    s_card->SetLockByte(Index(1), 0x08);
    s_card->SetLockByte(Index(2), 0x0A);
    s_card->SetLockByte(Index(3), 0x02);
    // The lock bytes were changed after SetUp opened the card, so it is opened again and the job
    // gets a fresh list.
    list = s_card->Open();
    const std::vector<uint8_t> first = Recording(1);
    const std::vector<uint8_t> second = Recording(2);
    const std::vector<uint8_t> third = Recording(3);
    std::vector<uint8_t> map = LockMap();

    // List position 1 is recording 2. Its lock byte 0x0A holds both lock bits, 0x08 and 0x02, and
    // ends as 0.
    ASSERT_EQ(DeleteCardRecordings(s_card->Disk(), list, {1, 1}, callbacks), GroupJobResult::Done);
    EXPECT_EQ(steps, 1);
    std::vector<uint8_t> blanked = second;
    std::fill(blanked.begin(), blanked.begin() + 512, 0);
    EXPECT_EQ(Recording(2), blanked) << "only the first sector is blanked";
    EXPECT_EQ(Recording(1), first);
    EXPECT_EQ(Recording(3), third);
    map[2u * Index(2) + 1] = 0;
    EXPECT_EQ(LockMap(), map) << "only the deleted recording's lock byte changes";
}

TEST_F(LockMapJobsTest, DeleteLeavesALockByteWithoutLockBits)
{
    s_card->SetLockByte(Index(3), 0x01);
    list = s_card->Open();
    ASSERT_EQ(DeleteCardRecordings(s_card->Disk(), list, {2, 1}, callbacks), GroupJobResult::Done);
    // 0x01 is not a lock bit, so the byte stays although the recording is deleted.
    EXPECT_EQ(s_card->LockByte(Index(3)), 0x01);
    EXPECT_EQ(s_card->Read(s_card->FileStart(3), 512), std::vector<uint8_t>(512, 0));
}

TEST_F(LockMapJobsTest, IndexesOutsideTheListCountAsStepsAndChangeNothing)
{
    const std::vector<uint8_t> map = LockMap();
    const int size = static_cast<int>(list.size());
    // Two positions just behind the list, then two before its start: each counts as a step, four
    // in all.
    ASSERT_EQ(DeleteCardRecordings(s_card->Disk(), list, {size, 2}, callbacks), GroupJobResult::Done);
    ASSERT_EQ(DeleteCardRecordings(s_card->Disk(), list, {-3, 2}, callbacks), GroupJobResult::Done);
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(LockMap(), map);
}

TEST_F(LockMapJobsTest, UnlockClearsLockBitsAndNothingElse)
{
    s_card->SetLockByte(Index(1), 0x02);
    s_card->SetLockByte(Index(2), 0x08);
    s_card->SetLockByte(Index(3), 0x01);
    list = s_card->Open();
    const std::vector<uint8_t> first = Recording(1);
    std::vector<uint8_t> map = LockMap();

    ASSERT_EQ(UnlockCardRecordings(s_card->Disk(), list, {0, 3}, callbacks), GroupJobResult::Done);
    // Unlocking reports no steps, unlike deleting.
    EXPECT_EQ(steps, 0);
    // Recordings 1 and 2 lose their lock bits; the 0x01 of recording 3 has to stay.
    map[2u * Index(1) + 1] = 0;
    map[2u * Index(2) + 1] = 0;
    EXPECT_EQ(LockMap(), map);
    EXPECT_EQ(Recording(1), first);
}

}  // namespace
