/*
 * Prints the grid into an A4 PDF. CGridCtrl::Print settles the path, creates the document and
 * hands both grid and document to a GridPrintJob. The job's constructor fixes character size,
 * scale and page starts, and Run then prints page by page: header, fixed rows, the page's own
 * rows, footer. Positions stay in grid pixels until Scaled turns them into paper pixels, so
 * margins, row heights and column widths must not change between the constructor and the end of
 * Run.
 */
#include "controls/GridCtrl/GridPrint.h"

#include "controls/GridCtrl/GridCtrl.h"

#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"

#include <ctime>

using namespace platform;

namespace {

constexpr const char16_t* kPrintFace = u"Arial";
// A negative height asks for the character height rather than the cell height; PrintFont
// multiplies it by the page scale.
constexpr int kPrintFontHeight = -10;
constexpr const char16_t* kSample = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSATUVWXYZ";
constexpr int kSampleLength = 52;
constexpr uint32_t kBlack = 0x000000;
constexpr unsigned kLineFormat = DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER;

std::shared_ptr<Font> PrintFont(double scale, int weight)
{
    return Font::Create(LogFont{static_cast<int>(kPrintFontHeight * scale), 0, 0, 0, weight, false, false, false,
                                DEFAULT_CHARSET, kPrintFace});
}

std::u16string PageText(int page, int pages)
{
    return ToUtf16("Page " + std::to_string(page) + " of " + std::to_string(pages));
}

std::u16string NowText()
{
    // The %c form follows the C locale in force, so the look of the date varies with it.
    char buffer[64];
    const std::time_t now = std::time(nullptr);
    std::strftime(buffer, sizeof buffer, "%c", std::localtime(&now));
    return ToUtf16(buffer);
}

}  // namespace

// An empty path opens a file chooser. False can mean that the user cancelled as well as that a
// page or the document failed.
bool CGridCtrl::Print(const std::u16string& pdfPath)
{
    std::u16string path = pdfPath;
    if (path.empty()) {
        FileChooserRequest request;
        request.owner = Handle();
        request.save = true;
        request.title = u"Print";
        request.filters = {{u"PDF", u"*.pdf"}};
        if (!ChooseFile(request, &path))
            return false;
    }
    std::unique_ptr<PdfDocument> document = PdfDocument::CreateA4(ToUtf8(path));
    if (!document)
        return false;
    GridPrintJob job(*this, *document);
    // The document is closed here only after all pages succeeded, because && stops at a failed
    // Run.
    return job.Run() && document->Close();
}

// The order matters: margins count in characters, so the character size is measured at scale 1
// first, the scale follows from the width, the page height from the scale, and Paginate needs that
// height.
GridPrintJob::GridPrintJob(CGridCtrl& grid, PdfDocument& document)
    : m_grid(grid), m_document(document), m_paper(document.PagePixels())
{
    DeviceContext measure;
    measure.SelectFont(PrintFont(1, FW_NORMAL));
    const Size sample = measure.GetTextExtent(kSample);
    m_char = {sample.cx / kSampleLength, sample.cy};
    int header = 0, footer = 0, left = 0, right = 0, top = 0, bottom = 0, gap = 0;
    m_grid.GetPrintMargins(&header, &footer, &left, &right, &top, &bottom, &gap);
    const int logicalWidth = m_grid.GetVirtualWidth() + (left + right) * m_char.cx;
    // A grid 940 wide with 10 margin characters of 6 pixels is 1000 wide in all; on paper of 2000
    // pixels the scale is 2. A narrow grid is enlarged in the same way.
    m_scale = logicalWidth > 0 ? static_cast<double>(m_paper.cx) / logicalWidth : 1;
    const int logicalHeight = static_cast<int>(m_paper.cy / m_scale);
    // Continuing with a paper height of 2800 at scale 2, the page is 1400 high. Header 2, footer 2
    // and gap 1 take 6 lines of 12 pixels, and fixed rows of 20 leave 1308.
    m_pageHeight = logicalHeight - (header + footer + 2 * gap) * m_char.cy - m_grid.GetFixedRowHeight();
    m_font = PrintFont(m_scale, FW_NORMAL);
    m_boldFont = PrintFont(m_scale, FW_BOLD);
    Paginate();
}

