#pragma once

#include <cstdint>

#include "recording/MediaBuffers.h"
#include "base/LibGlobals.h"

// How the video stream of a new recording is described in its headers.
struct VideoEncodeParams {
    uint32_t handler;       // stream handler FOURCC ("MJPG")
    uint32_t compression;   // BITMAPINFOHEADER compression FOURCC
    int32_t bytesPerPixel;  // image size = bytes per pixel x width x height
};

// The library's writing interface of a recording: headers, movie data and its index, and the
// final headers with the protection on close.
class MediaEncoderInstance {
public:
    // 0 on success, 1 on failure. A null format means the stream is absent; the protection
    // record may be null (no protection).
    virtual int Open(const char16_t* path, void* ignored, const video_format_t* video, const VideoEncodeParams* params,
                     int framesPerSecond, const audio_format_t* audio, int ignoredValue,
                     const ProtectionRecord* protection) = 0;
    // 0, or -1 when nothing was written.
    virtual int WriteVideo(const video_buf_t* frame) = 0;
    virtual int WriteAudio(const audio_buf_t* chunk) = 0;
    // Ends the movie data: the index, or the lengths of the last continuation part.
    virtual void Finish() = 0;
    // Final headers, protection, closes the file.
    virtual void Close() = 0;
    virtual bool IsOpen() = 0;

protected:
    ~MediaEncoderInstance() = default;
};
