/*
 * Produces a PDF in which each page is one picture, drawn by the caller through a device context
 * into a pixel buffer shared by all pages. StartPage clears the buffer, EndPage paints it onto
 * cairo's PDF surface, and Close finishes the file; m_state refuses calls out of this order.
 * Cairo's output goes through Write into a partial file, which takes the final name only when
 * Close succeeds. An error while ending a page or closing is final for the document.
 */
#include "platform/gfx/PdfDocument.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr uint32_t kWhitePixel = 0x00FFFFFF;
constexpr int kMaxDpi = 1200;
constexpr double kMaxPagePt = 14400.0;  // 200 inches: the largest page a PDF holds

// A width of 612 points at 300 dpi gives 612 / 72 * 300 = 2550 pixels.
int PixelsFor(double points, int dpi)
{
    return static_cast<int>(std::lround(points / kPointsPerInch * dpi));
}

// A file beside `path` that no one else has, open for writing; none when the folder is not writable.
std::FILE* OpenPartial(const std::string& path, std::string* partialPath)
{
    // mkstemp overwrites the six X characters in place. Staying in the target's folder lets Close
    // rename the file without crossing file systems.
    std::string name = path + ".partial-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return nullptr;
    // mkstemp makes the file private; a printed document is an ordinary file.
    fchmod(fd, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH);
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        // Until fdopen succeeds the descriptor is still ours to close; afterwards fclose closes it
        // too.
        close(fd);
        unlink(name.c_str());
        return nullptr;
    }
    *partialPath = name;
    return file;
}

}  // namespace

// Cairo takes a plain function and a void pointer, so this passes its calls on to the document
// given as the closure.
struct PdfStream {
    static cairo_status_t Write(void* document, const unsigned char* data, unsigned int length)
    {
        return static_cast<PdfDocument*>(document)->Write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                        : CAIRO_STATUS_WRITE_ERROR;
    }
};

std::unique_ptr<PdfDocument> PdfDocument::Create(const std::string& utf8Path, double pageWidthPt, double pageHeightPt,
                                                 int dpi)
{
    // The comparisons are written so that a NaN size fails them and is refused as well.
    const bool sizeOk =
        pageWidthPt >= 1 && pageHeightPt >= 1 && pageWidthPt <= kMaxPagePt && pageHeightPt <= kMaxPagePt;
    if (utf8Path.empty() || !sizeOk || dpi < 1 || dpi > kMaxDpi)
        return nullptr;
    std::string partialPath;
    std::FILE* file = OpenPartial(utf8Path, &partialPath);
    if (!file)
        return nullptr;
    // From here on the document owns the file and the partial name, and its destructor cleans both
    // up.
    std::unique_ptr<PdfDocument> document(new PdfDocument(utf8Path, partialPath, file, pageWidthPt, pageHeightPt, dpi));
    if (cairo_surface_status(document->m_surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;  // the destructor removes the partial file
    return document;
}

std::unique_ptr<PdfDocument> PdfDocument::CreateA4(const std::string& utf8Path, int dpi)
{
    return Create(utf8Path, kA4WidthPt, kA4HeightPt, dpi);
}

// m_page is built from m_pixels, so m_pixels has to be declared first in the class; members are
// initialised in declaration order.
PdfDocument::PdfDocument(std::string path, std::string partialPath, std::FILE* file, double widthPt, double heightPt,
                         int dpi)
    : m_path(std::move(path)),
      m_partialPath(std::move(partialPath)),
      m_file(file),
      m_widthPt(widthPt),
      m_heightPt(heightPt),
      m_dpi(dpi),
      m_pixels(PixelsFor(widthPt, dpi), PixelsFor(heightPt, dpi), kWhitePixel),
      m_page(std::make_unique<DeviceContext>(m_pixels, Point{0, 0}, Size{m_pixels.width, m_pixels.height}))
{
    m_page->SetLogicalDpi(dpi);
    // Cairo keeps this pointer for its write calls, so the document must stay at the same address
    // while the surface lives.
    m_surface = cairo_pdf_surface_create_for_stream(&PdfStream::Write, this, widthPt, heightPt);
}

// A document dropped without a successful Close leaves no file behind. After a failed Close the
// surface and file are already null, so Fail has nothing left to release.
PdfDocument::~PdfDocument()
{
    if (m_state != State::Closed)
        Fail();
}

bool PdfDocument::Write(const unsigned char* data, unsigned int length)
{
    // One failed write makes all later ones fail, so no data can follow a gap in the file.
    if (m_writeFailed || !m_file || std::fwrite(data, 1, length, m_file) != length)
        m_writeFailed = true;
    return !m_writeFailed;
}

// The surface goes before the file because destroying it can still call Write, which needs m_file
// or the failure flag to be valid.
void PdfDocument::Fail()
{
    m_state = State::Failed;
    if (m_surface) {
        // Finishing would write the rest of the file; it is thrown away, so nothing more is written.
        m_writeFailed = true;
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
    }
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
        unlink(m_partialPath.c_str());
    }
}

bool PdfDocument::StartPage()
{
    if (m_state != State::Ready)
        return false;
    std::fill(m_pixels.pixels.begin(), m_pixels.pixels.end(), kWhitePixel);
    // A new context for each page keeps drawing settings of the last page from carrying over.
    m_page = std::make_unique<DeviceContext>(m_pixels, Point{0, 0}, PagePixels());
    m_page->SetLogicalDpi(m_dpi);
    m_state = State::InPage;
    return true;
}

bool PdfDocument::EndPage()
{
    if (m_state != State::InPage)
        return false;
    // Cairo's RGB24 is our pixel layout: 0x00RRGGBB in native order, four bytes a pixel.
    cairo_surface_t* picture =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(m_pixels.pixels.data()),
                                            CAIRO_FORMAT_RGB24, m_pixels.width, m_pixels.height, m_pixels.width * 4);
    cairo_t* cr = cairo_create(m_surface);
    // Maps buffer pixels to points: 2550 pixels on a 612-point page are scaled by 0.24.
    cairo_scale(cr, m_widthPt / m_pixels.width, m_heightPt / m_pixels.height);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_paint(cr);
    cairo_show_page(cr);
    // The status must be read before the context is destroyed. m_writeFailed is checked as well,
    // since a failed write belongs to the stream.
    const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS && !m_writeFailed;
    cairo_destroy(cr);
    // The picture borrows the memory of m_pixels and does not own it, so the buffer must not be
    // resized before this point.
    cairo_surface_destroy(picture);
    if (!ok) {
        Fail();
        return false;
    }
    m_state = State::Ready;
    return true;
}

bool PdfDocument::Close()
{
    // A page still open is ended first, so the caller may skip the last EndPage. Closing a second
    // time returns false and changes nothing.
    if (m_state == State::InPage && !EndPage())
        return false;
    if (m_state != State::Ready)
        return false;
    // Finishing sends the rest of the PDF through Write, so it must come before fclose.
    cairo_surface_finish(m_surface);
    const bool written = cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS && !m_writeFailed;
    cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    // fclose writes out what stdio still buffers, so a full disk may show up only here.
    const bool closed = std::fclose(m_file) == 0;
    m_file = nullptr;
    // The rename runs only if everything before it worked. Until then a file already at the final
    // path is untouched, and the rename replaces it in one step.
    if (!written || !closed || std::rename(m_partialPath.c_str(), m_path.c_str()) != 0) {
        unlink(m_partialPath.c_str());
        m_state = State::Failed;
        return false;
    }
    m_state = State::Closed;
    return true;
}

}  // namespace platform