// A page starts with the row that would overrun the previous one.
void GridPrintJob::Paginate()
{
    // The first page exists even when there are no rows to print, so PageCount is at least 1.
    m_pageStarts = {m_grid.GetFixedRowCount()};
    int used = 0;
    for (int row = m_grid.GetFixedRowCount(); row < m_grid.GetRowCount(); ++row) {
        const int height = m_grid.GetRowHeight(row);
        // With room for 100 and rows of 40, the third row would reach 120 and opens the next page.
        // The test on used lets a row taller than the page stay where it is instead of leaving an
        // empty page before it.
        if (used + height > m_pageHeight && used > 0) {
            m_pageStarts.push_back(row);
            used = 0;
        }
        used += height;
    }
}

// The cells print in the grid's default fonts grown to the page's scale for the print.
bool GridPrintJob::Run()
{
    std::vector<LogFont> saved;
    // The two low bits of kind run through the four combinations of GetDefaultCell's flags, and
    // the index also finds the saved font again below.
    for (int kind = 0; kind < 4; ++kind) {
        CGridDefaultCell* def = m_grid.GetDefaultCell(kind & 1, kind & 2);
        saved.push_back(*def->GetFont());
        LogFont scaled = saved.back();
        scaled.height = static_cast<int>(scaled.height * m_scale);
        def->SetFont(&scaled);
    }
    bool ok = true;
    for (int page = 0; page < PageCount() && ok; ++page)
        ok = PrintPage(page);
    // Runs after a failed page too; otherwise the grid would go on with the print-sized fonts.
    for (int kind = 0; kind < 4; ++kind)
        m_grid.GetDefaultCell(kind & 1, kind & 2)->SetFont(&saved[static_cast<size_t>(kind)]);
    return ok;
}

bool GridPrintJob::PrintPage(int page)
{
    if (!m_document.StartPage())
        return false;
    DeviceContext& dc = m_document.Page();
    int header = 0, footer = 0, left = 0, right = 0, top = 0, bottom = 0, gap = 0;
    m_grid.GetPrintMargins(&header, &footer, &left, &right, &top, &bottom, &gap);
    PrintHeader(dc);
    // Starts below the header and one gap, matching the room the constructor took off the page
    // height.
    int y = (header + gap) * m_char.cy;
    for (int row = 0; row < m_grid.GetFixedRowCount(); ++row)
        y = PrintRow(dc, row, y);
    // The page ends where the next one starts, and the last page ends with the last row.
    const int end = page + 1 < PageCount() ? m_pageStarts[static_cast<size_t>(page) + 1] : m_grid.GetRowCount();
    for (int row = m_pageStarts[static_cast<size_t>(page)]; row < end; ++row)
        y = PrintRow(dc, row, y);
    PrintFooter(dc, page);
    return m_document.EndPage();
}

