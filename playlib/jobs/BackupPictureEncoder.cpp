/*
 * Re-encodes recorded JPEG pictures for a backup file when they cannot be copied as they are.
 * Prepare chooses the mode from the picture size and camera, fixes the output size and opens an
 * MJPEG decoder and encoder. Encode then takes each frame through decoding, stamping or cropping,
 * scaling and encoding into the buffer given to Prepare, and returns the byte count, or 0 on
 * failure. In Copy mode no codec is opened and Encode returns 0.
 */
#include "jobs/BackupPictureEncoder.h"

#include <algorithm>
#include <cstring>

#include "base/LibTrace.h"
#include "picture/SnapshotPicture.h"
#include "picture/FullRangeScaler.h"
#include "picture/PictureStamp.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

namespace {

constexpr int32_t kTwoCameraWidth = 1280;
constexpr int32_t kTwoCameraHeight = 480;
// Doubled pictures are encoded a little coarser than a cut-out camera.
constexpr int kDoubledQuality = 3;
constexpr int kCutOutQuality = 1;
// The first frame of a cut-out file begins with SOI and this JFIF APP0 segment.
constexpr uint8_t kJfifHead[20] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46,
                                   0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};

}  // namespace

BackupPictureEncoder::~BackupPictureEncoder()
{
    Release();
}

// May run at any time and repeatedly: both FFmpeg calls accept null. av_frame_free clears its
// pointer itself, sws_freeContext does not, hence the assignment.
void BackupPictureEncoder::Release()
{
    sws_freeContext(m_scale);
    m_scale = nullptr;
    av_frame_free(&m_output);
    m_codec.reset();
}

BackupPictureEncoder::Mode BackupPictureEncoder::ModeFor(int32_t width, int32_t height, int32_t channel)
{
    // This test comes first, so the camera choice has no effect on half-height pictures. A
    // 1280x480 picture is cut for channel 1 or 2 and copied for 0 or 3.
    if (IsHalfHeightPicture(width, height))
        return Mode::DoubleLines;
    if (width == kTwoCameraWidth && height == kTwoCameraHeight && (channel == 1 || channel == 2))
        return Mode::CutOut;
    return Mode::Copy;
}

bool BackupPictureEncoder::Prepare(int32_t width, int32_t height, const BackupPictures& pictures)
{
    Release();
    m_pictures = pictures;
    m_mode = ModeFor(width, height, pictures.channel);
    m_width = width;
    m_height = height;
    if (m_mode == Mode::Copy)
        return true;
    if (m_mode == Mode::DoubleLines) {
        m_height = height * 2;
    } else {
        m_width = kTwoCameraWidth / 2;
        m_height = kTwoCameraHeight;
    }
    // Checked only after the Copy return, since that mode never writes to the buffer.
    if (!pictures.buffer || pictures.capacity == 0)
        return false;
    m_codec = std::make_unique<FFCodec>();
    if (!m_codec->m_decoder.Init(ft_mjpeg)) {
        LibTrace("CSourceBoxCtx: Init FFDecoder Failed \n");
        return false;
    }
    if (m_codec->m_decoder.Open() != 0) {
        LibTrace("CSourceBoxCtx: Open FFDecoder Failed \n");
        return false;
    }
    m_quality = m_mode == Mode::DoubleLines ? kDoubledQuality : kCutOutQuality;
    if (!OpenCodec())
        return false;
    m_output = av_frame_alloc();
    if (m_output) {
        m_output->format = AV_PIX_FMT_YUVJ422P;
        m_output->width = m_width;
        m_output->height = m_height;
        // Freeing sets m_output to null, so the check below catches both a failed frame and a
        // failed buffer.
        if (av_frame_get_buffer(m_output, 0) < 0)
            av_frame_free(&m_output);
    }
    if (!m_output) {
        LibTrace("CVideoCtx: buffer malloc failed!\n");
        return false;
    }
    return true;
}

