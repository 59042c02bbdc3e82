/*
 * Builds bitmap files byte by byte in memory, decodes them and compares the pixels with a fixed
 * picture, then damages such files and expects no bitmap back. MakeBmp supplies the good files,
 * and the damage cases patch them at fixed byte offsets, so a change to its header layout must be
 * carried over to those offsets. The PNG part writes pixels to a temporary directory, reads them
 * back and compares the file with the in-memory encoding.
 */
#include "platform/gfx/BmpFile.h"
#include "platform/gfx/PngFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace platform;

namespace {

// The picture every file holds: 3 x 2 pixels, all different (0x00RRGGBB).
const uint32_t kPicture[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFFFF, 0x000000, 0x808080}};

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
// The low half goes first, as BMP fields are little-endian: 40 becomes 28 00 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Writes the picture as a bitmap file of the given depth and row order, the way common
// image editors lay them out; paletted depths index a palette of the six colours.
std::vector<uint8_t> MakeBmp(int bpp, bool topDown)
{
    const int width = 3, height = 2;
    std::vector<uint32_t> palette;
    if (bpp == 1)
        palette = {0x000000, 0xFFFFFF};
    else if (bpp <= 8)
        palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080};
    auto index = [&](uint32_t c) {
        for (size_t i = 0; i < palette.size(); ++i)
            if (palette[i] == c)
                return static_cast<uint32_t>(i);
        return 0u;
    };
    std::vector<uint8_t> pixels;
    // Rows are padded to a multiple of four bytes. At 24 bits, 3 pixels take 72 bits: (72 + 31) /
    // 32 = 3 words, so 12 bytes.
    const size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    for (int r = 0; r < height; ++r) {
        // A bottom-up file starts with the picture's last row, so r = 0 takes y = 1.
        const int y = topDown ? r : height - 1 - r;
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < width; ++x) {
            const uint32_t c = kPicture[y][x];
            switch (bpp) {
            case 1:
                if (c == 0xFFFFFF)
                    row[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
                break;
            // The left pixel of a pair takes the high four bits: indexes 0, 1, 2 become 0x01,
            // 0x20. Or-ing relies on the row starting as zeros.
            case 4: row[x >> 1] |= static_cast<uint8_t>(index(c) << ((x & 1) ? 0 : 4)); break;
            case 8: row[x] = static_cast<uint8_t>(index(c)); break;
            case 16: {
                // Keeps the top five bits of each channel, red highest. 0x808080 gives 16 in each,
                // so 0x4210; scaled back up, 16 of 31 becomes 0x84, the value the reading test
                // expects.
                const uint32_t v = (((c >> 19) & 0x1F) << 10) | (((c >> 11) & 0x1F) << 5) | ((c >> 3) & 0x1F);
                row[x * 2] = static_cast<uint8_t>(v);
                row[x * 2 + 1] = static_cast<uint8_t>(v >> 8);
                break;
            }
            default:
                // Bytes go blue, green, red; at 32 bits the fourth stays 0.
                for (int b = 0; b < bpp / 8 && b < 3; ++b)
                    row[x * (bpp / 8) + b] = static_cast<uint8_t>(c >> (8 * b));
            }
        }
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    std::vector<uint8_t> file = {'B', 'M'};
    // Pixels follow the 14-byte file header, the 40-byte info header and four bytes per palette
    // entry: 54 at 24 bits, 54 + 24 = 78 at 8 bits.
    const uint32_t offBits = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
    Put32(file, offBits + static_cast<uint32_t>(pixels.size()));
    Put32(file, 0);
    Put32(file, offBits);
    Put32(file, 40);
    Put32(file, width);
    // A negative height marks rows stored top-down.
    Put32(file, static_cast<uint32_t>(topDown ? -height : height));
    Put16(file, 1);
    Put16(file, static_cast<uint32_t>(bpp));
    Put32(file, 0);
    Put32(file, static_cast<uint32_t>(pixels.size()));
    Put32(file, 2835);
    Put32(file, 2835);
    Put32(file, static_cast<uint32_t>(palette.size()));
    Put32(file, 0);
    for (uint32_t c : palette)
        Put32(file, c);
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// The stream closes on return, so the data is on file before a test loads it. An existing file is
// overwritten, which lets the depth loop reuse one name.
void WriteFile(const std::string& path, const std::vector<uint8_t>& data)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

TEST(BmpFile, ReadsEveryDepthInBothRowOrders)
{
    testsupport::TempDir dir;
    for (int bpp : {4, 8, 16, 24, 32})
        for (bool topDown : {false, true}) {
            const std::string path = dir.File("skin.bmp");
            WriteFile(path, MakeBmp(bpp, topDown));
            auto bitmap = LoadBmpFile(path);
            ASSERT_TRUE(bitmap) << bpp << " bits";
            ASSERT_EQ(bitmap->Width(), 3);
            ASSERT_EQ(bitmap->Height(), 2);
            EXPECT_FALSE(bitmap->IsMonochrome());
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 3; ++x) {
                    uint32_t want = kPicture[y][x];
                    if (bpp == 16)  // five bits a channel, scaled back up
                        want = want == 0x808080 ? 0x848484 : want;
                    EXPECT_EQ(bitmap->Pixels().At(x, y), want)
                        << bpp << " bits, " << (topDown ? "top-down" : "bottom-up") << " at " << x << "," << y;
                }
        }
}

