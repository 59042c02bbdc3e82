#pragma once

#include <cstdint>

extern "C" {
#include <libavcodec/codec_id.h>
}

// The library names codecs by the frame types of its frame records; FFmpeg's own numbering
// has moved since, so the two are mapped here and nowhere else. AV_CODEC_ID_NONE for any
// other number.
AVCodecID ToAVCodecId(int32_t frameType);