bool BackupPictureEncoder::OpenCodec()
{
    AVCodecContext* context = m_codec->m_encoder.Init(ft_mjpeg);
    if (!context) {
        LibTrace("CSourceBoxCtx: Init FFEncoder Failed \n");
        return false;
    }
    context->width = m_width;
    context->height = m_height;
    context->pix_fmt = AV_PIX_FMT_YUVJ422P;
    // One tick is 0.033333 s, about 30 frames a second, which lets Encode use the frame number as
    // the timestamp.
    context->time_base = AVRational{33333, 1000000};
    context->gop_size = 12;
    context->flags |= AV_CODEC_FLAG_QSCALE;
    // Equal limits pin the quantiser, so quality does not vary between frames. global_quality is
    // in lambda units: 3 becomes 3 * 118 = 354.
    context->qmin = m_quality;
    context->qmax = m_quality;
    context->global_quality = m_quality * FF_QP2LAMBDA;
    // A square pixel aspect makes the encoder begin each frame with a JFIF APP0 segment.
    context->sample_aspect_ratio = AVRational{1, 1};
    if (m_codec->m_encoder.Open() != 0) {
        LibTrace("CSourceBoxCtx: Open FFEncoder Failed \n");
        return false;
    }
    return true;
}

size_t BackupPictureEncoder::Encode(const uint8_t* data, uint32_t size, int32_t frameNumber,
                                    const std::u16string& stamp)
{
    // A null m_output also stops calls made after a Prepare that failed halfway.
    if (m_mode == Mode::Copy || !m_codec || !m_output)
        return 0;
    AVPacket* packet = m_codec->m_decoder.GetPacket();
    packet->data = const_cast<uint8_t*>(data);
    packet->size = static_cast<int>(size);
    AVFrame* decoded = m_codec->m_decoder.Decode(packet);
    // The packet only borrowed the caller's data; clearing it keeps the decoder from holding a
    // pointer that may soon be stale.
    packet->data = nullptr;
    packet->size = 0;
    if (!decoded) {
        LibTrace("FATSaveByGroup - ffcodec.DecodeVideo failed \n");
        return 0;
    }
    const AVFrame* source = decoded;
    int sourceWidth = decoded->width;
    if (m_mode == Mode::DoubleLines) {
        // Tested again for each frame, because a later recording may differ in size; such a
        // picture is scaled but not stamped. The stamp goes on before scaling and is stretched
        // with the picture.
        if (IsHalfHeightPicture(decoded->width, decoded->height))
            DrawPictureStamp(*decoded, stamp);
    } else {
        // For a 1280-wide picture half is 640: channel 1 takes columns 0 to 639, channel 2 those
        // from 640 on.
        const int half = decoded->width / 2;
        source = m_codec->m_decoder.CropPicture(decoded, 0, m_pictures.channel == 1 ? 0 : half);
        sourceWidth = half;
        if (!source || half <= 0)
            return 0;
    }
    // A recording of another size later in the file is scaled to the file's size.
    m_scale = CachedScaler(m_scale, sourceWidth, source->height, static_cast<AVPixelFormat>(source->format), m_width,
                           m_height, AV_PIX_FMT_YUVJ422P, SWS_BICUBIC);
    // The encoder may still hold a reference to the last picture's buffer; this call then gives
    // m_output its own copy before it is overwritten.
    if (!m_scale || av_frame_make_writable(m_output) < 0)
        return 0;
    sws_scale(m_scale, source->data, source->linesize, 0, source->height, m_output->data, m_output->linesize);
    m_output->pts = frameNumber;
    // Every picture is coded on its own, and with the QSCALE flag the encoder takes its quality
    // from the frame.
    m_output->pict_type = AV_PICTURE_TYPE_I;
    m_output->quality = m_quality * FF_QP2LAMBDA;
    const int encoded = m_codec->m_encoder.Encode(m_output, m_pictures.buffer, static_cast<int>(m_pictures.capacity));
    if (encoded <= 0) {
        LibTrace("FATSaveByGroup - ffcodec.EncodeVideo failed \n");
        return 0;
    }
    // The first six bytes must match before all twenty are replaced, so the copy falls on a header
    // of the same kind and not on other data. The length stays the same, so the returned size
    // still holds.
    if (m_mode == Mode::CutOut && frameNumber == 0 && encoded >= static_cast<int>(sizeof(kJfifHead)) &&
        std::memcmp(m_pictures.buffer, kJfifHead, 6) == 0)
        std::memcpy(m_pictures.buffer, kJfifHead, sizeof(kJfifHead));
    return static_cast<size_t>(encoded);
}
