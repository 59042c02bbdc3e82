/*
 * Drives one source state through choosing, loading, closing and the password check, without a
 * controller or a real card. The kind set last decides whether the source plays and in which mode
 * it is read. Reset separates what belongs to the source just closed from the choice made for the
 * next one, and the tests hold both halves of that rule.
 */
#include "main/SourceState.h"

#include "app/LibraryExportTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The source's own rules: which kinds play and how the library reads them, what a close keeps,
// and the card's password state.

namespace {

class SourceStateTest : public ::testing::Test {
protected:
    // No controller is made by these tests, so no export is ever called.
    const LibraryExportTable m_library{};
    // Declared after m_library, because members are built in the order of declaration and the
    // source is given that table.
    SourceState m_source{m_library};
};

TEST_F(SourceStateTest, EachKindPlaysFromHostFilesOrFromTheCard)
{
    struct Case {
        char kind;
        bool playable;
        bool hostFiles;
        int32_t mode;
    };
    // An unknown kind falls back to the card's mode while not being playable, so the mode alone
    // does not tell that there is a card to read.
    const Case cases[] = {
        {SourceState::kKindCard, true, false, SourceState::kCardSourceMode},
        {SourceState::kKindList, true, true, SourceState::kHostSourceMode},
        {SourceState::kKindFile, true, true, SourceState::kHostSourceMode},
        {'\0', false, false, SourceState::kCardSourceMode},
        {'X', false, false, SourceState::kCardSourceMode},
    };
    for (const Case& c : cases) {
        m_source.SetKind(c.kind);
        EXPECT_EQ(m_source.IsPlayable(), c.playable) << c.kind;
        EXPECT_EQ(m_source.IsHostFiles(), c.hostFiles) << c.kind;
        EXPECT_EQ(m_source.SourceMode(), c.mode) << c.kind;
    }
}

TEST_F(SourceStateTest, AResetLeavesNothingOfTheOldSourceButTheChoiceOfTheNext)
{
    // Everything that a close must forget is set first: password, file count and loaded mark.
    // Otherwise the checks after the reset would pass on the initial values.
    m_source.ChooseCardDrive(u"E:\\");
    m_source.Choice().m_strPassword = u"pw12";
    m_source.SetFileCount(3);
    m_source.MarkLoaded();
    ASSERT_TRUE(m_source.Loaded());
    EXPECT_EQ(m_source.LoadText(), u"Working");

    m_source.Reset();
    EXPECT_TRUE(m_source.Password().empty()) << "the next card asks with the empty password";
    EXPECT_FALSE(m_source.Loaded()) << "an opening proceeds only when nothing is loaded";
    EXPECT_EQ(m_source.FileCount(), 0) << "nothing is left to play";
    EXPECT_EQ(m_source.Kind(), SourceState::kKindCard);
    EXPECT_EQ(m_source.Drive(), u"E:\\");
    EXPECT_EQ(m_source.FirstDriverRoot(), u"E:\\");

    // Dropped files are chosen before the close that every opening starts with.
    m_source.ChooseFiles({u"/a/100.avi", u"/a/101.avi"});
    m_source.Reset();
    EXPECT_EQ(m_source.Kind(), SourceState::kKindList);
    EXPECT_EQ(m_source.Files(), (std::vector<std::u16string>{u"/a/100.avi", u"/a/101.avi"}));
}

TEST_F(SourceStateTest, ACardDriveRootIsKeptWithinItsRecord)
{
    EXPECT_TRUE(m_source.FirstDriverRoot().empty()) << "no drive chosen";
    const std::u16string longRoot(400, u'x');
    m_source.ChooseCardDrive(longRoot);
    ASSERT_EQ(m_source.Drivers().size(), 1u);
    // The driver record holds the root in a fixed array whose last place is left for the
    // terminator, so the root is cut to one less than its size. Drive() still returns all 400
    // characters.
    EXPECT_EQ(m_source.FirstDriverRoot(), longRoot.substr(0, std::size(driver{}.path) - 1));
    EXPECT_EQ(m_source.Drive(), longRoot);
}

TEST_F(SourceStateTest, ACardThatRefusedTheKeptPasswordAsksForOne)
{
    m_source.NotePrecheck(false);
    EXPECT_FALSE(m_source.PasswordOk());
    EXPECT_TRUE(m_source.NeedsPassword());
    EXPECT_TRUE(m_source.Choice().m_bNeedPassword) << "the source dialog reads it there";

    // The same source is told of a later success, so the refusal must not stick.
    m_source.NotePrecheck(true);
    EXPECT_TRUE(m_source.PasswordOk());
    EXPECT_FALSE(m_source.NeedsPassword());
}

}  // namespace
