#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "recording/AviFormat.h"
#include "card/FileIOInstance.h"
#include "recording/MediaDecoderInstance.h"
#include "base/WZPlayLib.h"

// One "movi" list: start is the file position just after its type, length its bytes after
// the type, already cut to what the file holds.
struct avi_movie_list_t {
    int64_t start;
    int64_t length;
};

// The read state of one open recording.
struct avi_reader_t {
    void* openResult = nullptr;
    uint32_t firstFourcc = 0;  // "RIFF" or "QIFF", after deciphering
    uint32_t formType = 0;
    uint32_t lastStreamType = 0;
    AviMainHeader mainHeader{};  // microSecPerFrame recomputed from the video stream
    AviStreamHeader videoStreamHeader{};
    AviStreamHeader audioStreamHeader{};
    AviBitmapInfoHeader videoFormatHeader{};
    AviWaveFormat audioFormatHeader{};
    uint32_t totalFramesAllParts = 0;
    std::vector<avi_movie_list_t> movieLists;
    video_format_t videoFormat{};
    audio_format_t audioFormat{};
    int64_t audioWalkPos = 0;
    int64_t videoWalkPos = 0;
    int64_t chunkWalkPos = 0;
    int32_t frameIndex = 0;
    int64_t dummyFrames = 0;
    int32_t audioChunkCount = 0;
    int64_t audioBytes = 0;
    std::vector<AviIndexEntry> index;
    int64_t indexPosition = 0;
    uint32_t indexLength = 0;
    int32_t audioIndexPos = 0;
    int32_t videoIndexPos = 0;
    int32_t chunkIndexPos = 0;
    uint8_t streamData[kAviStreamDataLength] = {};
    bool hasStreamData = false;
    uint64_t microSecPerFrame = 0;
    int64_t fileSize = 0;

    int32_t IndexCount() const { return static_cast<int32_t>(index.size()); }
};

// One "USR1" block of a recording: the audio chunk (second) it follows and where its bytes lie
// in the block that GetUserData returns; the record the user-data export hands its caller.
using AviUserDataEntry = UserDataIndexEntry;

// Bounds that keep a damaged or hostile file from asking for more than a recording can hold.
constexpr int32_t kMaxFrameDimension = 4096;     // a larger video stream is not read
constexpr uint32_t kMaxChunkBytes = 32u << 20;   // a longer movie chunk ends reading
constexpr int kMaxListDepth = 8;                 // lists nested deeper are passed over
constexpr uint32_t kMaxIndexEntries = 1u << 24;  // a longer index is cut
constexpr int32_t kMaxUserDataBlocks = 65536;

// Reads one recording through a file object that the embedding codec owns. Frames and chunks
// it hands out stay valid after Close; their data areas are bounded, so a frame or chunk that
// would not fit its record is refused (null) instead of being read.
class AVIDec : public MediaDecoderInstance {
public:
    explicit AVIDec(FileIOInstance* file) : m_file(file) {}
    virtual ~AVIDec();
    AVIDec(const AVIDec&) = delete;
    AVIDec& operator=(const AVIDec&) = delete;

    int Open(const char16_t* path, bool parse) override;
    bool IsOpen() override { return m_ctx != nullptr; }
    void Close() override;
    const video_format_t* GetVideoFormat() override;
    const audio_format_t* GetAudioFormat() override;
    const AviWaveFormat* GetWaveFormat() override;
    chunk_buf_t* ReadNextChunk(chunk_buf_t** chunk) override;
    chunk_buf_t* ReadChunkDataByIndex(chunk_buf_t** chunk, int32_t entry) override;
    void FreeChunk(chunk_buf_t* chunk) override;
    video_buf_t* ReadVideoFrameInto(video_buf_t* frame, int32_t skip) override;
    video_buf_t* ReadVideoFrame(video_buf_t** frame, int32_t skip) override;
    void SkipVideoFrames(int32_t skip) override;
    video_buf_t* NextVideoFrame(video_buf_t** frame) override;
    audio_buf_t* ReadAudioFrameInto(audio_buf_t* frame) override;
    audio_buf_t* ReadAudioFrame(audio_buf_t** frame) override;
    void SkipAudioFrame() override;
    void FreeVideoFrame(video_buf_t* frame) override;
    void FreeAudioFrame(audio_buf_t* frame) override;
    uint64_t GetFrameDurationNs() override;
    int GetFramesPerSecond() override;
    int GetTotalFrames() override;
    int SeekVideo(int frame) override;
    int SeekVideoAligned(int frame) override;
    int64_t GetCurrentTimeNs() override;
    int GetCurrentFrame() override;
    const char16_t* GetPath() override;

    // The read state, or null while closed.
    avi_reader_t* GetContext() { return m_ctx.get(); }
    // The "USR1" blocks of every audio chunk of the index, their bytes back to back in data.
    // The number of blocks (both outputs empty for none), or -1 without an output.
    int GetUserData(std::vector<AviUserDataEntry>* entries, std::vector<uint8_t>* data);

private:
    std::unique_ptr<avi_reader_t> avi_open_read(const char16_t* path, bool parse);
    bool Unprotect(const char16_t* path, uint8_t delta);
    // One walker step at a position: the chunk's length + 8, or -1.
    int64_t WalkChunk(avi_reader_t& ctx, int64_t position, int depth);
    bool ParseStreams(avi_reader_t& ctx);

    // The next chunk whose id is wanted: its length with the file at its data, or -1 at the
    // end. Through the index from indexPos when there is one, else walking from walkPos; the
    // index entry used goes to entryUsed (-1 when walking).
    int64_t FindNextChunk(bool (*wanted)(uint32_t), int32_t* indexPos, int64_t* walkPos, int32_t* entryUsed);
    // Whether a chunk (header position, data length) lies whole inside a movie list.
    bool ChunkInsideMovie(int64_t header, int64_t length) const;
    int64_t EntryHeaderPosition(const AviIndexEntry& entry) const;
    video_buf_t* ReadVideo(video_buf_t** out, video_buf_t* into, int32_t skip, bool mayAllocate);
    audio_buf_t* ReadAudio(audio_buf_t** out, audio_buf_t* into, bool mayAllocate);
    int64_t FindAudioChunk(int32_t* entryUsed);
    int Seek(int frame, bool aligned);
    chunk_buf_t* ReadChunkAt(chunk_buf_t** out, int64_t header, bool withTrailer);
    bool ReadAt(int64_t position, void* buffer, int64_t count);
    // Reads count bytes at the current position; true when all came.
    bool ReadNext(void* buffer, int64_t count);
    // The data area of frames and chunks: width x height x 3 of the video format.
    uint32_t FrameArea() const;

    FileIOInstance* m_file;
    std::unique_ptr<avi_reader_t> m_ctx;
    std::u16string m_path;
    bool m_hasPath = false;
};
