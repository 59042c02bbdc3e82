/*
 * Decodes frame records and brings them to a window through one picture surface. ShowFrame and
 * QueueFrame both decode first and then go through PresentDecoded, which keeps the frame, scales
 * it into the surface, paints the texts and presents it; QueueFrame leaves that second half to the
 * present thread. Queued jobs take the context's lock, so whoever waits for them with Finish must
 * do so before taking that lock, or the two would wait for each other. The conversion is kept
 * between frames and rebuilt when the picture, the window size or the ratio changes.
 */
#include "output/VideoCtx.h"

#include "base/LibTrace.h"
#include "picture/SnapshotPicture.h"
#include "output/ColourValues.h"
#include "picture/FullRangeScaler.h"
#include "output/PictureFit.h"
#include "picture/PictureStamp.h"
#include "output/PresentGeometry.h"
#include "base/WzNotifications.h"
#include "platform/core/Event.h"
#include "platform/ui/Backend.h"
#include "platform/ui/SystemMetrics.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <mutex>

using platform::Rect;
using platform::Size;

namespace {

// A snapshot rebuilds the conversion for the picture it is taken from and the one after it.
constexpr int32_t kSnapshotRebuildPictures = 2;

Size ScreenSize()
{
    return {platform::GetSystemMetrics(platform::SM_CXSCREEN), platform::GetSystemMetrics(platform::SM_CYSCREEN)};
}

// The frame's bytes: the player's buffer they came in may be reused before the frame is
// presented or painted again.
std::shared_ptr<const std::vector<uint8_t>> CopyOfBytes(const _frame_t& record)
{
    // A record without bytes gives null, which KeepFrame turns into a kept frame of size 0, so
    // HaveFrame is false for it.
    if (!record.fdata || record.fsize <= 0)
        return nullptr;
    return std::make_shared<const std::vector<uint8_t>>(record.fdata, record.fdata + record.fsize);
}

}  // namespace

CVideoCtx::CVideoCtx(VideoOutputHost& controller) : CMyThread("wz-video"), m_controller(controller) {}

CVideoCtx::~CVideoCtx()
{
    // The present thread uses everything below; it ends first.
    m_presenter.Stop();
    CVideoCtx::Stop(platform::kInfinite);
    m_lpDDS7.Release();
    ReleaseAll();
    FreeConversion();
}

int CVideoCtx::Stop(uint32_t milliseconds)
{
    // Frames in flight are presented before m_running is cleared. The caller must not hold the
    // context's lock here, since the queued jobs need it to finish.
    m_presenter.Finish();
    m_running = 0;
    return CMyThread::Stop(milliseconds);
}

bool CVideoCtx::Setup(platform::HWND window, CFpsCtrl* pacer, CVBuffer2* videoBuffer)
{
    m_pacer = pacer;
    m_videoBuffer = videoBuffer;
    const bool ready = Init(window);
    // Start is called first, so the context starts even when Init failed; ready only affects the
    // result.
    return Start() && ready;
}

bool CVideoCtx::Init(platform::HWND window)
{
    std::lock_guard<platform::CriticalSection> guard(*this);
    // The decoder is opened even without a surface: the frame path makes the surface later.
    const bool presentable = (Window() && m_lpDDS7.Surface()) || CreateDDraw(window);
    // A decoder that is already open is left alone, so a repeated Init does not put Motion-JPEG in
    // place of the codec in use.
    const bool decodable = m_decoderOpen || OpenDecoder();
    return presentable && decodable;
}

bool CVideoCtx::CreateDDraw(platform::HWND window)
{
    m_lpDDS7.Release();
    ReleaseAll();
    if (!Create(window)) {
        LibTrace("CVideoCtx: can't create DirectDraw Object...\n");
        return false;
    }
    // The surface is made as large as the screen, not the window, so a resized window needs a new
    // conversion but no new surface.
    const Size screen = platform::GetScreenSize();
    if (!m_lpDDS7.Create(screen.cx, screen.cy))
        return false;
    m_lpDDS7.Fill(0);
    return true;
}

void CVideoCtx::FreeConversion()
{
    // Clearing the pointer makes the next picture build a new conversion, and the emptied colours
    // make ApplyColourValues set them again on it. sws_freeContext accepts null.
    sws_freeContext(m_conversion);
    m_conversion = nullptr;
    m_conversionColour.reset();
    m_scaled = Size{};
}

