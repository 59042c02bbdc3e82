#pragma once

#include "player/Buffer2.h"
#include "recording/FrameRecord.h"
#include "output/VideoCtx.h"
#include "control/WZCtrl.h"
#include "platform/gfx/PixelBuffer.h"
#include "platform/ui/UiFixtures.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace videotest {

// One flat-coloured picture in YUVJ422P as a recorded Motion-JPEG frame.
std::vector<uint8_t> FlatMjpeg(int width, int height, const uint8_t yuv[3]);

// A flat red and a flat mid grey in full-range YCbCr.
constexpr uint8_t kRedYuv[3] = {76, 85, 255};
constexpr uint8_t kGreyYuv[3] = {128, 128, 128};

bool IsReddish(uint32_t pixel);
bool IsGreyish(uint32_t pixel);
bool IsBlack(uint32_t pixel);
constexpr uint32_t kWhite = 0xFFFFFF;

// A video frame record of the bytes.
_frame_t VideoRecord(std::vector<uint8_t>& bytes, int32_t number, int64_t seconds = 0);

// A headless screen of 1280 x 1024 with an 800 x 600 display pane, a notification window whose
// messages the log keeps, a controller reporting to it, and channel 0's video output set up on
// the pane.
class VideoTest : public uitest::WindowTest {
protected:
    static constexpr int kPaneWidth = 800;
    static constexpr int kPaneHeight = 600;

    void SetUp() override;
    void TearDown() override;

    // The pane's client pixels as shown.
    platform::PixelBuffer Pane() const;
    // Paints the pane's client area white, so that what a present leaves alone shows.
    void WhitenPane();
    // Handles the notifications queued so far.
    void Pump();

    platform::HeadlessBackend* m_backend = nullptr;
    platform::HWND m_pane = nullptr;
    platform::HWND m_notify = nullptr;
    WZCtrl m_ctrl;
    CVBuffer2 m_buffer;
    std::unique_ptr<CVideoCtx> m_video;
};

}  // namespace videotest
