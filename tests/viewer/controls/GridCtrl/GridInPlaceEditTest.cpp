#include "GridFixture.h"

#include "platform/controls/StandardControls.h"

#include <algorithm>

using namespace platform;
using gridtest::Heard;

namespace {

constexpr int kRow = 2;
constexpr int kCol = 3;

// The main window's grid with editing switched on, as a program other than the viewer would
// use it, and the standard edit control the editor is made of.
class GridInPlaceEditTest : public gridtest::GridWindowTest {
protected:
    void SetUp() override
    {
        GridWindowTest::SetUp();
        RegisterStandardControls();
    }

    CGridCtrl* MakeEditableGrid()
    {
        CGridCtrl* grid = MakeViewerGrid(6);
        if (grid)
            grid->SetEditable(true);
        return grid;
    }

    // The cell's editor when one is open.
    static HWND Editor(const CGridCtrl* grid) { return GetDlgItem(grid->Handle(), IDC_INPLACE_CONTROL); }

    // Types into the grid's focus cell, which opens its editor with that first character.
    void TypeIntoCell(CGridCtrl* grid, int row, int col, const std::u16string& text)
    {
        grid->SetFocusCell(row, col);
        SetFocus(grid->Handle());
        for (const char16_t character : text) {
            m_backend->Char(character);
            Drain();
        }
    }