bool CVideoCtx::OpenCodec(int32_t codecId, const char* findFailed, const char* openFailed)
{
    // This changes state that the presenting side uses, so the caller holds the context's lock;
    // the decoder's own lock is taken second.
    FreeConversion();
    std::lock_guard<std::mutex> decoding(m_decodeLock);
    m_decoderOpen = false;
    // Stored before the open is tried. After a failure, a later frame of the same type therefore
    // tries again only if it has number 0 and asks for a reopen.
    m_codecId = codecId;
    AVCodecContext* context = m_decoder.Init(codecId);
    if (!context) {
        LibTrace("%s", findFailed);
        return false;
    }
    context->width = 0;
    context->height = 0;
    if (m_decoder.Open() != 0) {
        LibTrace("%s", openFailed);
        return false;
    }
    m_decoderOpen = true;
    return true;
}

bool CVideoCtx::OpenDecoder()
{
    return OpenCodec(ft_mjpeg, "CVideoCtx: avcodec_find_decoder() Failed...\n", "CVideoCtx:avcodec_open() Failed...\n");
}

bool CVideoCtx::Init_FFM_Codec(int32_t codecId)
{
    return OpenCodec(codecId, "CVideoCtx::Init_FFM_Codec avcodec_find_decoder() Failed...\n",
                     "CVideoCtx::Init_FFM_Codec avcodec_open() Failed...\n");
}

void CVideoCtx::KeepFrame(const _frame_t& record, std::shared_ptr<const std::vector<uint8_t>> bytes)
{
    m_lastData = std::move(bytes);
    m_lastFrame = record;
    // The record is pointed at the kept copy, because the buffer it arrived in may have been
    // reused by now.
    m_lastFrame.fdata = m_lastData ? const_cast<uint8_t*>(m_lastData->data()) : nullptr;
    m_lastFrame.fsize = m_lastData ? static_cast<int32_t>(m_lastData->size()) : 0;
}

bool CVideoCtx::NeedsReopen(const _frame_t& record)
{
    // QueueFrame asks without the context's lock, so the decoder's lock protects m_codecId here.
    // It is released on return, which matters because OpenCodec locks the same non-recursive mutex
    // again.
    std::lock_guard<std::mutex> decoding(m_decodeLock);
    // Only a frame numbered 0 can switch the decoder: a frame numbered 5 of another type still
    // goes to the open one.
    return record.fnumber == 0 && (record.freopen > 0 || record.ftype != m_codecId);
}

std::shared_ptr<AVFrame> CVideoCtx::DecodeFrame(const _frame_t& record)
{
    if (!record.fdata || record.fsize <= 0)
        return nullptr;
    std::lock_guard<std::mutex> decoding(m_decodeLock);
    AVPacket* packet = m_decoder.GetPacket();
    packet->data = record.fdata;
    packet->size = record.fsize;
    AVFrame* decoded = m_decoder.Decode(packet);
    // The packet only borrowed the record's bytes for this call; clearing it leaves no pointer
    // into a buffer the caller may reuse.
    packet->data = nullptr;
    packet->size = 0;
    if (!decoded)
        return nullptr;
    // The picture is taken from the decoder, which fills a new one with the next frame.
    std::shared_ptr<AVFrame> picture(av_frame_alloc(), [](AVFrame* frame) { av_frame_free(&frame); });
    if (!picture)
        return nullptr;
    // Moves the buffer references without copying pixels and leaves the decoder's frame empty for
    // its next picture.
    av_frame_move_ref(picture.get(), decoded);
    return picture;
}

int CVideoCtx::ShowFrame(const _frame_t& record)
{
    // Queued frames go first, which keeps the order, and the wait comes before the lock that their
    // jobs need.
    m_presenter.Finish();
    std::lock_guard<platform::CriticalSection> guard(*this);
    if (NeedsReopen(record))
        Init_FFM_Codec(record.ftype);
    // A repaint shows the kept frame again from the bytes already kept.
    const bool kept =
        m_lastData && record.fdata == m_lastData->data() && static_cast<size_t>(record.fsize) == m_lastData->size();
    std::shared_ptr<const std::vector<uint8_t>> bytes = kept ? m_lastData : CopyOfBytes(record);
    const std::shared_ptr<AVFrame> decoded = DecodeFrame(record);
    return PresentDecoded(record, std::move(bytes), decoded.get());
}

