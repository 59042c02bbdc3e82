/*
 * Burns a time stamp into pictures of several pixel formats and compares every byte with a result
 * worked out independently. The same text is rendered as a mask, ExpectedText turns the mask and a
 * scene into a role for each pixel, and CheckPicture translates roles into the format's bytes.
 * Bytes without a role must equal the picture's original ones, so writes into the padding or
 * outside the text show up too. Each format runs through all scenes, top-down and bottom-up.
 */
#include "OverlayFixtures.h"

#include "overlay/TitleOverlay.h"

#include <gtest/gtest.h>

#include <string>

using namespace overlaytest;

namespace {

const std::u16string kStamp = u"2020/01/01  12:00:00";
const uint8_t kFore[3] = {0x12, 0x34, 0x56};
const uint8_t kBack[3] = {0xF0, 0x80, 0x08};

// A format and what kFore and kBack become in it: the pixel's bytes for packed formats, the
// Y, U and V samples for the planar one.
struct FormatCase {
    const char* name;
    int code;
    int bitsPerPixel;
    int bytesPerPixel;  // of plane 0
    uint8_t fore[4];
    uint8_t back[4];
    bool outline;  // whether the format can show the background colour
};

// Packed 16-bit pixels are stored low byte first. For kFore in RGB565 the parts are 0x12 >> 3 = 2,
// 0x34 >> 2 = 13 and 0x56 >> 3 = 10, which make 2 << 11 | 13 << 5 | 10 = 0x11AA, stored as AA 11.
// YUV422 takes the three colour bytes unchanged as Y, U and V.
const FormatCase kFormats[] = {
    {"YUV422", kOverlayYUV422, 16, 1, {0x12, 0x34, 0x56}, {0xF0, 0x80, 0x08}, true},
    {"RGB32", kOverlayRGB32, 32, 4, {0x56, 0x34, 0x12, 0x00}, {0x08, 0x80, 0xF0, 0x00}, true},
    {"RGB24", kOverlayRGB24, 24, 3, {0x56, 0x34, 0x12}, {0x08, 0x80, 0xF0}, true},
    {"RGB565", kOverlayRGB565, 16, 2, {0xAA, 0x11}, {0x01, 0xF4}, true},
    {"RGB555", kOverlayRGB555, 16, 2, {0xCA, 0x08}, {0x01, 0x7A}, true},
    {"RGB8", kOverlayRGB8, 8, 1, {0x0A}, {0}, false},
};

// The text's top left corner (x, y) may be negative or beyond the picture, in which case the text
// is cut or missing.
struct Scene {
    const char* name;
    int width, rows, padding;
    int x, y;
    bool background, flip;
};

const Scene kScenes[] = {
    {"inside, padded rows", 300, 40, 13, 17, 9, true, false},
    {"without outline", 300, 40, 0, 17, 9, false, false},
    {"turned", 301, 41, 5, 17, 9, true, true},
    {"cut at the right and bottom", 101, 15, 3, 40, 6, true, false},
    {"text larger than the picture", 7, 5, 1, -3, -2, true, false},
    {"turned and cut at the left and top", 51, 9, 2, -20, -7, true, true},
    {"time stamp of a half-height picture", 720, 240, 48, 420, 223, true, false},
    {"outside the picture", 50, 20, 0, 60, 30, true, false},
};

enum Role { kUntouched, kForeground, kBackground };

// What the text makes of each pixel: the mask placed at (x, y), turned by 180 degrees when
// flipped; glyph pixels take the foreground, and with the outline on, any other pixel next to
// a glyph pixel inside the picture takes the background.
class ExpectedText {
public:
    ExpectedText(const TextMask& mask, const Scene& scene, bool outline)
        : m_mask(mask), m_scene(scene), m_outline(outline)
    {
    }

    Role At(int px, int py) const
    {
        // Glyph pixels are decided first, so the outline of one stroke never covers a neighbouring
        // stroke.
        if (Glyph(px, py))
            return kForeground;
        if (!m_outline || !m_scene.background)
            return kUntouched;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (Glyph(px + dx, py + dy))
                    return kBackground;
        return kUntouched;
    }

private:
    bool Glyph(int px, int py) const
    {
        // A glyph pixel cut off by the picture's edge counts as absent, so it gives no outline to
        // the pixels just inside the edge.
        if (px < 0 || py < 0 || px >= m_scene.width || py >= m_scene.rows)
            return false;
        // Both can be negative or beyond the mask, so this relies on TextMask::At accepting such
        // positions. Flipped, (0, 0) reads the mask's last column and row, which is a turn by 180
        // degrees.
        const int col = px - m_scene.x, row = py - m_scene.y;
        return m_scene.flip ? m_mask.At(m_mask.width - 1 - col, m_mask.height - 1 - row) : m_mask.At(col, row);
    }

