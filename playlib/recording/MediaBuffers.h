#pragma once

#include <cstdint>

class MediaDecoderInstance;

// Video format codes.
constexpr int32_t kVideoFormatNone = 0;
constexpr int32_t kVideoFormatRgb15 = 3;
constexpr int32_t kVideoFormatBgr24 = 7;
constexpr int32_t kVideoFormatMjpeg = 16;
constexpr int32_t kVideoFormatJpeg = 17;
constexpr int32_t kVideoFormatH264 = 19;

// Audio format codes; the stereo code of each width is the mono code + 1.
constexpr int32_t kAudioFormatNone = 0;
constexpr int32_t kAudioFormat8Mono = 1;
constexpr int32_t kAudioFormat8Stereo = 2;
constexpr int32_t kAudioFormat16Mono = 3;
constexpr int32_t kAudioFormat16Stereo = 4;

struct video_format_t {
    int32_t format;
    int32_t width;
    int32_t height;
    int32_t bytesPerLine;
};

struct audio_format_t {
    int32_t format;
    int32_t sampleRate;
};

// One raw movie chunk as it lies in the file, with whatever block the reader appended behind
// its data. The records below stay inside the library and keep natural alignment.
struct chunk_buf_t {
    uint32_t id;
    uint32_t length;  // bytes in data
    uint8_t* data;
    uint32_t capacity;  // bytes the data area holds
};

// One compressed video frame. Made with a reference count of 1; FreeVideoFrame drops one and
// the last one calls release, which frees the data area and the record.
struct video_buf_t {
    int32_t format;
    int32_t width;
    int32_t height;
    int32_t bytesPerLine;
    int32_t size;  // bytes of compressed data
    uint8_t* data;
    int32_t listIndex;             // play-list position, filled by the player engine
    MediaDecoderInstance* source;  // filled by the player engine
    int64_t timeStamp;             // ns
    int32_t frameNumber;
    int32_t flags;  // the index flags; 0x10 = key frame
    int32_t refCount;
    void (*release)(video_buf_t* frame);
    uint32_t capacity;  // bytes the data area holds
};

// One audio chunk, header and data area in one allocation. Behind the audio bytes the area
// holds room for one user-data record (AviUserDataRecord and up to 498 bytes).
struct audio_buf_t {
    int32_t format;
    int32_t sampleRate;
    int32_t size;                  // audio bytes
    uint8_t* data;                 // directly after this header
    int32_t listIndex;             // filled by the player engine
    uint8_t* userData;             // the user-data record inside the data area, or null
    int32_t userDataSize;          // L + 12, or 0
    MediaDecoderInstance* source;  // filled by the player engine
    int64_t timeStamp;             // ns: audio chunk number x 1,000,000,000
    uint32_t capacity;             // bytes the data area holds
};

// Records made by the reader. Null when the memory cannot be had.
// A video frame with a data area of capacity bytes, reference count 1 and its release set.
video_buf_t* NewVideoFrame(uint32_t capacity);
// An audio chunk record whose data area of capacity bytes follows its header.
audio_buf_t* NewAudioFrame(uint32_t capacity);
// Moves the record into a larger allocation; false (the record unchanged) when that fails.
bool GrowAudioFrame(audio_buf_t** frame, uint32_t capacity);
void DeleteAudioFrame(audio_buf_t* frame);
chunk_buf_t* NewChunk(uint32_t capacity);
// Enlarges the data area; false (the area unchanged) when that fails.
bool GrowChunk(chunk_buf_t* chunk, uint32_t capacity);
void DeleteChunk(chunk_buf_t* chunk);