    bool HeardOf(int code, int row, int col) const
    {
        return std::find(m_heard.begin(), m_heard.end(), Heard{code, row, col}) != m_heard.end();
    }
};

TEST_F(GridInPlaceEditTest, ATypedCharacterOpensTheEditorOverTheCellAndEnterStoresTheText)
{
    CGridCtrl* grid = MakeEditableGrid();
    ASSERT_NE(grid, nullptr);
    m_heard.clear();
    TypeIntoCell(grid, kRow, kCol, u"xy");

    const HWND editor = Editor(grid);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(GetFocus(), editor);
    // The first character replaces the cell's text rather than adding to it.
    EXPECT_EQ(GetWindowText(editor), u"xy");
    Rect cell;
    grid->GetCellRect(kRow, kCol, &cell);
    Rect placed;
    GetWindowRect(editor, &placed);
    const Point origin = Screen(grid, {cell.left, cell.top});
    EXPECT_EQ(placed.left, origin.x);
    EXPECT_EQ(placed.top, origin.y);
    EXPECT_EQ(placed.Height(), cell.Height() + 1);
    EXPECT_GE(placed.Width(), cell.Width() + 1);
    EXPECT_EQ(m_heard, (std::vector<Heard>{{GVN_BEGINLABELEDIT, kRow, kCol}}));
    ASSERT_TRUE(m_backend->WritePng(m_owner, gridtest::PngPath("grid-inplace-edit")));

    m_backend->Char(u'\r');
    Drain();
    EXPECT_EQ(Editor(grid), nullptr);
    EXPECT_EQ(GetFocus(), grid->Handle());
    EXPECT_EQ(grid->GetItemText(kRow, kCol), u"xy");
    EXPECT_TRUE(grid->GetModified(kRow, kCol));
    EXPECT_EQ(grid->GetFocusCell(), CCellID(kRow, kCol));
    EXPECT_EQ(m_heard, (std::vector<Heard>{{GVN_BEGINLABELEDIT, kRow, kCol}, {GVN_ENDLABELEDIT, kRow, kCol}}));
}

TEST_F(GridInPlaceEditTest, ADoubleClickOpensTheEditorWithTheCellsTextAndArrowsMoveItsCaret)
{
    CGridCtrl* grid = MakeEditableGrid();
    const std::u16string before = grid->GetItemText(kRow, kCol);
    m_backend->DoubleClick(Screen(grid, CellCentre(grid, kRow, kCol)), VK_LBUTTON);
    Drain();
    const HWND editor = Editor(grid);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(GetWindowText(editor), before);

    // Opened by the mouse, the arrows edit the text instead of leaving the cell: the caret
    // goes to the start and the typed character lands there.
    m_backend->Key(VK_HOME, true);
    m_backend->Key(VK_HOME, false);
    m_backend->Key(VK_LEFT, true);
    m_backend->Key(VK_LEFT, false);
    m_backend->Char(u'#');
    Drain();
    ASSERT_EQ(Editor(grid), editor);
    m_heard.clear();
    m_backend->Char(u'\r');
    Drain();
    EXPECT_EQ(Editor(grid), nullptr);
    EXPECT_EQ(grid->GetItemText(kRow, kCol), u"#" + before);
    EXPECT_TRUE(HeardOf(GVN_ENDLABELEDIT, kRow, kCol));
}

// How each way out of an editor opened by typing ends: whether the text is kept, and where
// the grid's focus goes, with the next cell's editor open when the key moves on.
TEST_F(GridInPlaceEditTest, TabAndArrowsStoreAndMoveOnWhileEscapeCancels)
{
    struct Case {
        const char* name;
        int key;  // a character, or a key pressed when `pressed`
        bool pressed;
        bool stored;
        CCellID next;
    };
    const Case cases[] = {
        {"tab", u'\t', false, true, {kRow, kCol + 1}},     {"down", VK_DOWN, true, true, {kRow + 1, kCol}},
        {"right", VK_RIGHT, true, true, {kRow, kCol + 1}}, {"up", VK_UP, true, true, {kRow - 1, kCol}},
        {"escape", 0x1B, false, false, {kRow, kCol}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridCtrl* grid = MakeEditableGrid();
        const std::u16string before = grid->GetItemText(kRow, kCol);
        m_heard.clear();
        TypeIntoCell(grid, kRow, kCol, u"new");
        ASSERT_NE(Editor(grid), nullptr);
        if (c.pressed) {
            m_backend->Key(c.key, true);
            m_backend->Key(c.key, false);
        } else {
            m_backend->Char(static_cast<char16_t>(c.key));
        }
        Drain();

        EXPECT_EQ(grid->GetItemText(kRow, kCol), c.stored ? u"new" : before);
        EXPECT_EQ(HeardOf(GVN_ENDLABELEDIT, kRow, kCol), c.stored);
        EXPECT_EQ(grid->GetFocusCell(), c.next);
        const bool movedOn = c.next != CCellID(kRow, kCol);
        EXPECT_EQ(Editor(grid) != nullptr, movedOn);
        if (movedOn) {
            EXPECT_TRUE(HeardOf(GVN_BEGINLABELEDIT, c.next.row, c.next.col));
            EXPECT_EQ(GetWindowText(Editor(grid)), grid->GetItemText(c.next.row, c.next.col));
        }
        DestroyWindow(grid->Handle());
    }
}

TEST_F(GridInPlaceEditTest, WithEditingOffNeitherTypingNorADoubleClickOpensAnEditor)
{
    CGridCtrl* grid = MakeViewerGrid(6);
    const std::u16string before = grid->GetItemText(kRow, kCol);
    m_heard.clear();
    TypeIntoCell(grid, kRow, kCol, u"x\r");
    m_backend->DoubleClick(Screen(grid, CellCentre(grid, kRow + 1, kCol)), VK_LBUTTON);
    Drain();
    m_backend->Key(VK_F2, true);
    m_backend->Key(VK_F2, false);
    Drain();

    EXPECT_EQ(Editor(grid), nullptr);
    EXPECT_FALSE(grid->IsItemEditing(kRow, kCol));
    EXPECT_EQ(grid->GetItemText(kRow, kCol), before);
    EXPECT_FALSE(HeardOf(GVN_BEGINLABELEDIT, kRow, kCol));
    EXPECT_FALSE(HeardOf(GVN_BEGINLABELEDIT, kRow + 1, kCol));
    EXPECT_TRUE(HeardOf(NM_DBLCLK, kRow + 1, kCol));
}

}  // namespace
