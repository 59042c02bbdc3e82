#pragma once

#include "platform/gfx/PdfDocument.h"

#include <memory>
#include <string>
#include <vector>

class CGridCtrl;

// One print of a grid into a PDF document: the whole grid width fits the page, the fixed rows
// repeat on every page, a header carries the owner's title and a footer "Page n of m" and the
// date. Sizes are worked out in the grid's pixels and scaled to the page.
class GridPrintJob {
public:
    GridPrintJob(CGridCtrl& grid, platform::PdfDocument& document);
    bool Run();
    int PageCount() const { return static_cast<int>(m_pageStarts.size()); }

private:
    void Paginate();
    bool PrintPage(int page);
    int PrintRow(platform::DeviceContext& dc, int row, int top);
    void PrintHeader(platform::DeviceContext& dc);
    void PrintFooter(platform::DeviceContext& dc, int page);
    int Scaled(int value) const { return static_cast<int>(value * m_scale); }
    std::u16string Title() const;

    CGridCtrl& m_grid;
    platform::PdfDocument& m_document;
    platform::Size m_paper;
    platform::Size m_char;  // average character, in grid pixels
    double m_scale = 1;
    int m_pageHeight = 0;  // room for non-fixed rows, in grid pixels
    std::vector<int> m_pageStarts;
    std::shared_ptr<platform::Font> m_font;
    std::shared_ptr<platform::Font> m_boldFont;
};
