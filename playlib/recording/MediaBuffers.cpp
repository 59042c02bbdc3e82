/*
 * Allocates, grows and frees the frame and chunk records with the C heap. Video frames and raw
 * chunks keep their data in a second block, while an audio record and its data share one, which
 * decides how each is grown and freed. Records start zeroed, so fields not set here read as 0 or
 * null.
 */
#include "recording/MediaBuffers.h"

#include <cstdlib>

namespace {

void ReleaseVideoFrame(video_buf_t* frame)
{
    std::free(frame->data);
    std::free(frame);
}

}  // namespace

video_buf_t* NewVideoFrame(uint32_t capacity)
{
    auto* frame = static_cast<video_buf_t*>(std::calloc(1, sizeof(video_buf_t)));
    if (!frame)
        return nullptr;
    // malloc(0) may return null, which would look like a failure, so at least one byte is
    // requested.
    frame->data = static_cast<uint8_t*>(std::malloc(capacity ? capacity : 1));
    if (!frame->data) {
        std::free(frame);
        return nullptr;
    }
    frame->capacity = capacity;
    frame->refCount = 1;
    frame->release = ReleaseVideoFrame;
    return frame;
}

audio_buf_t* NewAudioFrame(uint32_t capacity)
{
    auto* frame = static_cast<audio_buf_t*>(std::calloc(1, sizeof(audio_buf_t) + capacity));
    if (!frame)
        return nullptr;
    frame->data = reinterpret_cast<uint8_t*>(frame + 1);
    frame->capacity = capacity;
    return frame;
}

bool GrowAudioFrame(audio_buf_t** frame, uint32_t capacity)
{
    audio_buf_t* old = *frame;
    // realloc may move the block, so the user-data position is saved as an offset first and turned
    // back into a pointer afterwards.
    const size_t userDataOffset = old->userData ? static_cast<size_t>(old->userData - old->data) : 0;
    auto* grown = static_cast<audio_buf_t*>(std::realloc(old, sizeof(audio_buf_t) + capacity));
    if (!grown)
        return false;
    grown->data = reinterpret_cast<uint8_t*>(grown + 1);
    if (grown->userData)
        grown->userData = grown->data + userDataOffset;
    grown->capacity = capacity;
    *frame = grown;
    return true;
}

void DeleteAudioFrame(audio_buf_t* frame)
{
    std::free(frame);
}

chunk_buf_t* NewChunk(uint32_t capacity)
{
    auto* chunk = static_cast<chunk_buf_t*>(std::calloc(1, sizeof(chunk_buf_t)));
    if (!chunk)
        return nullptr;
    chunk->data = static_cast<uint8_t*>(std::malloc(capacity ? capacity : 1));
    if (!chunk->data) {
        std::free(chunk);
        return nullptr;
    }
    chunk->capacity = capacity;
    return chunk;
}

bool GrowChunk(chunk_buf_t* chunk, uint32_t capacity)
{
    // The result goes to a local first, because a failed realloc leaves the old area allocated and
    // chunk->data must still point to it.
    auto* data = static_cast<uint8_t*>(std::realloc(chunk->data, capacity));
    if (!data)
        return false;
    chunk->data = data;
    chunk->capacity = capacity;
    return true;
}

void DeleteChunk(chunk_buf_t* chunk)
{
    if (!chunk)
        return;
    std::free(chunk->data);
    std::free(chunk);
}
