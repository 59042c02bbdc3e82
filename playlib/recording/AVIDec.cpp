/*
 * Opens and closes a recording through a file object it does not own, and answers for its format,
 * timing and position out of the read state in m_ctx. That state exists only between a successful
 * Open and the next Close, so the getters give null or 0 without it. ReadAt and ReadNext count a
 * short read as a failure.
 */
#include "recording/AVIDec.h"

AVIDec::~AVIDec()
{
    AVIDec::Close();
}

int AVIDec::Open(const char16_t* path, bool parse)
{
    // Runs before the checks, so a failed Open still ends the previous recording.
    Close();
    if (!path || !m_file)
        return 1;
    m_ctx = avi_open_read(path, parse);
    if (!m_ctx)
        return 1;
    m_path = path;
    m_hasPath = true;
    return 0;
}

void AVIDec::Close()
{
    // Open sets m_ctx only after checking m_file, so the file is not null here.
    if (m_ctx) {
        m_ctx.reset();
        m_file->Close();
    }
    m_path.clear();
    m_hasPath = false;
}

const video_format_t* AVIDec::GetVideoFormat()
{
    return m_ctx ? &m_ctx->videoFormat : nullptr;
}

const audio_format_t* AVIDec::GetAudioFormat()
{
    if (!m_ctx || m_ctx->audioFormat.format == kAudioFormatNone)
        return nullptr;
    return &m_ctx->audioFormat;
}

const AviWaveFormat* AVIDec::GetWaveFormat()
{
    return m_ctx ? &m_ctx->audioFormatHeader : nullptr;
}

void AVIDec::FreeChunk(chunk_buf_t* chunk)
{
    DeleteChunk(chunk);
}

void AVIDec::FreeVideoFrame(video_buf_t* frame)
{
    if (frame && --frame->refCount <= 0)
        frame->release(frame);
}

void AVIDec::FreeAudioFrame(audio_buf_t* frame)
{
    DeleteAudioFrame(frame);
}

uint64_t AVIDec::GetFrameDurationNs()
{
    return m_ctx ? m_ctx->microSecPerFrame * 1000 : 0;
}

int AVIDec::GetFramesPerSecond()
{
    if (!m_ctx || m_ctx->videoStreamHeader.scale == 0)
        return 0;
    // The division drops the fraction: a rate of 30000 over a scale of 1001 gives 29.
    return static_cast<int>(m_ctx->videoStreamHeader.rate / m_ctx->videoStreamHeader.scale);
}

int AVIDec::GetTotalFrames()
{
    return m_ctx ? static_cast<int>(m_ctx->mainHeader.totalFrames) : 0;
}

int64_t AVIDec::GetCurrentTimeNs()
{
    return m_ctx ? static_cast<int64_t>(m_ctx->frameIndex) * static_cast<int64_t>(m_ctx->microSecPerFrame) * 1000 : 0;
}

int AVIDec::GetCurrentFrame()
{
    return m_ctx ? m_ctx->frameIndex : 0;
}

const char16_t* AVIDec::GetPath()
{
    return m_hasPath ? m_path.c_str() : nullptr;
}

bool AVIDec::ReadAt(int64_t position, void* buffer, int64_t count)
{
    return m_file->Seek(position, kFileSeekSet) == position && ReadNext(buffer, count);
}

bool AVIDec::ReadNext(void* buffer, int64_t count)
{
    if (count < 0 || count > INT32_MAX)
        return false;
    return count == 0 || m_file->Read(buffer, static_cast<int32_t>(count)) == count;
}

uint32_t AVIDec::FrameArea() const
{
    const video_format_t& format = m_ctx->videoFormat;
    // Needs an open recording, as m_ctx is dereferenced directly; 1920 x 1080 gives 6220800 bytes.
    return static_cast<uint32_t>(format.width) * static_cast<uint32_t>(format.height) * 3;
}
