/*
 * Turns a frame record's video type into the FFmpeg id that the decoder and encoder look up.
 */
#include "recording/FFCodecId.h"

#include "recording/FrameRecord.h"

AVCodecID ToAVCodecId(int32_t frameType)
{
    switch (frameType) {
    case ft_mjpeg: return AV_CODEC_ID_MJPEG;
    case ft_h264: return AV_CODEC_ID_H264;
    default: return AV_CODEC_ID_NONE;
    }
}
