/*
 * Runs the delete and unlock jobs on real files in a temporary folder. The fixture writes three
 * small files before each test and lists their paths in UTF-16; a group is then a first index into
 * that list and a count. The tests look at the job's result and at what is left on disk,
 * permissions included.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "jobs/HostRecordingJobs.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class HostRecordingJobsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"a.avi", "b.avi", ".c.avi"}) {
            std::ofstream(dir.File(name)) << "recording";
            paths.push_back(platform::ToUtf16(dir.File(name)));
        }
    }

    testsupport::TempDir dir;
    std::vector<std::u16string> paths;
    GroupJobCallbacks callbacks;
};

TEST_F(HostRecordingJobsTest, DeleteRemovesTheGroupsFilesOnly)
{
    // The group asks for indexes 1 to 5 but the list ends at 2; the surplus is passed over and the
    // result is still Done.
    ASSERT_EQ(DeleteHostRecordings(paths, {1, 5}, callbacks), GroupJobResult::Done);
    EXPECT_TRUE(fs::exists(dir.File("a.avi")));
    EXPECT_FALSE(fs::exists(dir.File("b.avi")));
    EXPECT_FALSE(fs::exists(dir.File(".c.avi")));
}

TEST_F(HostRecordingJobsTest, DeleteThatFailsIsReportedAsFailure)
{
    // With the file at index 0 gone, its deletion fails, which must not keep the job from reaching
    // index 1.
    fs::remove(dir.File("a.avi"));
    EXPECT_EQ(DeleteHostRecordings(paths, {0, 2}, callbacks), GroupJobResult::Failed);
    EXPECT_FALSE(fs::exists(dir.File("b.avi"))) << "the other files are still deleted";
}

TEST_F(HostRecordingJobsTest, EmptyListFails)
{
    EXPECT_EQ(DeleteHostRecordings({}, {0, 1}, callbacks), GroupJobResult::Failed);
    EXPECT_EQ(UnlockHostRecordings({}, {0, 1}, callbacks), GroupJobResult::Failed);
}

TEST_F(HostRecordingJobsTest, UnlockMakesReadOnlyFilesWritableAndKeepsTheRest)
{
    // Two permission bits, so that the unlock is seen to add owner_write and keep group_read
    // instead of setting a fixed mode.
    fs::permissions(dir.File(".c.avi"), fs::perms::owner_read | fs::perms::group_read);
    fs::permissions(dir.File("a.avi"), fs::perms::owner_read);
    ASSERT_EQ(UnlockHostRecordings(paths, {2, 1}, callbacks), GroupJobResult::Done);
    EXPECT_EQ(fs::status(dir.File(".c.avi")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fs::status(dir.File("a.avi")).permissions(), fs::perms::owner_read) << "outside the group";
}

TEST_F(HostRecordingJobsTest, AFileWhoseNameIsNotUtf8IsUnlockedAndDeletedLikeAnyOther)
{
    // A lone byte E9 is not valid UTF-8, so the name must come through UTF-16 and back as the same
    // bytes.
    const std::string latin1 = dir.File("caf\xE9.avi");
    std::ofstream(latin1) << "recording";
    fs::permissions(latin1, fs::perms::owner_read);
    const std::vector<std::u16string> odd{platform::ToUtf16(latin1)};
    ASSERT_EQ(UnlockHostRecordings(odd, {0, 1}, callbacks), GroupJobResult::Done);
    EXPECT_EQ(fs::status(latin1).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(DeleteHostRecordings(odd, {0, 1}, callbacks), GroupJobResult::Done);
    EXPECT_FALSE(fs::exists(latin1));
}

}  // namespace
