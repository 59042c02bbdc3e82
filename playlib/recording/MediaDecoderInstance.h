#pragma once

#include <cstdint>

#include "recording/AviFormat.h"
#include "recording/MediaBuffers.h"

// The library's reading interface of a recording. An argument of type T** is a record out:
// when it holds null the reader makes the record and stores it there, otherwise it reuses it.
class MediaDecoderInstance {
public:
    // Closes an open recording first; parses it when parse is set. 0 on success, 1 on failure.
    virtual int Open(const char16_t* path, bool parse) = 0;
    virtual bool IsOpen() = 0;
    virtual void Close() = 0;
    // Null while closed.
    virtual const video_format_t* GetVideoFormat() = 0;
    // Null while closed or without a known audio format.
    virtual const audio_format_t* GetAudioFormat() = 0;
    virtual const AviWaveFormat* GetWaveFormat() = 0;
    // The next "00db", "00dc" or "01wb" chunk in file order; null at the end.
    virtual chunk_buf_t* ReadNextChunk(chunk_buf_t** chunk) = 0;
    // The chunk of one index entry; moves no read position. Behind its length bytes of data
    // the area holds, for audio, the 6-byte "USR1" header and its bytes when the file has such
    // a block (else 6 zero bytes); for video the 12-byte "RLOG" header and the log bytes (else
    // 12 zero bytes).
    virtual chunk_buf_t* ReadChunkDataByIndex(chunk_buf_t** chunk, int32_t entry) = 0;
    virtual void FreeChunk(chunk_buf_t* chunk) = 0;
    // Skips `skip` frames, then reads the next one into the given record; never allocates.
    virtual video_buf_t* ReadVideoFrameInto(video_buf_t* frame, int32_t skip) = 0;
    virtual video_buf_t* ReadVideoFrame(video_buf_t** frame, int32_t skip) = 0;
    // Passes over skip + 1 video chunks; the frame number advances by skip.
    virtual void SkipVideoFrames(int32_t skip) = 0;
    virtual video_buf_t* NextVideoFrame(video_buf_t** frame) = 0;
    // Into the given record; never allocates or grows it.
    virtual audio_buf_t* ReadAudioFrameInto(audio_buf_t* frame) = 0;
    virtual audio_buf_t* ReadAudioFrame(audio_buf_t** frame) = 0;
    virtual void SkipAudioFrame() = 0;
    virtual void FreeVideoFrame(video_buf_t* frame) = 0;
    virtual void FreeAudioFrame(audio_buf_t* frame) = 0;
    virtual uint64_t GetFrameDurationNs() = 0;
    virtual int GetFramesPerSecond() = 0;
    virtual int GetTotalFrames() = 0;
    // The frame number landed on, or -1.
    virtual int SeekVideo(int frame) = 0;
    virtual int SeekVideoAligned(int frame) = 0;
    virtual int64_t GetCurrentTimeNs() = 0;
    virtual int GetCurrentFrame() = 0;
    // The path given to Open, or null.
    virtual const char16_t* GetPath() = 0;

protected:
    // Decoders are bases of the codecs and are destroyed through them.
    ~MediaDecoderInstance() = default;
};