// One row at `top` (grid pixels) with its grid lines; returns where the next row starts.
int GridPrintJob::PrintRow(DeviceContext& dc, int row, int top)
{
    const int height = m_grid.GetRowHeight(row);
    if (height <= 0)
        return top;
    int header = 0, footer = 0, left = 0, right = 0, topMargin = 0, bottom = 0, gap = 0;
    m_grid.GetPrintMargins(&header, &footer, &left, &right, &topMargin, &bottom, &gap);
    int x = left * m_char.cx;
    const Pen old = dc.SelectPen(Pen::Solid(kBlack));
    for (int col = 0; col < m_grid.GetColumnCount(); ++col) {
        const int width = m_grid.GetColumnWidth(col);
        if (width <= 0)
            continue;
        // Both edges are scaled from grid positions instead of scaling the width, so rounding
        // opens no gaps. At scale 1.5 a column from 0 to 15 covers 0 to 21, and the next one
        // starts at 22.
        const Rect cell{Scaled(x), Scaled(top), Scaled(x + width) - 1, Scaled(top + height) - 1};
        if (CGridCellBase* object = m_grid.GetCell(row, col))
            object->PrintCell(dc, row, col, cell);
        const int lines = m_grid.GetGridLines();
        if (lines == GVL_HORZ || lines == GVL_BOTH) {
            dc.MoveTo(cell.left, cell.bottom);
            // LineTo leaves out its end point, hence the extra pixel.
            dc.LineTo(cell.right + 1, cell.bottom);
            // Cells draw their bottom and right lines; the top and left ones are added only at row
            // 0 and column 0, so shared edges are not drawn twice.
            if (row == 0) {
                dc.MoveTo(cell.left, cell.top);
                dc.LineTo(cell.right + 1, cell.top);
            }
        }
        if (lines == GVL_VERT || lines == GVL_BOTH) {
            dc.MoveTo(cell.right, cell.top);
            dc.LineTo(cell.right, cell.bottom + 1);
            if (col == 0) {
                dc.MoveTo(cell.left, cell.top);
                dc.LineTo(cell.left, cell.bottom + 1);
            }
        }
        x += width;
    }
    dc.SelectPen(old);
    return top + height;
}

// Climbs the chain of parent windows to the nearest one with a text, and gives an empty title if
// none has any.
std::u16string GridPrintJob::Title() const
{
    for (HWND window = GetParent(m_grid.Handle()); window; window = GetParent(window)) {
        const std::u16string text = GetWindowText(window);
        if (!text.empty())
            return text;
    }
    return {};
}

void GridPrintJob::PrintHeader(DeviceContext& dc)
{
    int header = 0, footer = 0, left = 0, right = 0, top = 0, bottom = 0, gap = 0;
    m_grid.GetPrintMargins(&header, &footer, &left, &right, &top, &bottom, &gap);
    Rect area{Scaled(left * m_char.cx), 0, m_paper.cx - Scaled(right * m_char.cx), Scaled(header * m_char.cy)};
    dc.SelectFont(m_boldFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlack);
    dc.DrawText(Title(), &area, DT_CENTER | kLineFormat);
    dc.FillSolidRect({area.left, area.bottom - 1, area.right, area.bottom + Scaled(1)}, kBlack);
}

// Page counts from 0 here and is printed from 1. Both texts share one rectangle, one aligned left
// and the other right.
void GridPrintJob::PrintFooter(DeviceContext& dc, int page)
{
    int header = 0, footer = 0, left = 0, right = 0, top = 0, bottom = 0, gap = 0;
    m_grid.GetPrintMargins(&header, &footer, &left, &right, &top, &bottom, &gap);
    Rect area{Scaled(left * m_char.cx), m_paper.cy - Scaled(footer * m_char.cy), m_paper.cx - Scaled(right * m_char.cx),
              m_paper.cy};
    dc.SelectFont(m_boldFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kBlack);
    dc.FillSolidRect({area.left, area.top, area.right, area.top + Scaled(1)}, kBlack);
    dc.DrawText(PageText(page + 1, PageCount()), &area, DT_LEFT | kLineFormat);
    dc.DrawText(NowText(), &area, DT_RIGHT | kLineFormat);
}

// Header, footer and gap count in text lines, left and right in average characters.
void CGridCtrl::SetPrintMargins(int header, int footer, int left, int right, int top, int bottom, int gap)
{
    m_nHeaderHeight = header;
    m_nFooterHeight = footer;
    m_nLeftMargin = left;
    m_nRightMargin = right;
    m_nTopMargin = top;
    m_nBottomMargin = bottom;
    m_nGap = gap;
}

void CGridCtrl::GetPrintMargins(int* header, int* footer, int* left, int* right, int* top, int* bottom, int* gap) const
{
    *header = m_nHeaderHeight;
    *footer = m_nFooterHeight;
    *left = m_nLeftMargin;
    *right = m_nRightMargin;
    *top = m_nTopMargin;
    *bottom = m_nBottomMargin;
    *gap = m_nGap;
}
