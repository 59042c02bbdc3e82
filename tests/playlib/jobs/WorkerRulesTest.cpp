/*
 * Checks which group jobs are refused at the call, which start and then end with an error, and
 * which run, using two recordings in a host folder instead of a card. A refused call returns
 * false, while a job that starts and cannot run posts one error note, and the tests keep these two
 * outcomes apart. Finish stops the worker between jobs; tests that need a worker still holding its
 * finished job wait on the notes themselves. The files in the folder show whether a job touched
 * anything.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/LibGlobals.h"
#include "recording/RecordingFilter.h"
#include "jobs/GroupJobCodes.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include "WorkerFixtures.h"

namespace {

using namespace workertest;

// Two short recordings copied to a host folder, loaded into the player's list.
class FolderWorkerTest : public WorkerTest {
protected:
    void SetUp() override
    {
        WorkerTest::SetUp();
        // Listed by recording time: a.avi first.
        for (const auto& [name, start] : {std::pair{"a.avi", "12:00:00"}, std::pair{"b.avi", "12:01:00"}}) {
            const testsupport::ToolRun run = testsupport::RunTool(
                "ondra-rec",
                "make " + m_dir.File(name) + " --seconds 1 --fps 5 --size 64x48 --start \"2026-01-01 " + start + "\"");
            ASSERT_EQ(run.status, 0) << run.output;
        }
        // The source mode is set before loading, because the list is then filled from that kind of
        // source.
        m_list->SetMediaSourceMode(kSourceHostFiles);
        ASSERT_EQ(m_list->LoadFileList(platform::ToUtf16(m_dir.File("")).c_str()), 2);
    }

    std::u16string Target(const std::string& name) const { return platform::ToUtf16(m_dir.File(name)); }

    // Holds both the recordings and the jobs' targets, so a test starts with exactly two files
    // here and a further one was written by a job.
    testsupport::TempDir m_dir;
};

// These jobs do start: the call returns true and the failure arrives as a note from the worker.
// Each Finish also stops the worker, without which the next case would be refused.
TEST_F(FolderWorkerTest, JobsThatCannotRunOnTheSourceReportOnlyAnError)
{
    const struct {
        const char* what;
        int32_t code;
    } cases[] = {
        {"backup needs the card", AVI_EVENT_RECORD_BY_GROUP},
        {"repair needs the card", AVI_EVENT_REPAIR_BY_GROUP},
        {"no such job", 5},
        {"no job at all", kNoGroupJob},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Start(Group(0, 2, Target("out")), c.code)) << c.what;
        EXPECT_EQ(Finish(), std::vector<Note>{kError}) << c.what;
    }
    ASSERT_TRUE(m_ctrl.BackupByTime(Target("timed").c_str()));
    EXPECT_EQ(Finish(), std::vector<Note>{kError}) << "no job backs up by time";
    // An empty or null target is turned down by the call itself, unlike the one above, which is
    // accepted and then ends with an error.
    EXPECT_FALSE(m_ctrl.BackupByTime(u""));
    EXPECT_FALSE(m_ctrl.BackupByTime(nullptr));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.File("")), {}), 2) << "nothing was written";
}

TEST_F(FolderWorkerTest, WithoutAPlayerAJobReportsAnError)
{
    // A controller as the library makes it works on the player's list; there is no player.
    ASSERT_EQ(LibGlobals::Get().player.load(), nullptr);
    // No list source is set on this controller, unlike on m_ctrl, so it falls back on the
    // library's player.
    WZCtrl ctrl;
    ctrl.SetMessageWnd(m_window, 0);
    const JobGroupRecord group = Group(0, 2, Target("track"));
    ASSERT_TRUE(ctrl.StartGroupAction(&group, 1, AVI_EVENT_KML_BY_GROUP, 0));
    // Finish and Notes cannot serve here: one stops m_ctrl, and the other expects m_ctrl as the
    // sender of every job message.
    ASSERT_TRUE(uitest::PumpUntil([&] { return !m_log->Of(WM_WZ_JOB_ERROR).empty(); }));
    ctrl.Stop();
    // Posted once the worker has stopped, so when it arrives any second error or a late done is
    // already in the log.
    ctrl.PostMessage(WM_WZ_PLAY_STOPPED, 0);
    ASSERT_TRUE(uitest::PumpUntil([&] { return !m_log->Of(WM_WZ_PLAY_STOPPED).empty(); }));
    EXPECT_EQ(m_log->Of(WM_WZ_JOB_ERROR).size(), 1u);
    EXPECT_EQ(m_log->Of(WM_WZ_JOB_ERROR)[0].lParam, kWzJobErrorValue);
    EXPECT_TRUE(m_log->Of(WM_WZ_JOB_DONE).empty());
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("track.kml")));
}

TEST_F(FolderWorkerTest, ASecondJobIsRefusedUntilTheWorkerIsStopped)
{
    ASSERT_TRUE(Start(Group(0, 2, Target("first")), AVI_EVENT_KML_BY_GROUP));
    // Waits for the end without stopping the worker, which goes on holding the finished job and so
    // refuses the next two.
    ASSERT_TRUE(uitest::PumpUntil([&] { return Count(Notes(), kDone) == 1; }));
    EXPECT_FALSE(Start(Group(0, 2, Target("second")), AVI_EVENT_KML_BY_GROUP));
    EXPECT_FALSE(Start(Group(0, 2, Target("second")), AVI_EVENT_DELETE_BY_GROUP));
    // The done note of the first job is still in the log, so this returns that job's notes, and
    // one from a refused job would raise the counts.
    const std::vector<Note> first = Finish();
    EXPECT_EQ(Count(first, kDone), 1u);
    EXPECT_EQ(Count(first, kError), 0u);
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("second.kml")));

    // Finish stopped the worker, which then takes the next job.
    ASSERT_TRUE(Start(Group(0, 2, Target("second")), AVI_EVENT_KML_BY_GROUP));
    EXPECT_EQ(Count(Finish(), kDone), 1u);
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("second.kml")));
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("a.avi"))) << "the refused delete never ran";
}

// A password set for a backup that did not run must not protect the next backup.
TEST_F(FolderWorkerTest, ABackupThatDoesNotRunLeavesNoPasswordBehind)
{
    LibGlobals& globals = LibGlobals::Get();
    ASSERT_EQ(globals.SetBackupPassword("folder-first", u""), 0);
    ASSERT_TRUE(Start(Group(0, 2, Target("out")), AVI_EVENT_RECORD_BY_GROUP));
    EXPECT_EQ(Finish(), std::vector<Note>{kError}) << "a backup needs the card";
    // The job never reached a backup, yet its end cleared the password.
    EXPECT_EQ(globals.GetProtection().protect, 0);

    ASSERT_TRUE(Start(Group(0, 2, Target("track")), AVI_EVENT_KML_BY_GROUP));
    ASSERT_TRUE(uitest::PumpUntil([&] { return Count(Notes(), kDone) == 1; }));
    // Set while the worker still holds the finished KML job, so the backup below is refused at the
    // call and never becomes a job.
    ASSERT_EQ(globals.SetBackupPassword("folder-second", u""), 0);
    EXPECT_FALSE(Start(Group(0, 2, Target("out")), AVI_EVENT_RECORD_BY_GROUP)) << "the worker still holds a job";
    // A refused start clears the password as well, so it cannot pass to a later backup.
    EXPECT_EQ(globals.GetProtection().protect, 0);
    // Called only to stop the worker and empty the log.
    Finish();
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("out.avi")));
}

TEST_F(FolderWorkerTest, TargetsMustFitTheirField)
{
    // An empty target or a null group array is refused at the call, so no job starts and nothing
    // needs to be waited for.
    EXPECT_FALSE(Start(Group(0, 2, u""), AVI_EVENT_KML_BY_GROUP));
    EXPECT_FALSE(m_ctrl.StartGroupAction(nullptr, 1, AVI_EVENT_KML_BY_GROUP, 0));

    // The longest target that fits: 253 characters and the terminator.
    const std::string folder = m_dir.File("");
    // Padded to 253 characters in all: a folder path of 20 characters gets 233 letters. The path
    // must be shorter than 253 for this to work.
    const std::string longest = folder + std::string(253 - folder.size(), 'k');
    ASSERT_TRUE(Start(Group(0, 2, platform::ToUtf16(longest)), AVI_EVENT_KML_BY_GROUP));
    EXPECT_EQ(Count(Finish(), kDone), 1u);
    EXPECT_TRUE(std::filesystem::exists(longest + ".kml"));

    // One more character leaves no terminator: the job is refused, not cut short or overrun.
    const std::string tooLong = longest + "x";
    const auto files = [&folder] { return std::distance(std::filesystem::directory_iterator(folder), {}); };
    // Three files by now: the two recordings and the KML just written.
    const auto before = files();
    // At 254 characters the field is full to its last place. The call still accepts the group, and
    // the worker reports the error.
    ASSERT_TRUE(Start(Group(0, 2, platform::ToUtf16(tooLong)), AVI_EVENT_KML_BY_GROUP));
    EXPECT_EQ(Finish(), std::vector<Note>{kError});
    EXPECT_EQ(files(), before);

    // A group after the first is held to the same rule.
    const JobGroupRecord groups[] = {Group(0, 1, platform::ToUtf16(folder + "one")),
                                     Group(1, 1, platform::ToUtf16(tooLong))};
    ASSERT_TRUE(m_ctrl.StartGroupAction(groups, 2, AVI_EVENT_KML_BY_GROUP, 0));
    EXPECT_EQ(Finish(), std::vector<Note>{kError});
    // The first group is valid but wrote nothing, so one bad target stops the whole job before any
    // output is made.
    EXPECT_FALSE(std::filesystem::exists(folder + "one.kml"));
}

TEST_F(FolderWorkerTest, HostDeleteAndUnlockEndWithDoneOnly)
{
    // For a host file, being locked means that its owner may not write to it. The file is b.avi,
    // second in the list, hence the group starting at 1.
    std::filesystem::permissions(m_dir.File("b.avi"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    ASSERT_TRUE(Start(Group(1, 1, Target("x")), AVI_EVENT_UNLOCK_BY_GROUP));
    EXPECT_EQ(Finish(), std::vector<Note>{kDone});
    EXPECT_NE(std::filesystem::status(m_dir.File("b.avi")).permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none);

    // Entry 0 is a.avi, the earlier recording; b.avi must survive.
    ASSERT_TRUE(Start(Group(0, 1, Target("x")), AVI_EVENT_DELETE_BY_GROUP));
    EXPECT_EQ(Finish(), std::vector<Note>{kDone});
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("a.avi")));
    EXPECT_TRUE(std::filesystem::exists(m_dir.File("b.avi")));
}

}  // namespace
