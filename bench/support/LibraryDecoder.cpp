/*
 * Opens a throwaway Motion-JPEG decoder to learn its thread count, read only after opening
 * succeeds, and uses that count as the go-ahead for a benchmark program. Leftover command-line
 * arguments also yield 0.
 */
#include "LibraryDecoder.h"

#include <cstdio>

#include <benchmark/benchmark.h>

#include "recording/FFDecoder.h"
#include "recording/FrameRecord.h"

int LibraryDecoderThreads()
{
    FFDecoder decoder;
    AVCodecContext* context = decoder.Init(ft_mjpeg);
    if (!context || decoder.Open() != 0)
        return 0;
    return context->thread_count;
}

int StartDecodingBench(int* argc, char** argv)
{
    benchmark::Initialize(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(*argc, argv))
        return 0;
    const int threads = LibraryDecoderThreads();
    if (threads <= 0)
        std::fprintf(stderr, "The library's Motion-JPEG decoder does not open\n");
    return threads;
}
