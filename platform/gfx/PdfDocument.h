#pragma once

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelBuffer.h"

#include <cstdio>
#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// A PDF file printed page by page with the same drawing calls a window paints with: each page
// is a white picture of the page's size at the document's resolution, drawn through a
// DeviceContext (whose HORZRES/VERTRES are the page's pixels and LOGPIXELSX/Y the resolution)
// and placed on a PDF page of the page's size in points. The file is written next to its final
// name and takes that name only when Close succeeds, so a failed print leaves nothing behind.
class PdfDocument {
public:
    static constexpr double kA4WidthPt = 595.2756;   // 210 mm
    static constexpr double kA4HeightPt = 841.8898;  // 297 mm
    static constexpr int kDefaultDpi = 300;

    // None when the file cannot be made or the page size or resolution makes no sense.
    static std::unique_ptr<PdfDocument> Create(const std::string& utf8Path, double pageWidthPt, double pageHeightPt,
                                               int dpi);
    // A4 portrait.
    static std::unique_ptr<PdfDocument> CreateA4(const std::string& utf8Path, int dpi = kDefaultDpi);
    // A document not closed successfully is thrown away.
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Begins a blank page with a fresh device context; false while a page is open or after Close.
    bool StartPage();
    // The open page's device context (between StartPage and EndPage).
    DeviceContext& Page() { return *m_page; }
    Size PagePixels() const { return {m_pixels.width, m_pixels.height}; }
    int Dpi() const { return m_dpi; }
    // Puts the drawn page into the document; false when no page is open or writing failed.
    bool EndPage();
    // Ends an open page, finishes the file and gives it its name; false when anything failed
    // (the file is then removed). The document takes no pages afterwards.
    bool Close();

private:
    enum class State { Ready, InPage, Closed, Failed };

    PdfDocument(std::string path, std::string partialPath, std::FILE* file, double widthPt, double heightPt, int dpi);
    // Appends cairo's output to the file; false once a write failed.
    bool Write(const unsigned char* data, unsigned int length);
    friend struct PdfStream;
    void Fail();

    const std::string m_path;
    const std::string m_partialPath;
    std::FILE* m_file;
    bool m_writeFailed = false;
    cairo_surface_t* m_surface = nullptr;
    const double m_widthPt;
    const double m_heightPt;
    const int m_dpi;
    PixelBuffer m_pixels;
    std::unique_ptr<DeviceContext> m_page;
    State m_state = State::Ready;
};

}  // namespace platform