int CVideoCtx::QueueFrame(const _frame_t& record)
{
    if (NeedsReopen(record)) {
        // Reopening frees the conversion, so the frames already queued are presented with it
        // first.
        m_presenter.Finish();
        std::lock_guard<platform::CriticalSection> guard(*this);
        Init_FFM_Codec(record.ftype);
    }
    std::shared_ptr<const std::vector<uint8_t>> bytes = CopyOfBytes(record);
    std::shared_ptr<AVFrame> decoded = DecodeFrame(record);
    // Worked out before the capture below moves the picture away and leaves decoded null.
    const int dropped = decoded ? 0 : 1;
    // The job owns the copied bytes and the picture. Its record's fdata may be stale when it runs,
    // but KeepFrame replaces that pointer before the bytes are used. A frame that did not decode
    // is handed too, so its notices stay in order.
    m_presenter.Hand([this, record, bytes = std::move(bytes), decoded = std::move(decoded)]() mutable {
        std::lock_guard<platform::CriticalSection> guard(*this);
        PresentDecoded(record, std::move(bytes), decoded.get());
    });
    return dropped;
}

int CVideoCtx::PresentDecoded(const _frame_t& record, std::shared_ptr<const std::vector<uint8_t>> bytes,
                              AVFrame* decoded)
{
    KeepFrame(record, std::move(bytes));
    m_controller.PostMessage(WM_WZ_PLAY_TIME, record.fnumber);
    const int channel = ChannelIndex();
    // Checked before the conversion step, so that this very picture is already rebuilt for the
    // snapshot.
    if (m_controller.SnapShotPending(channel))
        m_controller.RebuildCounter().Start(kSnapshotRebuildPictures);
    int width = 0;
    int height = 0;
    if (!ProcMJPEGVop2(m_lastFrame, decoded, &width, &height))
        return 1;
    // Reached only by pictures that got through, so a dropped frame does not use up one of the
    // counted rebuilds.
    m_controller.RebuildCounter().Step();
    m_resolution = ResolutionCodeOf(width, height);
    if (m_controller.Display())
        PresentPicture();
    return 0;
}

bool CVideoCtx::PresentPicture()
{
    // Ratio and channel are read anew each time, so a repaint follows a changed setting without
    // decoding again.
    return Present(m_lpDDS7, m_controller.Ratio(), &m_scaled, m_resolution, m_controller.Channel());
}

