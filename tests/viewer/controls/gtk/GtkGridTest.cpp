/*
 * Clicks one cell of a grid in a real GTK window and checks both what the grid's owner hears and
 * what the screen shows. MakeGrid creates the owner window and the grid as its child; the owner's
 * procedure hands each message to HearFromGrid, which fills the fixture's list. The test waits for
 * a drawn frame, empties that list, clicks and compares the notifications in order, then waits for
 * a further frame and reads pixels from a screenshot.
 */
#include "support/display/GtkFixture.h"
#include "support/display/XInput.h"

#include "viewer/controls/GridCtrl/ViewerGrid.h"

#include "platform/gfx/PngFile.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using gridtest::Heard;

namespace {

// The focus row's white cells: white masked with the inverse of the highlight brush (red,
// green, blue as the screen gives them back).
constexpr uint32_t kDarkenedWhite = 0xB2B4BF;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr Rect kOwnerPlace{60, 60, 60 + 700, 60 + 320};
constexpr Rect kGridPlace{10, 10, 690, 310};
constexpr int kClickedRow = 5;
constexpr int kClickedCol = 2;
// Pixels are sampled this far in from a cell's top left corner, clear of the dotted focus frame.
constexpr int kInset = 3;

// The main window's grid in a real GTK window, under a person's clicks.
class GtkGridTest : public gtktest::GtkWindowTest {
protected:
    void SetUp() override
    {
        GtkWindowTest::SetUp();
        // A skip or fatal failure in the base only leaves the base's own SetUp, so it has to be
        // asked for here.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(CGridCtrl::RegisterWindowClass());
        WindowClass owner;
        owner.name = u"GridOwner";
        owner.proc = [this](HWND h, uint32_t m, WPARAM w, LPARAM l) -> LRESULT {
            return gridtest::HearFromGrid(m, l, &heard) ? 0 : DefWindowProc(h, m, w, l);
        };
        RegisterClass(owner);
        m_font = gridtest::MakeViewerFont();
    }
    void TearDown() override
    {
        // The grid was given this font, so the font is deleted only after the base teardown. It is
        // still null when SetUp returned early.
        GtkWindowTest::TearDown();
        if (m_font)
            DeleteFontHandle(m_font);
    }

    CGridCtrl* MakeGrid(int recordings)
    {
        WindowCreate create;
        create.className = u"GridOwner";
        create.style = WS_POPUP | WS_VISIBLE;
        create.rect = kOwnerPlace;
        window = CreateWindowEx(create);
        if (!window)
            return nullptr;
        CGridCtrl* grid = CGridCtrl::Create(kGridPlace, window, gridtest::kGridId, WS_CHILD | WS_VISIBLE);
        if (grid)
            gridtest::SetUpViewerGrid(*grid, recordings, m_font);
        return grid;
    }

    // The screen rectangle of a cell, without its right and bottom line.
    static Rect CellOnScreen(const CGridCtrl* grid, int row, int col)
    {
        Rect cell;
        grid->GetCellRect(row, col, &cell);
        // Only the corner is mapped to the screen and the size added back: a corner mapped to
        // 170,110 with a cell of 80 x 20 gives 170,110,250,130.
        Point origin{cell.left, cell.top};
        ClientToScreen(grid->Handle(), &origin);
        return {origin.x, origin.y, origin.x + cell.Width(), origin.y + cell.Height()};
    }

    std::vector<Heard> heard;
    HFONT m_font = nullptr;
};

TEST_F(GtkGridTest, AClickOnARowNotifiesTheOwnerAndHighlightsTheRowOnScreen)
{
    CGridCtrl* grid = MakeGrid(40);
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(Pump([&] { return backend->FramesDrawn(window) > 0; })) << "the grid was never shown";
    // The condition is never true, so this pumps for the whole 100 ms and lets late drawing finish
    // before frames are counted.
    Pump([] { return false; }, 100);

    const Rect cell = CellOnScreen(grid, kClickedRow, kClickedCol);
    heard.clear();
    const int framesBefore = backend->FramesDrawn(window);
    gtktest::Click((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    // The command is the last notification expected, so waiting for it means the whole sequence
    // has arrived.
    ASSERT_TRUE(Pump([&] { return !heard.empty() && heard.back().code == gridtest::kCommand; }))
        << "the click never reached the grid's owner";
    const std::vector<Heard> expected{{GVN_SELCHANGING, kClickedRow, kClickedCol},
                                      {GVN_SELCHANGED, kClickedRow, kClickedCol},
                                      {NM_CLICK, kClickedRow, kClickedCol},
                                      {gridtest::kCommand, -1, -1}};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(grid->GetFocusCell(), CCellID(kClickedRow, kClickedCol));

    ASSERT_TRUE(Pump([&] { return backend->FramesDrawn(window) > framesBefore; }));
    Pump([] { return false; }, 100);
    const PixelBuffer shown = Screen(kOwnerPlace);
    ASSERT_EQ(shown.width, kOwnerPlace.Width());
    ASSERT_TRUE(WritePngFile(shown, gridtest::PngPath("gtk-grid-row5")));
    // Every cell of the clicked row is darkened inside the dotted frame; the next row is not.
    for (int col = 0; col < grid->GetColumnCount(); ++col) {
        SCOPED_TRACE(col);
        const Rect inRow = CellOnScreen(grid, kClickedRow, col);
        const Rect below = CellOnScreen(grid, kClickedRow + 1, col);
        // The screenshot starts at the owner's corner, so screen positions are made relative to
        // it: a cell at x 170 is read at 170 + 3 - 60 = 113. The mask drops the top byte.
        EXPECT_EQ(shown.At(inRow.left + kInset - kOwnerPlace.left, inRow.top + kInset - kOwnerPlace.top) & kWhite,
                  kDarkenedWhite);
        EXPECT_EQ(shown.At(below.left + kInset - kOwnerPlace.left, below.top + kInset - kOwnerPlace.top) & kWhite,
                  kWhite);
    }
}

}  // namespace
