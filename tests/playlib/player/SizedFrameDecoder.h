/*
 * Stands in for a recording by making up video frames from a list of sizes, with no file behind
 * it. Reads, skips and seeks all move one shared position, the index of the next frame, from which
 * frame numbers, fill bytes and times are derived. Open must come before reading and puts the
 * position back to the first frame.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "recording/MediaDecoderInstance.h"

namespace playertest {

// A silent Motion-JPEG "recording" whose frames have the sizes given; frame n's bytes all
// hold n & 0xFF. Like the AVI reader it refuses, and passes over, a frame larger than the
// record it is read into.
class SizedFrameDecoder : public MediaDecoderInstance {
public:
    SizedFrameDecoder(std::vector<uint32_t> sizes, int fps) : m_sizes(std::move(sizes)), m_fps(fps) {}
    virtual ~SizedFrameDecoder() = default;

    // The largest record capacity any read was made with.
    uint32_t LargestCapacity() const { return m_largestCapacity; }

    int Open(const char16_t* path, bool) override
    {
        // The path is only tested for null; its text is not read.
        m_open = path != nullptr;
        m_next = 0;
        return m_open ? 0 : 1;
    }
    bool IsOpen() override { return m_open; }
    void Close() override { m_open = false; }
    const video_format_t* GetVideoFormat() override { return m_open ? &m_format : nullptr; }
    const audio_format_t* GetAudioFormat() override { return nullptr; }
    const AviWaveFormat* GetWaveFormat() override { return nullptr; }
    chunk_buf_t* ReadNextChunk(chunk_buf_t**) override { return nullptr; }
    chunk_buf_t* ReadChunkDataByIndex(chunk_buf_t**, int32_t) override { return nullptr; }
    void FreeChunk(chunk_buf_t*) override {}
    video_buf_t* ReadVideoFrameInto(video_buf_t* frame, int32_t skip) override
    {
        // Null has three causes: not open, past the last frame, or a frame too large for the
        // record. Only the last moves the position on by one beyond the skip, so the next read
        // gets the following frame.
        if (!m_open)
            return nullptr;
        m_next += skip;
        if (m_next >= static_cast<int32_t>(m_sizes.size()))
            return nullptr;
        // Noted before the size check, so refused reads count too, while reads past the end do
        // not.
        if (frame->capacity > m_largestCapacity)
            m_largestCapacity = frame->capacity;
        const uint32_t size = m_sizes[static_cast<size_t>(m_next)];
        if (size > frame->capacity) {
            ++m_next;
            return nullptr;
        }
        // The fill value repeats every 256 frames: frame 300 is filled with 44.
        std::memset(frame->data, m_next & 0xFF, size);
        frame->format = kVideoFormatMjpeg;
        frame->size = static_cast<int32_t>(size);
        frame->frameNumber = m_next;
        // Widening before the multiplication keeps it from overflowing from frame 3 on. At 30
        // frames per second, frame 45 gets 1,500,000,000 ns.
        frame->timeStamp = m_fps > 0 ? static_cast<int64_t>(m_next) * 1000000000 / m_fps : 0;
        ++m_next;
        return frame;
    }
    video_buf_t* ReadVideoFrame(video_buf_t** frame, int32_t skip) override
    {
        // The record made here stays in the caller's pointer and is reused by later calls. Its
        // 4096 bytes are the limit, so larger frames are passed over.
        if (!*frame)
            *frame = NewVideoFrame(4096);
        return ReadVideoFrameInto(*frame, skip);
    }
    // Moves as far as a read with the same skip would, so 0 still passes one frame.
    void SkipVideoFrames(int32_t skip) override { m_next += skip + 1; }
    video_buf_t* NextVideoFrame(video_buf_t** frame) override { return ReadVideoFrame(frame, 0); }
    audio_buf_t* ReadAudioFrameInto(audio_buf_t*) override { return nullptr; }
    audio_buf_t* ReadAudioFrame(audio_buf_t**) override { return nullptr; }
    void SkipAudioFrame() override {}
    void FreeVideoFrame(video_buf_t* frame) override { frame->release(frame); }
    void FreeAudioFrame(audio_buf_t*) override {}
    // Rounded down: 30 frames per second give 33,333,333 ns. Frame times are computed from the
    // frame number instead, so this rounding does not add up in them.
    uint64_t GetFrameDurationNs() override { return m_fps > 0 ? 1000000000ull / static_cast<uint64_t>(m_fps) : 0; }
    int GetFramesPerSecond() override { return m_fps; }
    int GetTotalFrames() override { return static_cast<int>(m_sizes.size()); }
    int SeekVideo(int frame) override { return Seek(frame); }
    // Goes back to the start of the frame's second: at 30 frames per second, 95 becomes 90.
    int SeekVideoAligned(int frame) override { return Seek(m_fps > 0 ? frame - frame % m_fps : frame); }
    int64_t GetCurrentTimeNs() override { return m_fps > 0 ? static_cast<int64_t>(m_next) * 1000000000 / m_fps : 0; }
    int GetCurrentFrame() override { return m_next; }
    const char16_t* GetPath() override { return nullptr; }

private:
    int Seek(int frame)
    {
        // A target outside the list returns -1 and leaves the position where it was.
        if (frame < 0 || frame >= static_cast<int>(m_sizes.size()))
            return -1;
        m_next = frame;
        return frame;
    }

    std::vector<uint32_t> m_sizes;
    int m_fps;
    bool m_open = false;
    int32_t m_next = 0;
    uint32_t m_largestCapacity = 0;
    video_format_t m_format{kVideoFormatMjpeg, 32, 16, 96};
};

}  // namespace playertest