bool CVideoCtx::ProcMJPEGVop2(const _frame_t& record, AVFrame* decoded, int* width, int* height)
{
    // Sent before the picture is checked, so the GPS sample of a frame that did not decode is
    // still told.
    m_controller.PostGpsData(record);
    SetRotation(m_controller.Rotation());
    const uint8_t ratio = m_controller.Ratio();
    const bool ratioChanged = ratio != m_lastRatio;
    m_lastRatio = ratio;
    if (!decoded || decoded->width <= 0 || decoded->height <= 0)
        return false;
    const int w = decoded->width;
    const int h = decoded->height;

    if (w != m_surfaceWidth && h != m_surfaceHeight)
        ClearWindow();

    // A device or surface that could not be made before is made again here, before the
    // conversion that writes into the surface is built for it.
    if (!Window() || !m_lpDDS7.Surface()) {
        const platform::HWND window = Window() ? Window() : m_controller.DisplayWnd(ChannelIndex());
        if (!CreateDDraw(window))
            return false;
    }
    if (!ClientRectOnScreen(Window(), &v_rcWindow))
        return false;
    const Size screen = ScreenSize();
    const bool fullScreen = IsFullScreen({v_rcWindow.Width(), v_rcWindow.Height()}, screen);

    // A picture of another pixel format with the same size needs a new conversion too: the old
    // one would read the new picture's planes by the old layout.
    const bool rebuild = !m_conversion || v_rcWindow.Width() != m_savedWindow.Width() ||
                         v_rcWindow.Height() != m_savedWindow.Height() || w != m_savedWidth || h != m_savedHeight ||
                         decoded->format != m_savedFormat || m_controller.RebuildCounter().Running() || ratioChanged;
    // Only the window's width and height are compared: moving an 800x600 window keeps the
    // conversion, while resizing it to 1024x768 rebuilds it.
    if (rebuild) {
        LibTrace("if (!Init_FFM_Buf())\n");
        // The new scaled picture may be smaller than the last one, whose edges would otherwise
        // stay on the surface.
        m_lpDDS7.Fill(0);
        m_savedWidth = w;
        m_savedHeight = h;
        m_savedFormat = decoded->format;
        // Saved before v_rcWindow is replaced below, so later frames and Refresh compare against
        // the real client rectangle.
        m_savedWindow = v_rcWindow;
        if (fullScreen)
            v_rcWindow = Rect{0, 0, w, h};
        // A failure leaves m_conversion null, so the next picture tries the rebuild again although
        // the sizes are already saved.
        if (!Init_FFM_Buf(*decoded))
            return false;
    }

    // These hold the decoded picture's size, not the surface's; DrawOsdNow passes them to PaintOsd
    // later.
    m_surfaceWidth = w;
    m_surfaceHeight = h;
    m_controller.SetDecodedSize(w, h);

    uint8_t* memory = nullptr;
    int pitch = 0;
    if (m_lpDDS7.Lock(&memory, &pitch) == platform::VideoSurface::kBitsPerPixel) {
        // Stamped before the scaling, so the text is scaled with the picture. It must also precede
        // the reading of decoded->data, since making the frame writable can give it new buffers.
        if (IsHalfHeightPicture(w, h))
            DrawTimeStamp(*decoded, record.ftime);
        // BGRA is a packed format, so only plane 0 and its pitch are filled in.
        uint8_t* const planes[4] = {memory, nullptr, nullptr, nullptr};
        const int lineSizes[4] = {pitch, 0, 0, 0};
        sws_scale(m_conversion, decoded->data, decoded->linesize, 0, h, planes, lineSizes);
        ApplyColourValues();
        m_lpDDS7.Unlock();
    }

    // Painted after the scaling, which would otherwise overwrite the texts.
    PaintOsd(record, w, h);
    *width = w;
    *height = h;
    return true;
}

void CVideoCtx::DrawTimeStamp(AVFrame& decoded, int64_t seconds)
{
    // The decoder may still refer to the picture (H.264 predicts from it); the stamp goes into a
    // picture of our own then.
    if (av_frame_make_writable(&decoded) < 0)
        return;
    DrawPictureStamp(decoded, FormatLocalTime(seconds, "%Y/%m/%d  %H:%M:%S"));
}

void CVideoCtx::ApplyColourValues()
{
    // An empty m_conversionColour equals no set of values, so a new conversion gets its colours
    // even when the settings have not changed.
    const std::array<int32_t, 3> colour = {ConversionBrightness(m_controller.Brightness()),
                                           ConversionContrast(m_controller.Contrast()),
                                           ConversionSaturation(m_controller.Saturation())};
    if (m_conversionColour == colour)
        return;
    int* inverseTable = nullptr;
    int* table = nullptr;
    int sourceRange = 0;
    int destinationRange = 0;
    int brightness = 0;
    int contrast = 0;
    int saturation = 0;
    // The current tables and ranges are read first and passed back as they are, so only
    // brightness, contrast and saturation change.
    if (sws_getColorspaceDetails(m_conversion, &inverseTable, &sourceRange, &table, &destinationRange, &brightness,
                                 &contrast, &saturation) < 0)
        return;
    // The values are remembered only on success; after a failure the next picture tries again.
    if (sws_setColorspaceDetails(m_conversion, inverseTable, sourceRange, table, destinationRange, colour[0], colour[1],
                                 colour[2]) >= 0)
        m_conversionColour = colour;
}

