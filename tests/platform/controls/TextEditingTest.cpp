/*
 * Tests the editing model and the edit geometry without a window or a font. The model holds the
 * text, an anchor and a caret, the length limit, undo and the scroll position, and the tests
 * change it by calls and read the result. The geometry functions get a measuring function that
 * makes each character 10 wide, so positions can be worked out by hand.
 */
#include "platform/controls/EditGeometry.h"
#include "platform/controls/TextEditing.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// The selection has to come second, since SetText puts the caret back to 0. The anchor may lie
// behind the caret or in front of it, which is how a backwards selection is made.
TextEditModel ModelWith(std::u16string_view text, size_t anchor, size_t caret)
{
    TextEditModel model;
    model.SetText(text);
    model.Select(anchor, caret);
    return model;
}

struct InsertCase {
    const char* name;
    std::u16string text;
    size_t anchor, caret, limit;
    std::u16string insert;
    std::u16string expected;
    size_t expectedCaret;
    TextEditModel::Change change;
};

TEST(TextEditModel, ReplacingTheSelectionKeepsWithinTheLimit)
{
    // The limit counts what remains after the selection is removed. In the fifth case "abcde"
    // loses "bcd", which leaves 2 characters and room for 3 of the limit of 5, so "XYZ" goes in
    // and the caret ends at 1 + 3 = 4. Truncated is the answer even when nothing at all fits.
    const InsertCase cases[] = {
        {"into the middle", u"abef", 2, 2, 100, u"cd", u"abcdef", 4, TextEditModel::Change::Inserted},
        {"over a backwards selection", u"abXXef", 4, 2, 100, u"cd", u"abcdef", 4, TextEditModel::Change::Inserted},
        {"cut at the limit", u"abc", 3, 3, 5, u"defg", u"abcde", 5, TextEditModel::Change::Truncated},
        {"nothing fits", u"abcde", 5, 5, 5, u"f", u"abcde", 5, TextEditModel::Change::Truncated},
        {"the selection makes room", u"abcde", 1, 4, 5, u"XYZW", u"aXYZe", 4, TextEditModel::Change::Truncated},
        {"empty insert deletes", u"abcde", 1, 4, 100, u"", u"ae", 1, TextEditModel::Change::Inserted},
        {"empty insert, no selection", u"abc", 1, 1, 100, u"", u"abc", 1, TextEditModel::Change::Unchanged},
    };
    for (const InsertCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextEditModel model = ModelWith(c.text, c.anchor, c.caret);
        model.SetLimit(c.limit);
        // This previews the result without changing the model, so it has to run before the
        // replacement and agree with it.
        EXPECT_EQ(model.TextAfterReplace(c.insert), c.expected);
        EXPECT_EQ(model.ReplaceSelection(c.insert), c.change);
        EXPECT_EQ(model.Text(), c.expected);
        EXPECT_EQ(model.Caret(), c.expectedCaret);
        EXPECT_FALSE(model.HasSelection());
        // An insert that leaves the text as it was must not mark it as modified.
        EXPECT_EQ(model.Modified(), c.expected != c.text);
    }
}

TEST(TextEditModel, SetTextIgnoresTheLimitAndForgetsUndoAndModified)
{
    TextEditModel model;
    model.SetLimit(3);
    model.ReplaceSelection(u"ab");
    ASSERT_TRUE(model.CanUndo());
    model.SetText(u"longer than three");
    EXPECT_EQ(model.Text(), u"longer than three");
    EXPECT_EQ(model.Caret(), 0u);
    EXPECT_FALSE(model.CanUndo());
    EXPECT_FALSE(model.Modified());
    // Still full: typing adds nothing.
    EXPECT_EQ(model.ReplaceSelection(u"x"), TextEditModel::Change::Truncated);
    // The text has 17 characters against a limit of 3. The room left must count as none: an
    // unsigned 3 - 17 would wrap to a huge number and let the character in.
    EXPECT_EQ(model.Text(), u"longer than three");
    // A limit of 0 stands for the largest possible one, not for an empty text.
    model.SetLimit(0);
    EXPECT_EQ(model.Limit(), TextEditModel::kMaximumLimit);
}

TEST(TextEditModel, BackspaceAndDeleteTakeTheSelectionOrOneCharacter)
{
    TextEditModel model = ModelWith(u"abc", 0, 0);
    EXPECT_FALSE(model.DeleteBackward());
    EXPECT_TRUE(model.DeleteForward());
    EXPECT_EQ(model.Text(), u"bc");
    model.MoveCaret(2, false);
    EXPECT_FALSE(model.DeleteForward());
    EXPECT_TRUE(model.DeleteBackward());
    EXPECT_EQ(model.Text(), u"b");
    model.SetText(u"hello world");
    model.Select(2, 8);
    EXPECT_TRUE(model.DeleteBackward());
    // Positions 2 to 7 are removed, "llo wo", which leaves "he" and "rld" with the caret where the
    // selection began.
    EXPECT_EQ(model.Text(), u"herld");
    EXPECT_EQ(model.Caret(), 2u);
}

