#include "LibraryDecoder.h"

#include "AVICtx/FFDecoder.h"
#include "VideoCtx/FrameRecord.h"

int LibraryDecoderThreads()
{
    FFDecoder decoder;
    AVCodecContext* context = decoder.Init(ft_mjpeg);
    if (!context || decoder.Open() != 0)
        return 0;
    return context->thread_count;
}