bool CVideoCtx::Init_FFM_Buf(const AVFrame& decoded)
{
    sws_freeContext(m_conversion);
    m_conversion = nullptr;
    m_conversionColour.reset();
    Rect window;
    // The client rectangle is read again because in full screen v_rcWindow already holds the
    // picture's own size, which would spoil the full screen test below.
    if (!ClientRectOnScreen(Window(), &window))
        return false;
    const Size screen = ScreenSize();
    platform::VideoSurface* surface = m_lpDDS7.Surface();
    PictureFitInput input;
    input.picture = v_rcWindow;
    input.decoded = {decoded.width, decoded.height};
    input.fullScreen = IsFullScreen({window.Width(), window.Height()}, screen);
    input.screen = screen;
    input.ratio = m_controller.Ratio();
    input.surface = surface ? Size{surface->Width(), surface->Height()} : Size{};
    const PictureFit fit = FitPicture(input);
    v_rcWindow = fit.picture;
    m_scaled = fit.scaled;
    m_controller.SetScaledSize(m_scaled.cx, m_scaled.cy);

    uint8_t* memory = nullptr;
    int pitch = 0;
    const int bits = m_lpDDS7.Lock(&memory, &pitch);
    if (bits != platform::VideoSurface::kBitsPerPixel) {
        // A result of 0 or more means the surface was locked, only with another pixel depth, so it
        // has to be unlocked before giving up.
        if (bits >= 0)
            m_lpDDS7.Unlock();
        return false;
    }
    // An empty scaled size builds no conversion and so ends as a failure below.
    if (m_scaled.cx > 0 && m_scaled.cy > 0)
        m_conversion = CreateScaler(decoded.width, decoded.height, static_cast<AVPixelFormat>(decoded.format),
                                    m_scaled.cx, m_scaled.cy, AV_PIX_FMT_BGRA, SWS_AREA);
    m_lpDDS7.Unlock();
    if (!m_conversion) {
        LibTrace("CVideoCtx: Cannot init context!\n");
        return false;
    }
    return true;
}

void CVideoCtx::PaintOsd(const _frame_t& record, int width, int height)
{
    std::unique_ptr<platform::DeviceContext> dc = m_lpDDS7.GetDC();
    if (!dc)
        return;
    std::lock_guard<platform::CriticalSection> surfaceGuard(m_lpDDS7.Surface()->Guard());
    m_controller.OnDrawOsd(ChannelIndex(), *dc, record, m_controller.SpeedLabel(), width, height);
}

void CVideoCtx::Refresh()
{
    // Tries the lock without waiting, so a repaint never holds up its caller behind a frame being
    // presented.
    std::unique_lock<platform::CriticalSection> guard(*this, std::try_to_lock);
    // The frame on its way presents itself.
    if (!guard.owns_lock() || m_presenter.Busy())
        return;
    if (HaveFrame()) {
        Rect window;
        if (!ClientRectOnScreen(Window(), &window))
            return;
        if (window.Width() != m_savedWindow.Width() || window.Height() != m_savedWindow.Height()) {
            // A new window size needs a new conversion, which the frame's own path builds.
            const _frame_t last = m_lastFrame;
            // The copied record's fdata points into these bytes. Holding them keeps it valid if
            // another frame or ForgetFrame replaces m_lastData once the lock is released.
            const std::shared_ptr<const std::vector<uint8_t>> data = m_lastData;
            // ShowFrame waits for queued jobs before it locks; with the lock still held here, such
            // a job could never finish.
            guard.unlock();
            ShowFrame(last);
            return;
        }
        if (m_controller.Display())
            PresentPicture();
        return;
    }
    if (!Window() || !m_lpDDS7.Surface() || !IsRunning())
        return;
    const Rect video = m_controller.GetVideoRect();
    const Size shown{video.Width(), video.Height()};
    // Until a picture size has been reported there is no size to give, and Present gets null
    // instead.
    const bool known = m_controller.DecodedWidth() != 0;
    Present(m_lpDDS7, m_controller.Ratio(), known ? &shown : nullptr, m_resolution, m_controller.Channel());
}

bool CVideoCtx::DrawOsdNow()
{
    m_presenter.Finish();
    std::lock_guard<platform::CriticalSection> guard(*this);
    if (!HaveFrame() || !m_decoderOpen)
        return false;
    // Paints into the surface without presenting it; a Refresh at an unchanged window size then
    // shows the surface as it stands.
    PaintOsd(m_lastFrame, m_surfaceWidth, m_surfaceHeight);
    return true;
}

void CVideoCtx::ForgetFrame()
{
    // Without this wait a queued frame could be kept after the clearing below and be shown again
    // by Refresh.
    m_presenter.Finish();
    std::lock_guard<platform::CriticalSection> guard(*this);
    m_lastFrame.fsize = 0;
    m_lastFrame.fdata = nullptr;
    m_lastData.reset();
}
