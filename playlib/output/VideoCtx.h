#pragma once

#include "recording/FFDecoder.h"
#include "base/MyThread.h"
#include "output/CDDS7Ctx.h"
#include "output/CDDraw7Ctx.h"
#include "recording/FrameRecord.h"
#include "output/PresentThread.h"
#include "output/ResolutionCode.h"
#include "output/VideoOutputHost.h"
#include "platform/core/CriticalSection.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

class CFpsCtrl;
class CVBuffer2;
struct SwsContext;

// The video output of one of the controller's channels: it turns the player's frame records
// into pictures in the channel's display window. For each frame it posts the play time and the
// GPS sample to the viewer, decodes the frame, burns the time stamp into half-height pictures,
// converts and scales the picture straight into its picture surface, lets the controller paint
// its texts on it, and presents it. ShowFrame does all of it on the caller's thread. The
// player's path, QueueFrame, decodes on the caller's thread (the one decoding thread) and hands
// the rest to the context's present thread, so that the next frames decode while the last one
// is scaled, painted and presented; frames are presented in the order queued, each once, and
// whatever waits on the picture (immediate texts, forgetting the frame, stopping) first lets
// the frames in flight be presented.
//
// The context's own lock (the CriticalSection base) serialises presenting, repaints and
// immediate texts; a repaint that finds it held, or a frame on its way, is skipped, so a frame
// in progress is never waited for. The decoder has a lock of its own, taken after the context's.
class CVideoCtx : public CMyThread, public CDDraw7Ctx, public platform::CriticalSection {
public:
    explicit CVideoCtx(VideoOutputHost& controller);
    ~CVideoCtx() override;

    int Stop(uint32_t milliseconds) override;
    uint32_t Run() override { return 0; }
    // Stores the pacer and the channel's video buffer, binds the context to the window and
    // starts it.
    virtual bool Setup(platform::HWND window, CFpsCtrl* pacer, CVBuffer2* videoBuffer);

    // Makes the picture surface for the window and opens the Motion-JPEG decoder, where missing.
    bool Init(platform::HWND window);
    // 0 when the frame was presented, 1 when it was dropped.
    int ShowFrame(const _frame_t& record);
    // Decodes the frame and hands it to the present thread; returns once it is handed, which
    // waits while kPicturesWaiting frames wait there. 0 when the frame decoded, 1 when it is
    // dropped (its play time and GPS sample are still told, in order).
    int QueueFrame(const _frame_t& record);
    // Returns once the frames queued have been presented.
    void FinishFrames() { m_presenter.Finish(); }
    // The threads presenting queued frames: 1 once a frame was queued, else 0.
    int PresentThreads() { return m_presenter.Threads(); }
    // Paints the last picture again; skipped while a frame is in progress.
    void Refresh();
    // Paints the controller's texts (and takes a pending snapshot) on the current picture; false
    // when no frame was shown yet.
    bool DrawOsdNow();
    // The last frame is no longer shown again by Refresh.
    void ForgetFrame();

    // The channel set up with the controller's video buffer is channel 0; the other one, never
    // set up, is channel 1.
    int ChannelIndex() const { return m_videoBuffer ? 0 : 1; }
    CFpsCtrl* Pacer() const { return m_pacer; }
    uint8_t Resolution() const { return m_resolution; }
    platform::Size ScaledSize() const { return m_scaled; }
    CDDS7Ctx& PictureSurface() { return m_lpDDS7; }

private:
    bool CreateDDraw(platform::HWND window);
    bool OpenCodec(int32_t codecId, const char* findFailed, const char* openFailed);
    bool OpenDecoder();
    bool Init_FFM_Codec(int32_t codecId);
    bool Init_FFM_Buf(const AVFrame& decoded);
    bool NeedsReopen(const _frame_t& record);
    // The frame's picture, owned by the caller; null when it does not decode.
    std::shared_ptr<AVFrame> DecodeFrame(const _frame_t& record);
    // The frame's notices, then its picture (null when it did not decode) scaled, painted and
    // presented; as ShowFrame. Under the context's lock.
    int PresentDecoded(const _frame_t& record, std::shared_ptr<const std::vector<uint8_t>> bytes, AVFrame* decoded);
    bool ProcMJPEGVop2(const _frame_t& record, AVFrame* decoded, int* width, int* height);
    void DrawTimeStamp(AVFrame& decoded, int64_t seconds);
    void ApplyColourValues();
    void PaintOsd(const _frame_t& record, int width, int height);
    bool PresentPicture();
    bool HaveFrame() const { return m_lastFrame.fsize != 0 && m_lastData; }
    void KeepFrame(const _frame_t& record, std::shared_ptr<const std::vector<uint8_t>> bytes);
    void FreeConversion();

    VideoOutputHost& m_controller;
    CFpsCtrl* m_pacer = nullptr;
    CVBuffer2* m_videoBuffer = nullptr;
    int32_t m_surfaceWidth = 1280;
    int32_t m_surfaceHeight = 720;
    CDDS7Ctx m_lpDDS7;
    uint8_t m_resolution = kResOther;
    // The decoder, m_codecId and m_decoderOpen change under both locks and are read under either.
    std::mutex m_decodeLock;
    FFDecoder m_decoder;
    bool m_decoderOpen = false;
    // The size of the scaled picture at the surface's top left, which the conversion writes.
    platform::Size m_scaled;
    SwsContext* m_conversion = nullptr;
    // The brightness, contrast and saturation the conversion was last given; setting them
    // rebuilds its colour tables, so it is done only when they change. Empty for a new one.
    std::optional<std::array<int32_t, 3>> m_conversionColour;
    // The last frame and a copy of its bytes: the player's buffer it came in may be reused
    // before the frame is painted again.
    _frame_t m_lastFrame{};
    std::shared_ptr<const std::vector<uint8_t>> m_lastData;
    // The frame type of the open decoder; 0 while none is open.
    int32_t m_codecId = 0;
    platform::Rect v_rcWindow;
    platform::Rect m_savedWindow;
    int32_t m_savedWidth = 0;
    int32_t m_savedHeight = 0;
    int m_savedFormat = -1;
    uint8_t m_lastRatio = 1;
    // Decoded pictures waiting for the present thread besides the one it presents: enough to
    // ride out a moment either thread is held up, few enough to keep memory and delay small.
    static constexpr size_t kPicturesWaiting = 2;
    PresentThread m_presenter{"wz-present", kPicturesWaiting};
};