TEST(BmpFile, ReadsTwoColourFiles)
{
    const std::vector<uint8_t> file = MakeBmp(1, false);
    auto bitmap = DecodeBmp(file.data(), file.size());
    ASSERT_TRUE(bitmap);
    // White is the only colour stored as a set bit. The red at (0, 0) therefore became index 0 and
    // reads back black.
    EXPECT_EQ(bitmap->Pixels().At(0, 1), 0xFFFFFFu);
    EXPECT_EQ(bitmap->Pixels().At(0, 0), 0u);
}

TEST(BmpFile, RefusesDamagedFilesWithoutReadingPastThem)
{
    const std::vector<uint8_t> good = MakeBmp(24, false);
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
    };
    const Case cases[] = {
        {"pixel rows cut short", [](std::vector<uint8_t>& f) { f.resize(f.size() - 1); }},
        {"header cut short", [](std::vector<uint8_t>& f) { f.resize(30); }},
        {"wrong signature", [](std::vector<uint8_t>& f) { f[1] = 'X'; }},
        {"pixel offset past the end",
         [](std::vector<uint8_t>& f) {
             // Bytes 10 to 13 hold the pixel offset. It becomes 0xFFFF, while the whole file has
             // 54 + 2 * 12 = 78 bytes.
             f[10] = 0xFF;
             f[11] = 0xFF;
         }},
        {"huge height",
         [](std::vector<uint8_t>& f) {
             f[22] = 0xFF;
             f[23] = 0xFF;
             f[24] = 0xFF;
             // The top byte is 0x7F, not 0xFF, so the height stays positive. At 12 bytes a row,
             // 0x7FFFFFFF rows overflow a 32-bit size.
             f[25] = 0x7F;
         }},
        {"zero width", [](std::vector<uint8_t>& f) { f[18] = f[19] = f[20] = f[21] = 0; }},
        {"run-length compression", [](std::vector<uint8_t>& f) { f[30] = 1; }},
        {"header size past the end",
         [](std::vector<uint8_t>& f) {
             f[14] = 0xFF;
             f[15] = 0xFF;
         }},
        {"unknown depth", [](std::vector<uint8_t>& f) { f[28] = 7; }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = good;
        c.damage(file);
        EXPECT_FALSE(DecodeBmp(file.data(), file.size())) << c.what;
    }
    // A palette that claims more entries than the file holds.
    std::vector<uint8_t> paletted = MakeBmp(8, false);
    // Byte 46 starts the palette count, raised here from 6 to 255. The file is then cut after two
    // entries, 8 of the 1020 bytes claimed.
    paletted[46] = 0xFF;
    paletted.resize(14 + 40 + 8);
    EXPECT_FALSE(DecodeBmp(paletted.data(), paletted.size()));
    EXPECT_FALSE(LoadBmpFile("/nonexistent/ondra.bmp"));
}

TEST(PngFile, WrittenPixelsReadBackTheSame)
{
    testsupport::TempDir dir;
    PixelBuffer pixels(5, 4);
    // Red reaches 200 and green 180, so no channel spills into the next. The pixels all differ,
    // which would expose swapped rows, columns or channels.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            pixels.At(x, y) = static_cast<uint32_t>(x * 50) << 16 | static_cast<uint32_t>(y * 60) << 8 | 0x21;
    const std::string path = dir.File("window.png");
    ASSERT_TRUE(WritePngFile(pixels, path));
    PixelBuffer back;
    ASSERT_TRUE(ReadPngFile(path, &back));
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 4);
    EXPECT_EQ(back.pixels, pixels.pixels);
    // Encoded in memory: the file's bytes.
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(EncodePng(pixels), written);
    EXPECT_FALSE(WritePngFile(pixels, dir.File("missing/window.png")));
    // An empty picture can't be a PNG, so writing reports failure and encoding gives an empty
    // string.
    EXPECT_FALSE(WritePngFile(PixelBuffer(), dir.File("empty.png")));
    EXPECT_TRUE(EncodePng(PixelBuffer()).empty());
    EXPECT_FALSE(ReadPngFile(dir.File("none.png"), &back));
}

}  // namespace
