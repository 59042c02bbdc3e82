#include "SnapshotFixture.h"
#include "main/SnapshotName.h"

#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <ctime>

using platform::ToUtf16;

namespace viewermain {
namespace {

// The proposed name counts the group row from 1, the recording by its place in the group and
// the frame in six digits; a frame before the first is 0.
TEST(SnapshotNameTest, ProposedNameTellsGroupRecordingAndFrame)
{
    EXPECT_EQ(ProposedSnapshotName(0, 2, 150), u"001-002-000150.jpg");
    EXPECT_EQ(ProposedSnapshotName(11, 1, -3), u"012-001-000000.jpg");
    EXPECT_EQ(ProposedSnapshotName(255, 40, 1234567), u"256-040-1234567.jpg");
}

// The file goes into the chosen folder under the folder's name, a dash and the name typed.
TEST(SnapshotNameTest, TargetPathCarriesTheFolderName)
{
    struct Case {
        const char* chosen;
        const char* typed;
        const char* path;
    };
    const Case cases[] = {
        {"/home/ondra/clips/001-002-000150.jpg", "001-002-000150.jpg", "/home/ondra/clips/clips-001-002-000150.jpg"},
        {"/home/ondra/clips/shot.jpg", "shot", "/home/ondra/clips/clips-shot.jpg"},
        {"/home/ondra/clips/shot", "shot", "/home/ondra/clips/clips-shot.jpg"},
        {"/home/ondra/clips/a.jpg.bak", "a.jpg.bak", "/home/ondra/clips/clips-a.jpg.bak"},
        {"/media/E:/shot.jpg", "shot.jpg", "/media/E:/E-shot.jpg"},
        {"/shot.jpg", "shot.jpg", "/shot.jpg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(SnapshotTargetPath(ToUtf16(c.chosen), ToUtf16(c.typed)), ToUtf16(c.path));
    }
}

// The group position counts the recordings of the group row and places the current one in it;
// a row without recordings has none.
TEST(SnapshotNameTest, GroupPositionPlacesTheRecordingInItsGroup)
{
    RecordTable table;
    ASSERT_EQ(LoadSnapshotRecordings(table, SnapshotRecordings()), RecordTable::LoadResult::Loaded);
    ASSERT_EQ(table.GroupCount(), 2);
    struct Case {
        int lastRecord, row, file;
        int first, count, position;
    };
    const Case cases[] = {
        {4, 0, 2, 0, 3, 2}, {4, 1, 5, 3, 2, 2}, {4, 1, 4, 3, 2, 1}, {3, 1, 4, 3, 1, 1}, {4, 7, 2, -1, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + std::to_string(c.file));
        const MapGroupPosition position = SnapshotGroupPosition(table, c.lastRecord, c.row, c.file);
        EXPECT_EQ(position.m_nFirstGroupFile, c.first);
        EXPECT_EQ(position.m_nGroupFiles, c.count);
        EXPECT_EQ(position.m_nPosInGroup, c.position);
    }
}

// The frame's moment adds the whole seconds played to the recording's start.
TEST(SnapshotNameTest, TimeAddsWholeSecondsPlayed)
{
    RecordEntry record{};
    record.start = 1715932800;
    record.frameRate = 30;
    EXPECT_EQ(SnapshotTime(record, 0), 1715932800);
    EXPECT_EQ(SnapshotTime(record, 59), 1715932801);
    EXPECT_EQ(SnapshotTime(record, 150), 1715932805);
    record.frameRate = 0;
    EXPECT_EQ(SnapshotTime(record, 150), 1715932800);
}

}  // namespace
}  // namespace viewermain
