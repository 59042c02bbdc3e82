#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "recording/AviFormat.h"
#include "card/FileIOInstance.h"
#include "recording/MediaEncoderInstance.h"
#include "platform/core/MadeFile.h"

// One recording being written.
struct avi_writer_t {
    std::u16string path;
    void* openResult = nullptr;
    video_format_t video{};
    audio_format_t audio{};
    bool hasVideo = false;
    bool hasAudio = false;
    AviFileHeader header{};
    AviContinuationHeader part{};
    AviOdmlList odml{};
    AviAudioStreamList audioList{};
    AviVideoStreamList videoList{};
    AviListHeader movieList{};
    uint32_t framesFirstRiff = 0;
    uint32_t headerBytes = 0;  // everything before the "movi" list header
    uint64_t audioBytes = 0;
    uint64_t movieLength = 4;  // "movi" and every chunk of the first RIFF with its header
    uint32_t partCount = 0;    // continuation parts started; 0 while in the first RIFF
    uint32_t partFrames = 0;
    int64_t partHeaderPosition = 0;
    uint64_t partMovieLength = 0;
    uint32_t totalFrames = 0;  // all parts
    std::vector<AviIndexEntry> index;
    int64_t offset = 0;       // file position of the next chunk of the first RIFF
    uint32_t indexBytes = 0;  // 8 + 16 per entry once the index is written
};

// Writes a recording: the headers, the movie data with its index, continuation parts past the
// size limit and, when asked, the password protection. The file object belongs to the codec
// that embeds the writer.
class AVIEnc : public MediaEncoderInstance {
public:
    explicit AVIEnc(FileIOInstance* file) : m_file(file) {}
    // Closes an open output, which writes its final headers.
    virtual ~AVIEnc();
    AVIEnc(const AVIEnc&) = delete;
    AVIEnc& operator=(const AVIEnc&) = delete;

    // The recordings opened from now on are outputs for the user, on files of the computer: each
    // is written into a new file beside the path given, which takes the path's name only at
    // Commit. A recording that is not committed (a failed write, a writer given up) is removed,
    // and the file that was at the name stays as it was. Without it the file at the path is
    // written in place.
    void WriteAsOutputs() { m_asOutputs = true; }
    int Open(const char16_t* path, void* ignored, const video_format_t* video, const VideoEncodeParams* params,
             int framesPerSecond, const audio_format_t* audio, int ignoredValue,
             const ProtectionRecord* protection) override;
    int WriteVideo(const video_buf_t* frame) override;
    int WriteAudio(const audio_buf_t* chunk) override;
    void Finish() override;
    void Close() override;
    bool IsOpen() override { return m_context != nullptr; }
    // Whether the last Close left a file that is not what was asked for: its final headers
    // were not written, or the protection asked for was not applied. Such a file must not be
    // taken for a finished recording.
    // True when the last Close could not write the final headers or the protection, the index
    // that Finish writes did not make it into the file, or the file's close (which writes out
    // what its buffer still held) failed.
    bool LastCloseFailed() const { return m_closeFailed; }
    // For an output, after a Close that did not fail, once everything the file is to hold is in
    // it: puts the file in place of the one at the path. False (told on the standard error
    // stream, the new file removed) when it cannot.
    bool Commit();

    // Repeats the last video frame without its data: a copy of its index entry. -1 when no
    // video frame was indexed yet.
    int WriteDummyVideo();

private:
    std::unique_ptr<avi_writer_t> avi_open_write(const char16_t* path, const video_format_t* video,
                                                 const VideoEncodeParams* params, int framesPerSecond,
                                                 const audio_format_t* audio);
    // The file at the path, or the new file of an output.
    void* OpenFile(const char16_t* path);
    bool WriteAll(const void* data, uint64_t count);
    bool WriteChunk(uint32_t id, uint32_t length, const void* data, uint32_t dataLength, const void* extra,
                    uint32_t extraLength);
    void AfterVideo(uint32_t chunkBytes);
    bool StartContinuationPart();
    bool FinishContinuationPart();
    static void UpdateHeaders(avi_writer_t& ctx);
    bool WriteHeaderArea(const avi_writer_t& ctx);
    void WriteFinalHeaders();
    bool Protect();
    void ReportWriteError();

    std::unique_ptr<avi_writer_t> m_context;
    FileIOInstance* m_file;
    ProtectionRecord m_protection{};
    bool m_asOutputs = false;
    // The new file an output is written into, until it is committed.
    platform::MadeFile m_made;
    bool m_closeFailed = false;
    bool m_finishFailed = false;
    // Whether this file's failed write has been told.
    bool m_writeErrorReported = false;
};