TEST(TextEditModel, WordMovesStopAtWordStartsAndSkipBlanks)
{
    const std::u16string text = u"one  two,three _x";
    struct Case {
        size_t from, left, right;
    };
    // Positions: o0 n1 e2 _3 _4 t5 w6 o7 ,8 t9 .. e13 _14 _15 x16 end 17
    const Case cases[] = {
        {0, 0, 5}, {2, 0, 5}, {5, 0, 8}, {7, 5, 8}, {8, 5, 9}, {9, 8, 15}, {14, 9, 15}, {17, 15, 17},
    };
    TextEditModel model;
    model.SetText(text);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(model.WordLeft(c.from), c.left);
        EXPECT_EQ(model.WordRight(c.from), c.right);
    }
    model.SelectWordAt(6);
    EXPECT_EQ(model.SelectedText(), u"two");
    // On a blank, the whole run of blanks is selected.
    model.SelectWordAt(3);
    EXPECT_EQ(model.SelectedText(), u"  ");
    // A position beyond the end is treated as the end and selects the last word.
    model.SelectWordAt(99);
    EXPECT_EQ(model.SelectedText(), u"_x");
}

TEST(TextEditModel, TypingIsOneUndoStepAndUndoingTwiceRedoes)
{
    TextEditModel model;
    model.SetText(u"start ");
    model.MoveCaret(6, false);
    for (char16_t c : std::u16string(u"abc"))
        model.ReplaceSelection(std::u16string(1, c), TextEditModel::UndoStep::MergeTyping);
    EXPECT_EQ(model.Text(), u"start abc");
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(model.Text(), u"start ");
    EXPECT_EQ(model.Caret(), 6u);
    // Undo exchanges the text with the stored one, so a second call brings back what the first
    // took away.
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(model.Text(), u"start abc");

    // Moving the caret ends the typing run: the next typing is a step of its own.
    model.MoveCaret(0, false);
    model.ReplaceSelection(u">", TextEditModel::UndoStep::MergeTyping);
    // If this character had joined the earlier run, the undo would go back to "start " instead.
    model.Undo();
    EXPECT_EQ(model.Text(), u"start abc");
}

TEST(TextEditModel, AHiddenTextIsNeverCopyable)
{
    TextEditModel model = ModelWith(u"secret", 0, 6);
    ASSERT_EQ(model.CopyableSelection(), std::optional<std::u16string>(u"secret"));
    model.SetHidden(true);
    EXPECT_EQ(model.CopyableSelection(), std::nullopt);
    model.SetHidden(false);
    model.Select(3, 3);
    // An empty selection gives no value rather than an empty string.
    EXPECT_EQ(model.CopyableSelection(), std::nullopt);
}

TEST(TextEditModel, ScrollingShowsTheCaretAndSlidesBackWhenTheTextShrinks)
{
    TextEditModel model;
    // The arguments are the caret's x, the text width and the view width. The caret needs a column
    // of its own, so the view moves to 150 - 100 + 1 = 51 and shows 51..150. 120 is already inside
    // that, so nothing moves, while 30 lies to the left and becomes the new start.
    model.ScrollToShow(150, 200, 100);
    EXPECT_EQ(model.ScrollX(), 51);
    model.ScrollToShow(120, 200, 100);
    EXPECT_EQ(model.ScrollX(), 51);
    model.ScrollToShow(30, 200, 100);
    EXPECT_EQ(model.ScrollX(), 30);
    model.ScrollToShow(60, 60, 100);  // the whole text fits again
    EXPECT_EQ(model.ScrollX(), 0);
}

TEST(EditGeometry, PositionsComeFromPrefixWidthsAndHitTheNearestGap)
{
    const TextMeasure tenEach = [](std::u16string_view text) { return static_cast<int>(text.size()) * 10; };
    const std::vector<int> positions = CaretPositions(tenEach, u"abcd");
    // Four characters have five caret positions, one before each and one after the last.
    ASSERT_EQ(positions, (std::vector<int>{0, 10, 20, 30, 40}));
    // The nearer gap wins, and 15, halfway between 10 and 20, goes to the right one. Values
    // outside the text are held at its ends.
    const std::pair<int, size_t> hits[] = {{-5, 0}, {0, 0}, {4, 0}, {6, 1}, {15, 2}, {24, 2}, {39, 4}, {400, 4}};
    for (const auto& [x, expected] : hits) {
        SCOPED_TRACE(x);
        EXPECT_EQ(PositionFromX(positions, x), expected);
    }
    EXPECT_EQ(TextOriginX(TextAlignment::Left, 40, 100, 0), 0);
    EXPECT_EQ(TextOriginX(TextAlignment::Center, 40, 100, 0), 30);
    // Right alignment leaves one column for the caret after the text: 100 - 40 - 1 = 59.
    EXPECT_EQ(TextOriginX(TextAlignment::Right, 40, 100, 0), 59);
    // A text wider than the view ignores its alignment and is placed by the scroll position alone.
    EXPECT_EQ(TextOriginX(TextAlignment::Right, 140, 100, 25), -25);
}

}  // namespace
