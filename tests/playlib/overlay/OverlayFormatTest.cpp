/*
 * Checks which pixel formats the overlay takes and that a refused call leaves every byte of the
 * picture as it was. The flat calls go in the order create, set format, set text, then draw and
 * destroy. The tests rely on that last call to end the controller's life even when it refuses to
 * draw, so they do not free it themselves.
 */
#include "OverlayFixtures.h"

#include "overlay/PackedPixels.h"
#include "overlay/TitleOverlay.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

extern "C" {
#include <libavutil/frame.h>
}

using namespace overlaytest;

namespace {

const std::u16string kStamp = u"2020/01/01  12:00:00";
const uint8_t kWhite[3] = {255, 255, 255};

TEST(OverlayFormat, DecodedPictureFormatsMapToTheirWritersAndOthersAreUnknown)
{
    const struct {
        AVPixelFormat format;
        int code;
    } cases[] = {
        {AV_PIX_FMT_YUVJ422P, kOverlayYUV422},  {AV_PIX_FMT_YUV422P, kOverlayYUV422},
        {AV_PIX_FMT_BGRA, kOverlayRGB32},       {AV_PIX_FMT_BGR0, kOverlayRGB32},
        {AV_PIX_FMT_BGR24, kOverlayRGB24},      {AV_PIX_FMT_RGB565LE, kOverlayRGB565},
        {AV_PIX_FMT_RGB555LE, kOverlayRGB555},  {AV_PIX_FMT_PAL8, kOverlayRGB8},
        {AV_PIX_FMT_YUVJ420P, kOverlayUnknown}, {AV_PIX_FMT_YUV420P, kOverlayUnknown},
        {AV_PIX_FMT_NV12, kOverlayUnknown},     {AV_PIX_FMT_YUYV422, kOverlayUnknown},
        {AV_PIX_FMT_RGB565BE, kOverlayUnknown}, {AV_PIX_FMT_RGBA, kOverlayUnknown},
        {AV_PIX_FMT_NONE, kOverlayUnknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OverlayFormatCode(c.format), c.code) << c.format;
}

TEST(OverlayFormat, WhiteInTheSixteenBitFormats)
{
    const struct {
        std::unique_ptr<CBasePixel> writer;
        uint8_t low, high;
    } cases[] = {{std::make_unique<CPixelRGB565>(), 0xFF, 0xFF}, {std::make_unique<CPixelRGB555>(), 0xFF, 0x7F}};
    for (const auto& c : cases) {
        uint8_t pixel[2] = {0, 0};
        c.writer->SetForeground(kWhite);
        c.writer->Put(OverlayPlanes{{pixel, nullptr, nullptr}, {2, 0, 0}}, 0, 0, false);
        EXPECT_EQ(pixel[0], c.low);
        // White sets every colour bit. RGB565 uses all 16, giving 0xFFFF; RGB555 leaves the top
        // bit clear, giving 0x7FFF. The low byte comes first in memory, so 555 reads FF 7F.
        EXPECT_EQ(pixel[1], c.high);
    }
}

struct FrameFree {
    // av_frame_free wants the address of a pointer and nulls it; here that is the parameter's own
    // copy, which is enough because unique_ptr drops its pointer afterwards.
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

TEST(OverlayFormat, A420PictureIsRefusedAndLeftAlone)
{
    // Motion-JPEG may decode to 4:2:0, whose chroma planes have half the rows a 4:2:2 writer
    // would walk.
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    frame->format = AV_PIX_FMT_YUVJ420P;
    frame->width = 720;
    frame->height = 240;
    // Alignment 0 lets FFmpeg choose the line size, which may exceed the width. The fill and the
    // check therefore both go by linesize, so that a write into the padding counts too.
    ASSERT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    auto planeBytes = [&](int p) { return static_cast<size_t>(frame->linesize[p]) * (p == 0 ? 240 : 120); };
    for (int p = 0; p < 3; ++p)
        std::fill(frame->data[p], frame->data[p] + planeBytes(p), 0x40);

    COverlayController* overlay = Overlay_Create();
    // The format maps to the unknown code, so no writer is set. The remaining calls are made all
    // the same, to show that drawing after a refused format fails instead of touching the planes.
    EXPECT_FALSE(Overlay_SetFormat(overlay, 720, 240, 16, OverlayFormatCode(frame->format)));
    Overlay_SetText(overlay, kStamp.c_str(), kWhite, 420, 223, true, kWhite, false);
    EXPECT_FALSE(Overlay_DrawAndDestroy(overlay, frame->data, frame->linesize, 0));
    for (int p = 0; p < 3; ++p)
        for (size_t i = 0; i < planeBytes(p); ++i)
            ASSERT_EQ(frame->data[p][i], 0x40) << "plane " << p << " byte " << i;
}

TEST(OverlayFormat, FormatsAndPlanesThatDoNotFitAreRefused)
{
    const struct {
        const char* name;
        int width, height, bits, code;
    } formats[] = {
        {"unknown code", 64, 16, 16, 9},
        {"code 0", 64, 16, 16, 0},
        {"4:2:2 at 12 bits", 64, 16, 12, kOverlayYUV422},
        {"RGB32 at 24 bits", 64, 16, 24, kOverlayRGB32},
        {"no width", 0, 16, 32, kOverlayRGB32},
        {"no height", 64, 0, 32, kOverlayRGB32},
        {"height INT_MIN", 64, INT_MIN, 32, kOverlayRGB32},
    };
    for (const auto& f : formats) {
        SCOPED_TRACE(f.name);
        // A refused format also drops the writer of an earlier good one.
        TestPicture picture(kOverlayRGB32, 64, 16, 0);
        COverlayController* overlay = Overlay_Create();
        ASSERT_TRUE(Overlay_SetFormat(overlay, 64, 16, 32, kOverlayRGB32));
        EXPECT_FALSE(Overlay_SetFormat(overlay, f.width, f.height, f.bits, f.code));
        Overlay_SetText(overlay, kStamp.c_str(), kWhite, 0, 0, false, kWhite, false);
        const OverlayPlanes planes = picture.Planes();
        // The picture would fit the first, accepted format, so a writer left over from it would
        // draw here and change the bytes.
        EXPECT_FALSE(Overlay_DrawAndDestroy(overlay, planes.data, planes.lineSize, 0));
        EXPECT_TRUE(picture.Unchanged());
    }

    // Line sizes shorter than a row (a width made up beyond the picture's own), missing planes.
    const struct {
        const char* name;
        int code, bits, width;
        // Bytes taken off each plane's true line size. A 720 wide Y row is handed over as 719
        // bytes, and the V row of a 721 wide picture as 360 instead of 361.
        int lineSizeShortfall[3];
        bool dropV;
    } planes[] = {
        {"4:2:2 Y row short", kOverlayYUV422, 16, 720, {1, 0, 0}, false},
        {"4:2:2 V row short", kOverlayYUV422, 16, 721, {0, 0, 1}, false},
        {"4:2:2 without V", kOverlayYUV422, 16, 720, {0, 0, 0}, true},
        {"RGB32 row short", kOverlayRGB32, 32, 100, {1, 0, 0}, false},
        {"RGB565 row short", kOverlayRGB565, 16, 100, {1, 0, 0}, false},
    };
    for (const auto& c : planes) {
        SCOPED_TRACE(c.name);
        TestPicture picture(c.code, c.width, 20, 0);
        COverlayController* overlay = Overlay_Create();
        ASSERT_TRUE(Overlay_SetFormat(overlay, c.width, 20, c.bits, c.code));
        Overlay_SetText(overlay, kStamp.c_str(), kWhite, 0, 0, false, kWhite, false);
        // Only this copy of the pointers and line sizes is falsified. The picture's own buffers
        // keep their real size, so Unchanged() still compares whole planes.
        OverlayPlanes given = picture.Planes();
        for (int p = 0; p < 3; ++p)
            given.lineSize[p] -= c.lineSizeShortfall[p];
        if (c.dropV)
            given.data[2] = nullptr;
        EXPECT_FALSE(Overlay_DrawAndDestroy(overlay, given.data, given.lineSize, 0));
        EXPECT_TRUE(picture.Unchanged());
    }
}

TEST(OverlayFormat, FlatCallsWithoutAControllerDoNothing)
{
    EXPECT_FALSE(Overlay_SetFormat(nullptr, 64, 16, 32, kOverlayRGB32));
    Overlay_SetText(nullptr, kStamp.c_str(), kWhite, 0, 0, true, kWhite, false);
    TestPicture picture(kOverlayRGB32, 64, 16, 0);
    const OverlayPlanes planes = picture.Planes();
    EXPECT_FALSE(Overlay_DrawAndDestroy(nullptr, planes.data, planes.lineSize, 0));
    EXPECT_TRUE(picture.Unchanged());
}

}  // namespace
