/*
 * Supplies the video tests with flat test pictures, colour checks and a headless pane to present
 * on. FlatMjpeg and VideoRecord make the input, SetUp connects windows, controller and output, and
 * Pane reads the result back from the window's backing. The backing is locked for each access
 * because a present may run on another thread.
 */
#include "VideoFixtures.h"

#include "support/codec/CodecFixtures.h"
#include "platform/ui/WindowBacking.h"

#include <cstring>

namespace videotest {

std::vector<uint8_t> FlatMjpeg(int width, int height, const uint8_t yuv[3])
{
    FramePtr picture(av_frame_alloc());
    picture->format = AV_PIX_FMT_YUVJ422P;
    picture->width = width;
    picture->height = height;
    if (av_frame_get_buffer(picture.get(), 0) < 0)
        return {};
    for (int plane = 0; plane < 3; ++plane) {
        // In 4:2:2 the chroma planes have half the width but the full height. Lines are filled one
        // by one because linesize may be larger than the columns used.
        const int columns = plane == 0 ? width : width / 2;
        for (int y = 0; y < height; ++y)
            std::memset(picture->data[plane] + static_cast<ptrdiff_t>(y) * picture->linesize[plane], yuv[plane],
                        static_cast<size_t>(columns));
    }
    return EncodeMjpeg(*picture);
}

namespace {

int Red(uint32_t pixel)
{
    return static_cast<int>((pixel >> 16) & 0xFF);
}
int Green(uint32_t pixel)
{
    return static_cast<int>((pixel >> 8) & 0xFF);
}
int Blue(uint32_t pixel)
{
    return static_cast<int>(pixel & 0xFF);
}

}  // namespace

bool IsReddish(uint32_t pixel)
{
    // Limits instead of an exact colour, as JPEG and scaling shift the values. kRedYuv converts to
    // about (254, 0, 0).
    return Red(pixel) > 200 && Green(pixel) < 60 && Blue(pixel) < 60;
}

bool IsGreyish(uint32_t pixel)
{
    // Mid grey is 128, with 20 allowed either way.
    for (int channel : {Red(pixel), Green(pixel), Blue(pixel)})
        if (channel < 108 || channel > 148)
            return false;
    return true;
}

bool IsBlack(uint32_t pixel)
{
    return (pixel & 0xFFFFFF) == 0;
}

_frame_t VideoRecord(std::vector<uint8_t>& bytes, int32_t number, int64_t seconds)
{
    _frame_t record{};
    // The record only points at the bytes, so the vector must outlive it and must not be
    // reallocated meanwhile.
    record.fdata = bytes.data();
    record.fsize = static_cast<int32_t>(bytes.size());
    record.ftype = ft_mjpeg;
    record.fnumber = number;
    record.ftime = seconds;
    return record;
}

void VideoTest::SetUp()
{
    // The backend must be in place before any window is made, and the controller must know both
    // windows before the output is set up on it.
    m_backend = platform::InstallHeadlessBackend({1280, 1024});
    m_pane = Make(nullptr, {100, 50, 100 + kPaneWidth, 50 + kPaneHeight}, platform::WS_POPUP | platform::WS_VISIBLE);
    m_notify = Make(nullptr, {0, 0, 10, 10}, platform::WS_POPUP);
    ASSERT_TRUE(m_pane && m_notify);
    m_ctrl.SetMessageWnd(m_notify, 0);
    m_ctrl.SetDisplayWnd(m_pane, nullptr);
    m_video = std::make_unique<CVideoCtx>(m_ctrl);
    ASSERT_TRUE(m_video->Setup(m_pane, nullptr, &m_buffer));
}

void VideoTest::TearDown()
{
    // The output goes first, since ending it can still present a frame and post messages; Pump
    // then handles those while the windows exist. The backend is removed last.
    m_video.reset();
    Pump();
    uitest::WindowTest::TearDown();
    platform::SetBackend(nullptr);
}

platform::PixelBuffer VideoTest::Pane() const
{
    const std::shared_ptr<platform::WindowBacking> backing = platform::GetWindowBacking(m_pane);
    auto lock = backing->Lock();
    const platform::Rect client = backing->ClientArea();
    platform::PixelBuffer out(client.Width(), client.Height());
    // Shifted by the client origin, so callers use pane coordinates starting at (0, 0).
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x)
            out.At(x, y) = backing->Pixels().At(client.left + x, client.top + y);
    return out;
}

void VideoTest::WhitenPane()
{
    const std::shared_ptr<platform::WindowBacking> backing = platform::GetWindowBacking(m_pane);
    auto lock = backing->Lock();
    const platform::Rect client = backing->ClientArea();
    for (int y = client.top; y < client.bottom; ++y)
        for (int x = client.left; x < client.right; ++x)
            backing->Pixels().At(x, y) = kWhite;
}

void VideoTest::Pump()
{
    platform::MSG msg;
    while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
        platform::DispatchMessage(msg);
}

}  // namespace videotest