    // Mask and scene are held by reference and must outlive this object.
    const TextMask& m_mask;
    const Scene& m_scene;
    bool m_outline;
};

class OverlayDraw : public ::testing::TestWithParam<FormatCase> {};

// Checks every byte of the picture, padding included, against the expected text; counts the
// pixels that took the foreground.
int CheckPicture(const FormatCase& format, const TestPicture& picture, const ExpectedText& expected, bool bottomUp)
{
    int foreground = 0, wrong = 0;
    auto check = [&](int plane, size_t offset, Role role, int sample) {
        const uint8_t want = role == kForeground   ? format.fore[sample]
                             : role == kBackground ? format.back[sample]
                                                   : picture.original[static_cast<size_t>(plane)][offset];
        // Every wrong byte is counted but only the first five are reported, so that one misplaced
        // text does not flood the log.
        if (picture.planes[static_cast<size_t>(plane)][offset] != want && ++wrong <= 5)
            ADD_FAILURE() << "plane " << plane << " byte " << offset << ": " << int(picture.planes[plane][offset])
                          << " instead of " << int(want);
    };
    for (int row = 0; row < picture.rows; ++row) {
        // In a bottom-up picture of 40 rows, memory row 0 is picture row 39. The planar format is
        // stored top-down whatever the sign of the height.
        const int py = bottomUp && format.code != kOverlayYUV422 ? picture.rows - 1 - row : row;
        for (int plane = 0; plane < static_cast<int>(picture.planes.size()); ++plane)
            for (int byte = 0; byte < picture.lineSize[plane]; ++byte) {
                const size_t offset =
                    static_cast<size_t>(row) * static_cast<size_t>(picture.lineSize[plane]) + static_cast<size_t>(byte);
                // Plane 0 holds whole pixels; a chroma sample k belongs to pixel 2k (U) or 2k + 1 (V).
                const int px = plane == 0 ? byte / format.bytesPerPixel : 2 * byte + (plane == 2 ? 1 : 0);
                // Positions past the width are padding and must stay as they were. With a width of
                // 7, V sample 3 would belong to pixel 2 * 3 + 1 = 7, which is already outside.
                const Role role = px < picture.width ? expected.At(px, py) : kUntouched;
                // Counted at the first byte of a plane 0 pixel only, so an RGB32 pixel counts once
                // and not four times.
                foreground += plane == 0 && byte % format.bytesPerPixel == 0 && role == kForeground;
                // The colour byte is chosen by the position within the pixel for plane 0 and by
                // the plane number for chroma, so V takes entry 2.
                check(plane, offset, role, plane == 0 ? byte % format.bytesPerPixel : plane);
            }
    }
    // -1 cannot be mistaken for a count, as no foreground at all is a valid result when the text
    // lies outside.
    return wrong ? -1 : foreground;
}

TEST_P(OverlayDraw, BurnsTheTextOnlyInsideItsRectangleInTheFormatsColours)
{
    const FormatCase& format = GetParam();
    const TextMask mask = RenderMask(kStamp, 0);
    ASSERT_GT(mask.InkCount(), 0);
    for (const Scene& scene : kScenes)
        for (const bool bottomUp : {false, true}) {
            SCOPED_TRACE(std::string(scene.name) + (bottomUp ? ", bottom-up" : ", top-down"));
            TestPicture picture(format.code, scene.width, scene.rows, scene.padding);
            // A new overlay for each run, since Overlay_DrawAndDestroy ends it.
            COverlayController* overlay = Overlay_Create();
            // The sign of the height gives the row order: positive for bottom-up, negative for
            // top-down.
            ASSERT_TRUE(Overlay_SetFormat(overlay, scene.width, bottomUp ? scene.rows : -scene.rows,
                                          format.bitsPerPixel, format.code));
            Overlay_SetText(overlay, kStamp.c_str(), kFore, scene.x, scene.y, scene.background, kBack, scene.flip);
            const OverlayPlanes planes = picture.Planes();
            ASSERT_TRUE(Overlay_DrawAndDestroy(overlay, planes.data, planes.lineSize, 0));

            const ExpectedText expected(mask, scene, format.outline);
            const int foreground = CheckPicture(format, picture, expected, bottomUp);
            ASSERT_GE(foreground, 0);
            // Text wholly inside must show all its ink, and text partly inside at least some. Text
            // wholly outside, such as x = 60 in a width of 50, must leave the picture untouched.
            if (scene.x >= 0 && scene.y >= 0 && scene.x + mask.width <= scene.width &&
                scene.y + mask.height <= scene.rows)
                EXPECT_EQ(foreground, mask.InkCount());
            else if (scene.x < scene.width && scene.y < scene.rows && scene.x + mask.width > 0 &&
                     scene.y + mask.height > 0)
                EXPECT_GT(foreground, 0);
            else
                EXPECT_TRUE(picture.Unchanged());
        }
}

// Uses the format's name as the test's suffix, so a failure names the format instead of an index.
INSTANTIATE_TEST_SUITE_P(Formats, OverlayDraw, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

}  // namespace
