/*
 * Takes PdfDocument from Create or CreateA4 through StartPage, Page and EndPage to Close, and
 * judges the result from outside the class. pdfinfo reports page count and paper size, and
 * pdftoppm renders the pages to PNG so that single pixels can be sampled where DrawPage put its
 * shapes. Other tests cover refused arguments, calls out of order and documents that are never
 * finished. All of them write PDFs into a temporary folder, where the number of files shows
 * whether anything was left behind.
 */
#include "platform/gfx/PdfDocument.h"
#include "platform/gfx/PngFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace platform;

namespace {

constexpr int kDpi = 150;
constexpr int kReadBackDpi = 50;

// Runs the command in a shell and gathers its standard output. A pipe that cannot be opened gives
// an empty string and the exit status is dropped, so callers notice a failure only by missing text
// or files.
std::string Output(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[512];
        while (size_t got = std::fread(chunk, 1, sizeof chunk, pipe))
            out.append(chunk, got);
        pclose(pipe);
    }
    return out;
}

// The page count pdfinfo reads from the file; -1 when it cannot read it.
int PageCount(const std::string& path)
{
    const std::string info = Output("pdfinfo '" + path + "' 2>&1");
    const size_t at = info.find("Pages:");
    // Skips the six characters of "Pages:"; atoi then passes over the padding and stops at the
    // line's end.
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// Paper and ink after the PDF's rendering resampled the page.
bool Blank(uint32_t pixel)
{
    // All three colour bytes must be bright, and the top byte is ignored. Inked uses a lower
    // limit, so a half-covered grey such as 0xC0C0C0 is neither blank nor inked.
    return (pixel & 0xFF) > 0xF0 && ((pixel >> 8) & 0xFF) > 0xF0 && ((pixel >> 16) & 0xFF) > 0xF0;
}
bool Inked(uint32_t pixel)
{
    return (pixel & 0xFF) < 0x80 && ((pixel >> 8) & 0xFF) < 0x80 && ((pixel >> 16) & 0xFF) < 0x80;
}

int FilesIn(const std::string& folder)
{
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

// A page as the grid prints one: a heading, a black bar across, and its footer, laid out from
// the device caps the page answers.
void DrawPage(DeviceContext& dc, int number, int count)
{
    const int width = dc.GetDeviceCaps(HORZRES), height = dc.GetDeviceCaps(VERTRES);
    // All distances are multiples of this inch, so the layout keeps its place on paper at any
    // resolution. On A4 at 150 dpi the bar covers x 150 to 1090 and y 300 to 450.
    const int inch = dc.GetDeviceCaps(LOGPIXELSY);
    dc.SelectFont(Font::CreatePointFont(240, u"Arial", inch));
    Rect heading{inch, inch, width - inch, inch * 2};
    dc.DrawText(number == 1 ? u"Trip log" : u"Speed table", &heading, DT_LEFT | DT_SINGLELINE);
    dc.FillSolidRect({inch, inch * 2, width - inch, inch * 3}, 0x000000);
    dc.SelectFont(Font::CreatePointFont(100, u"Arial", inch));
    // Adding to u'0' makes one digit, so number and count must stay within 0 to 9.
    const std::u16string footer =
        u"Page " + std::u16string(1, char16_t(u'0' + number)) + u" of " + std::u16string(1, char16_t(u'0' + count));
    Rect bottom{0, height - inch, width, height - inch / 2};
    dc.DrawText(footer, &bottom, DT_CENTER | DT_SINGLELINE);
}

TEST(PdfDocument, PrintsPagesThatReadBackAsDrawn)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("trips.pdf");
    auto document = PdfDocument::CreateA4(path, kDpi);
    ASSERT_TRUE(document);
    const Size pixels = document->PagePixels();
    EXPECT_EQ(pixels.cx, 1240);  // 210 mm at 150 dpi
    // 297 mm at 150 dpi is 1753.94 pixels, so the size is rounded to nearest, not cut off.
    EXPECT_EQ(pixels.cy, 1754);
    for (int number = 1; number <= 2; ++number) {
        ASSERT_TRUE(document->StartPage());
        DeviceContext& dc = document->Page();
        EXPECT_EQ(dc.GetDeviceCaps(HORZRES), pixels.cx);
        EXPECT_EQ(dc.GetDeviceCaps(VERTRES), pixels.cy);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), kDpi);
        EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), kDpi);
        DrawPage(dc, number, 2);
        ASSERT_TRUE(document->EndPage());
    }
    ASSERT_TRUE(document->Close());
    EXPECT_EQ(FilesIn(dir.Path()), 1);  // nothing but the document

    EXPECT_EQ(PageCount(path), 2);
    const std::string info = Output("pdfinfo '" + path + "'");
    // The paper keeps its exact size in points: 210 / 25.4 * 72 is 595.276, whereas the rounded
    // 1240 pixels would give 595.2.
    EXPECT_NE(info.find("595.276 x 841.89 pts"), std::string::npos) << info;

    const std::string pictures = std::string(ONDRA_BIN_DIR) + "/../test-pictures/pdf";
    std::filesystem::create_directories(pictures);
    Output("pdftoppm -r " + std::to_string(kReadBackDpi) + " -png '" + path + "' '" + pictures + "/trips'");
    for (int number = 1; number <= 2; ++number) {
        PixelBuffer page;
        ASSERT_TRUE(ReadPngFile(pictures + "/trips-" + std::to_string(number) + ".png", &page)) << number;
        ASSERT_NEAR(page.width, 413, 1);  // A4 at 50 dpi, as pdftoppm rounds it
        ASSERT_NEAR(page.height, 585, 1);
        // The bar lies from one inch to two and a half inches down, one inch in from each side.
        EXPECT_TRUE(Inked(page.At(page.width / 2, kReadBackDpi * 5 / 2)));
        // At 50 dpi the bar fills rows 100 to 150 and starts at column 50. Row 125 is its middle,
        // and column 25 lies in the left margin.
        EXPECT_TRUE(Blank(page.At(kReadBackDpi / 2, kReadBackDpi * 5 / 2)));
        // The footer's text is dark somewhere in its band; the margin below it is blank.
        bool inked = false;
        // These rows match DrawPage's footer rectangle, one inch to half an inch above the lower
        // edge. One dark pixel is enough, because the exact glyph positions depend on the font.
        for (int y = page.height - kReadBackDpi; y < page.height - kReadBackDpi / 2; ++y)
            for (int x = page.width / 3; x < page.width * 2 / 3; ++x)
                inked = inked || Inked(page.At(x, y));
        EXPECT_TRUE(inked) << number;
        EXPECT_TRUE(Blank(page.At(page.width / 2, page.height - 5)));
    }
}

