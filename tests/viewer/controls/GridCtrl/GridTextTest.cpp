/*
 * Checks how text enters and leaves the grid, through copying, pasting, saving and loading, and
 * how sorting compares it. The grids are built without a window, and the copy and paste tests work
 * on strings passed directly rather than on the clipboard. The file tests write to the test output
 * folder and either compare the exact bytes or load them into a second grid.
 */
#include "GridFixture.h"

#include "platform/ui/Clipboard.h"

#include <fstream>
#include <sstream>

using namespace platform;

namespace {

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps each "\r\n" as it is, so line ends can be compared exactly. A file that
    // cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::u16string Path16(const std::string& path)
{
    // Widens byte by byte, which is right only for ASCII paths.
    return std::u16string(path.begin(), path.end());
}

TEST(GridTextTest, CopyLeavesHiddenColumnsOutAndUnselectedCellsEmpty)
{
    CGridCtrl grid(3, 3);
    const char16_t* texts[2][3] = {{u"a", u"b", u"c"}, {u"d", u"e", u"f"}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            grid.SetItemText(row, col, texts[row][col]);
    // Zero width hides the column, and copying drops its separator along with its text: "a\tc",
    // not "a\t\tc".
    grid.SetColumnWidth(1, 0);
    grid.SetSelectedRange(0, 0, 1, 2);
    EXPECT_EQ(grid.CopyTextFromGrid(), std::optional<std::u16string>(u"a\tc\r\nd\tf"));
    // Unlike a hidden column, an unselected cell keeps its place as an empty field, so the second
    // line starts with a tab.
    grid.SetItemState(1, 0, 0);
    EXPECT_EQ(grid.CopyTextFromGrid(), std::optional<std::u16string>(u"a\tc\r\n\tf"));
    grid.ResetSelectedRange();
    // Without a selection there is no value at all, as distinct from an empty text.
    EXPECT_EQ(grid.CopyTextFromGrid(), std::nullopt);
}

TEST(GridTextTest, PasteFillsABlockFromCommaAndTabFieldsTrimmed)
{
    CGridCtrl grid(4, 3, 1, 1);
    // Commas and tabs both separate fields here. The second line starts at column 1, so "dropped"
    // would land in column 3, past the last column, 2, and is left out without failing the paste.
    ASSERT_TRUE(grid.PasteTextToGrid({1, 1}, u"x, y\r\n z\tw,dropped\r\nlast", true));
    EXPECT_EQ(grid.GetItemText(1, 1), u"x");
    EXPECT_EQ(grid.GetItemText(1, 2), u"y");
    EXPECT_EQ(grid.GetItemText(2, 1), u"z");
    EXPECT_EQ(grid.GetItemText(2, 2), u"w");
    EXPECT_EQ(grid.GetItemText(3, 1), u"last");
    // The selection is the full rectangle of the widest line, although "last" filled only one cell
    // of its row.
    EXPECT_EQ(grid.GetSelectedCellRange(), CCellRange(1, 1, 3, 2));
}

TEST(GridTextTest, PasteStopsAtAZeroAndNeverReadsPastTheText)
{
    CGridCtrl grid(3, 3);
    std::u16string text = u"a,b";
    // The zero is appended separately because a string built from a literal pointer would end at
    // it.
    text.push_back(u'\0');
    text += u"c,d";
    ASSERT_TRUE(grid.PasteTextToGrid({0, 0}, text, false));
    EXPECT_EQ(grid.GetItemText(0, 1), u"b");
    EXPECT_EQ(grid.GetItemText(1, 0), u"");
    // With editing off the paste is refused and the earlier text stays.
    grid.SetEditable(false);
    EXPECT_FALSE(grid.PasteTextToGrid({0, 0}, u"z", false));
    EXPECT_EQ(grid.GetItemText(0, 0), u"a");
}

TEST(GridTextTest, SaveWritesOneLinePerRowAndLoadReadsItBack)
{
    const std::string path = gridtest::OutPath("save-2x2.txt");
    CGridCtrl grid(2, 2);
    grid.SetItemText(0, 0, u"a");
    grid.SetItemText(0, 1, u"b");
    grid.SetItemText(1, 0, u"c");
    grid.SetItemText(1, 1, u"d");
    ASSERT_TRUE(grid.Save(Path16(path), u','));
    // The last row ends in a line break too, which Load must not turn into a third row.
    EXPECT_EQ(ReadFile(path), "a,b\r\nc,d\r\n");

    CGridCtrl loaded;
    ASSERT_TRUE(loaded.Load(Path16(path), u','));
    EXPECT_EQ(loaded.GetColumnCount(), 2);
    EXPECT_EQ(loaded.GetRowCount(), 2);
    EXPECT_EQ(loaded.GetItemText(1, 1), u"d");
}

TEST(GridTextTest, SaveThenLoadKeepsEmptyCellsAtTheEndOfARow)
{
    const std::string path = gridtest::OutPath("save-empty-last.txt");
    const char16_t* texts[2][3] = {{u"a", u"", u""}, {u"c", u"d", u""}};
    CGridCtrl grid(2, 3);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            grid.SetItemText(row, col, texts[row][col]);
    ASSERT_TRUE(grid.Save(Path16(path), u','));
    // Three fields need two commas even when the last ones are empty; the trailing commas are what
    // let Load find the third column again.
    EXPECT_EQ(ReadFile(path), "a,,\r\nc,d,\r\n");

    CGridCtrl loaded;
    ASSERT_TRUE(loaded.Load(Path16(path), u','));
    ASSERT_EQ(loaded.GetColumnCount(), 3);
    ASSERT_EQ(loaded.GetRowCount(), 2);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            EXPECT_EQ(loaded.GetItemText(row, col), texts[row][col]) << row << "," << col;

    // Only an empty run that the file itself ends makes no field.
    {
        std::ofstream out(path, std::ios::binary);
        // No line break follows the last comma, so this gives two columns, whereas "c,d,\r\n"
        // above gives three. Loading into the filled grid also shows that its old column count is
        // replaced.
        out << "x,y,";
    }
    ASSERT_TRUE(loaded.Load(Path16(path), u','));
    EXPECT_EQ(loaded.GetColumnCount(), 2);
}

TEST(GridTextTest, LoadKeepsLongLinesWholeAndBlankLinesInTheirRows)
{
    const std::string path = gridtest::OutPath("load-lines.txt");
    const std::string longField(3000, 'x');
    {
        std::ofstream out(path, std::ios::binary);
        // Lines end in a bare "\n" and the last has no ending. The blank line still takes row 2,
        // which puts "3;three" in row 3 and makes four rows.
        out << "x;y\n1;" << longField << "\n\n3;three";
    }
    CGridCtrl grid;
    ASSERT_TRUE(grid.Load(Path16(path), u';'));
    EXPECT_EQ(grid.GetRowCount(), 4);
    EXPECT_EQ(grid.GetItemText(0, 1), u"y");
    EXPECT_EQ(grid.GetItemText(1, 1).size(), longField.size());
    EXPECT_EQ(grid.GetItemText(3, 0), u"3");
    EXPECT_EQ(grid.GetItemText(3, 1), u"three");
}

TEST(GridTextTest, SortingOrdersByCodeUnitsBelowTheFixedRows)
{
    struct Case {
        std::vector<const char16_t*> texts;
        bool ascending;
        std::vector<const char16_t*> expected;
    };
    // Code unit order puts "B" (0x42) before "a" (0x61), and a text before any longer one it
    // begins: "ab" before "abc".
    for (const Case& c : {Case{{u"a", u"B", u"abc", u"ab"}, true, {u"B", u"a", u"ab", u"abc"}},
                          Case{{u"1", u"3", u"2"}, false, {u"3", u"2", u"1"}}}) {
        // One extra row for the fixed heading, which must stay at row 0 whichever way the rest is
        // sorted.
        CGridCtrl grid(static_cast<int>(c.texts.size()) + 1, 1, 1, 0);
        grid.SetItemText(0, 0, u"head");
        for (size_t i = 0; i < c.texts.size(); ++i)
            grid.SetItemText(static_cast<int>(i) + 1, 0, c.texts[i]);
        ASSERT_TRUE(grid.SortItems(0, c.ascending));
        EXPECT_EQ(grid.GetItemText(0, 0), u"head");
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(grid.GetItemText(static_cast<int>(i) + 1, 0), c.expected[i]);
        EXPECT_EQ(grid.GetSortColumn(), 0);
    }
}

TEST(GridTextTest, TheNumericComparatorReadsLeadingNumbers)
{
    CGridCell a;
    CGridCell b;
    struct Case {
        const char16_t* first;
        const char16_t* second;
        int expected;
    };
    // Reading skips leading spaces and stops at the first character that is not part of the
    // number, so "12abc" equals 12 and "abc" counts as 0. A number too large is held at
    // 2147483647, which makes the last pair equal.
    for (const Case& c : {Case{u"12abc", u"12", 0}, Case{u"abc", u"0", 0}, Case{u" -5", u"3", -1},
                          Case{u"99999999999", u"2147483647", 0}}) {
        a.SetText(c.first);
        b.SetText(c.second);
        EXPECT_EQ(CGridCtrl::NumericCompare(&a, &b, 0), c.expected);
    }
    // A missing cell compares as equal, whatever text the other holds.
    EXPECT_EQ(CGridCtrl::TextCompare(&a, nullptr, 0), 0);
}

}  // namespace
