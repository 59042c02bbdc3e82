#include "GridFixture.h"

#include "support/ToolRun.h"

#include "platform/ui/Window.h"

#include <cstdlib>
#include <fstream>
#include <optional>

using namespace platform;

namespace {

constexpr int kColumns = 4;
constexpr int kRows = 71;  // a heading row and enough recordings for three pages
constexpr int kPages = 3;
constexpr int kTitledPage = 2;
// The heading row's shade (printed cells keep their colours), between paper and ink.
constexpr uint32_t kHeadingShade = 0xA0E0A0;
constexpr int kPaper = 0xF0;
constexpr int kInk = 0x80;
constexpr int kHeadingLines = 10;
// Read back pixel for pixel as the page was printed (A4 at the document's resolution).
constexpr int kPageWidth = 2480;
constexpr int kPageHeight = 3508;
// Another page number differs from the title in whole strokes: far more pixels than this.
constexpr int kOtherNumber = 20;

// A page as pdftoppm draws it, in grey levels.
struct GreyPage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> levels;
    int At(int x, int y) const
    {
        return levels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
    bool Inked(int x, int y) const { return At(x, y) < kInk; }
};

int PageCount(const std::string& pdf)
{
    const std::string info = testsupport::RunCommandLine("pdfinfo '" + pdf + "' 2>&1").output;
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

std::optional<GreyPage> ReadBackPage(const std::string& pdf, int page)
{
    const std::string picture = gridtest::OutPath("grid-print-page");
    const std::string number = std::to_string(page);
    testsupport::RunCommandLine("pdftoppm -gray -scale-to-x " + std::to_string(kPageWidth) + " -scale-to-y " +
                                std::to_string(kPageHeight) + " -f " + number + " -l " + number + " -singlefile '" +
                                pdf + "' '" + picture + "'");
    std::ifstream in(picture + ".pgm", std::ios::binary);
    std::string magic;
    GreyPage grey;
    int maximum = 0;
    in >> magic >> grey.width >> grey.height >> maximum;
    in.get();
    if (!in || magic != "P5" || maximum != 255 || grey.width <= 0 || grey.height <= 0)
        return std::nullopt;
    grey.levels.resize(static_cast<size_t>(grey.width) * static_cast<size_t>(grey.height));
    in.read(reinterpret_cast<char*>(grey.levels.data()), static_cast<std::streamsize>(grey.levels.size()));
    if (!in)
        return std::nullopt;
    return grey;
}

// A rule across the page: a line of pixels mostly inked.
bool IsRule(const GreyPage& page, int y)
{
    int inked = 0;
    for (int x = 0; x < page.width; ++x)
        inked += page.Inked(x, y);
    return inked > page.width / 2;
}

// The rectangle around the ink of `area` that is not part of a rule: its text.
Rect TextBox(const GreyPage& page, const Rect& area)
{
    Rect box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y) {
        if (IsRule(page, y))
            continue;
        for (int x = area.left; x < area.right; ++x)
            if (page.Inked(x, y))
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
    }
    return box;
}

// The page's heading text (the owner's title, above the first rule) and the page number at the
// left of its footer (below the last rule).
Rect TitleBox(const GreyPage& page)
{
    int rule = 0;
    while (rule < page.height && !IsRule(page, rule))
        ++rule;
    return TextBox(page, {0, 0, page.width, rule});
}
Rect PageNumberBox(const GreyPage& page)
{
    int rule = page.height - 1;
    while (rule > 0 && !IsRule(page, rule))
        --rule;
    return TextBox(page, {0, rule + 1, page.width / 2, page.height});
}

// Whether the page has ink at or next to the point.
bool InkNear(const GreyPage& page, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (x + dx >= 0 && y + dy >= 0 && x + dx < page.width && y + dy < page.height && page.Inked(x + dx, y + dy))
                return true;
    return false;
}

// How many inked pixels of either piece of the page have no ink at or next to their place in
// the other: the same text drawn at another place differs only in its edges, another text in
// whole strokes. Pieces of different sizes differ in all their pixels.
int StrokeDifference(const GreyPage& page, const Rect& a, const Rect& b)
{
    if (a.IsEmpty() || a.Width() != b.Width() || a.Height() != b.Height())
        return a.Width() * a.Height() + b.Width() * b.Height();
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            differing += page.Inked(a.left + x, a.top + y) && !InkNear(page, b.left + x, b.top + y);
            differing += page.Inked(b.left + x, b.top + y) && !InkNear(page, a.left + x, a.top + y);
        }
    return differing;
}

// The first line of the first run of lines shaded (neither paper nor ink) down the page's
// middle part; -1 when there is none.
int ShadedBandTop(const GreyPage& page)
{
    const int x = page.width * 3 / 8;
    int run = 0;
    for (int y = 0; y < page.height; ++y) {
        const int level = page.At(x, y);
        run = level >= kInk && level <= kPaper ? run + 1 : 0;
        if (run == kHeadingLines)
            return y - kHeadingLines + 1;
    }
    return -1;
}

class GridPrintTest : public gridtest::GridWindowTest {
protected:
    CGridCtrl* MakeTallGrid()
    {
        CGridCtrl* grid = CGridCtrl::Create({10, 10, 500, 300}, m_owner, gridtest::kGridId, WS_CHILD | WS_VISIBLE);
        if (!grid)
            return nullptr;
        grid->SetRowCount(kRows);
        grid->SetColumnCount(kColumns);
        grid->SetFixedRowCount(1);
        for (int col = 0; col < kColumns; ++col) {
            grid->SetItemText(0, col, u"Head " + std::u16string(1, static_cast<char16_t>(u'A' + col)));
            grid->SetItemBkColour(0, col, kHeadingShade);
            grid->SetColumnWidth(col, 120);
            for (int row = 1; row < kRows; ++row)
                grid->SetItemText(row, col, gridtest::Number(row, 3));
        }
        return grid;
    }
};

// The document carries each page as a picture, so what a page says is read back by comparing
// pictures. The footer's "Page n of m" is drawn in the heading's font, so a print whose owner's
// title is "Page 2 of 3" shows that same text in the heading of every page: the second page's footer
// matches it and the others' do not. Every page starts its table with the shaded heading row,
// at the same place below the title.
TEST_F(GridPrintTest, ATallGridPrintsNumberedPagesWithItsHeadingRowOnEach)
{
    CGridCtrl* grid = MakeTallGrid();
    ASSERT_NE(grid, nullptr);
    const std::string pdf = gridtest::OutPath("grid-print.pdf");
    SetWindowText(m_owner, u"Page " + gridtest::Number(kTitledPage, 1) + u" of " + gridtest::Number(kPages, 1));
    ASSERT_TRUE(grid->Print(std::u16string(pdf.begin(), pdf.end())));
    ASSERT_EQ(PageCount(pdf), kPages);

    int headingTop = -1;
    for (int number = 1; number <= kPages; ++number) {
        SCOPED_TRACE(number);
        const std::optional<GreyPage> page = ReadBackPage(pdf, number);
        ASSERT_TRUE(page);
        const Rect title = TitleBox(*page);
        const int difference = StrokeDifference(*page, title, PageNumberBox(*page));
        if (number == kTitledPage)
            EXPECT_EQ(difference, 0);
        else
            EXPECT_GT(difference, kOtherNumber);

        const int top = ShadedBandTop(*page);
        EXPECT_GT(top, title.bottom);
        if (headingTop < 0)
            headingTop = top;
        EXPECT_EQ(top, headingTop);
    }
}

}  // namespace