TEST(PdfDocument, RefusesWhatCannotBePrinted)
{
    testsupport::TempDir dir;
    struct Case {
        const char* what;
        std::string path;
        double width, height;
        int dpi;
    };
    // Each row spoils one argument and keeps the others usable. Several name a file that could be
    // created, so the empty folder at the end shows that a refusal leaves no file.
    const Case cases[] = {
        {"missing folder", dir.File("missing/out.pdf"), 595, 842, 300},
        {"empty path", "", 595, 842, 300},
        {"no width", dir.File("a.pdf"), 0, 842, 300},
        {"page beyond what a PDF holds", dir.File("a.pdf"), 595, 20000, 300},
        {"no resolution", dir.File("a.pdf"), 595, 842, 0},
        {"absurd resolution", dir.File("a.pdf"), 595, 842, 100000},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(PdfDocument::Create(c.path, c.width, c.height, c.dpi)) << c.what;
    EXPECT_EQ(FilesIn(dir.Path()), 0);
}

TEST(PdfDocument, PagesOpenAndCloseInOrder)
{
    testsupport::TempDir dir;
    auto document = PdfDocument::Create(dir.File("a.pdf"), 200, 100, 72);
    ASSERT_TRUE(document);
    // No page has been started yet, so there is nothing to end.
    EXPECT_FALSE(document->EndPage());
    ASSERT_TRUE(document->StartPage());
    EXPECT_FALSE(document->StartPage());
    document->Page().FillSolidRect({0, 0, 10, 10}, 0x0000FF);
    // The page still open is ended by Close.
    ASSERT_TRUE(document->Close());
    // A closed document takes no more pages and cannot be closed twice; the refused calls leave
    // the page count at one.
    EXPECT_FALSE(document->StartPage());
    EXPECT_FALSE(document->Close());
    EXPECT_EQ(PageCount(dir.File("a.pdf")), 1);
}

TEST(PdfDocument, LeavesNothingBehindWhenNotFinished)
{
    testsupport::TempDir dir;
    {
        // The inner scope destroys the document without Close. Its only page is complete, so the
        // missing Close alone must make the file disappear.
        auto abandoned = PdfDocument::Create(dir.File("abandoned.pdf"), 595, 842, 100);
        ASSERT_TRUE(abandoned);
        ASSERT_TRUE(abandoned->StartPage());
        DrawPage(abandoned->Page(), 1, 1);
        ASSERT_TRUE(abandoned->EndPage());
    }
    EXPECT_EQ(FilesIn(dir.Path()), 0);

    // A full disk: the write fails and neither the document nor its partial file stays.
    auto document = PdfDocument::Create(dir.File("full.pdf"), 595, 842, 100);
    ASSERT_TRUE(document);
    // Set after Create, so the document opens normally and the failure comes while it is being
    // written.
    testsupport::FileSizeLimit full(2000);
    ASSERT_TRUE(full.Set());
    bool ok = true;
    for (int page = 1; page <= 3 && ok; ++page) {
        ok = document->StartPage();
        if (ok) {
            // Two hundred stripes of changing colour give compression little to gain, so the
            // output outgrows the limit.
            for (int y = 0; y < 400; y += 2)
                document->Page().FillSolidRect({0, y, 800, y + 1}, static_cast<uint32_t>(y * 40503u) & 0xFFFFFF);
            ok = document->EndPage();
        }
    }
    // The error may surface in StartPage, EndPage or Close; Close is reached only if the pages
    // succeeded. The document object is still alive at the count below, so the failing call itself
    // must remove the files, not the destructor.
    EXPECT_FALSE(ok && document->Close());
    EXPECT_EQ(FilesIn(dir.Path()), 0);
}

}  // namespace
