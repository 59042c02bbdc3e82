#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "recording/IqRecord.h"
#include "recording/MediaRecordList.h"
#include "player/PlayCtrl.h"
#include "player/PlayerHost.h"
#include "recording/PlayListEngine.h"
#include "player/StagingArea.h"
#include "player/UserDataMarkQueue.h"
#include "recording/FrameRecord.h"
#include "base/WZPlayLib.h"

class CABuffer2;
class CVBuffer2;
class CVideoCtx;

// The library's one player: the engine (PlayCtrl) playing the recordings of its record list.
// It shows each frame through the controller's channel-0 video output with its wall-clock time
// and GPS sample, plays the sound through the library's player audio, tells the viewer what
// happens by the controller's notifications, and answers the viewer's and the group jobs'
// queries for GPS, G-sensor, user and image-quality data.
//
// Loads and queries run on the caller's thread; the frame handlers and most events on the
// engine's play-mode thread. The per-recording data (header, start time, GPS list, G-sensor
// block, image-quality list) are renewed when a recording opens and kept under one lock, since
// a seek from the caller moves the GPS cursor while frames are shown.
class MediaPlayCtrl : public PlayCtrl, private PlayListEngine {
public:
    // The video staging ring returns to its start past this many bytes, the audio one past
    // the second; both stay within their buffer's block.
    static constexpr size_t kVideoStagingWrap = 0xC0000;
    static constexpr size_t kAudioStagingWrap = 0x3CBE8;

    // controller: the global controller, whose channel 0 shows the frames and through which
    // the notifications go; null plays without output or notifications.
    explicit MediaPlayCtrl(PlayerHost* controller);
    ~MediaPlayCtrl() override;
    MediaPlayCtrl(const MediaPlayCtrl&) = delete;
    MediaPlayCtrl& operator=(const MediaPlayCtrl&) = delete;

    PlayerHost* Controller() const { return m_controller; }
    MediaRecordList& RecordList() { return m_list; }

    // Source mode (1 host files, 2 the card) and the loads, as the record list has them.
    int SetMediaSourceMode(int32_t mode) { return m_list.SetMediaSourceMode(mode); }
    int32_t GetMediaSourceMode() { return m_list.GetMediaSourceMode(); }
    int LoadFileList(const char16_t* folder) { return m_list.LoadFileList(folder); }
    int LoadFileList(const std::vector<std::u16string>& paths, bool sort) { return m_list.LoadFileList(paths, sort); }
    int LoadFile(const char16_t* path) { return m_list.LoadFile(path); }

    // The engine's controls. Play, Pause, Stop, SeekVideo, SeekList, SetSpeed, SetRecurrent,
    // CloseFile and the state readers are the engine's own.
    void CloseAll() override;
    int BindDecoders(MediaDecoderInstance* current, MediaDecoderInstance* next) override;
    int OpenFile(const char16_t* path) override;

    // Queries over list entries first .. first + count - 1, through the auxiliary codec;
    // entries that do not open are passed over.
    std::vector<_GpsValEntry> GetGPSData(int32_t first, int32_t count);
    std::vector<GSENSOR_VALENTRY> GetGSensorData(int32_t first, int32_t count);
    // The "USR1" blocks of list entry index: a table of 12-byte entries {audio chunk number,
    // offset, length} and the blocks' bytes back to back, both malloc'ed for the caller (null
    // for none). The number of blocks, or -1 for an index outside the list or a failed open.
    int ReadUserData(int32_t index, uint8_t** table, int32_t* tableLength, uint8_t** data, int32_t* dataLength);
    // Writes the image-quality records of the recording now open as CSV; false, writing
    // nothing, when it has none or the file cannot be made.
    bool ExportIQ(const char16_t* path);
    // Reads the image-quality records of the recording now open; -1 without a controller,
    // else the number of records.
    int LoadIqList();

    // The recording now open.
    GSensorInfo GetGSensorInfo();
    int64_t StartTime();

protected:
    int OnVideoFrame(video_buf_t* frame) override;
    int OnAudioFrame(audio_buf_t* chunk, int32_t* latencyMs) override;
    int OnEvent(int32_t type, void* argument) override;

private:
    // The record list hands over a new play list right after it closed the engine, which then
    // has no decoder: the source mode's decoders are bound again, so that the list plays.
    void SetPlayList(const std::vector<ListFileInfo>& list) override;
    void ClearPlayList() override;

    // Events.
    void OnRecordingOpened(MediaDecoderInstance* decoder);
    void OnRecordingClosed();
    void OnListEnd();
    void OnPositionChanged(int32_t frame);
    void OnTotalFrames(int32_t frames);
    void StopSound();
    // Returns once the frames handed to the video output have been presented.
    void FinishFrames();
    bool Post(uint32_t message, intptr_t value);
    void TakeChannelOutputs();
    // Opens list entries first .. first + count - 1 in turn in the auxiliary codec and hands
    // each that opens to read; the others are traced under the query's name.
    void ForEachEntry(int32_t first, int32_t count, const char* query,
                      const std::function<void(WZCodecInstance&)>& read);
    // Per-recording data of the recording now open.
    void LoadGpsList();
    int LoadGSensorBlock();
    void ReadRecordingHeader();

    PlayerHost* const m_controller;
    MediaRecordList m_list;
    WZCodecInstance* m_recorderData = nullptr;  // of the recording now playing

    // The controller's channel-0 outputs, taken at the first open.
    CVideoCtx* m_videoCtx = nullptr;
    CVBuffer2* m_videoQueue = nullptr;
    CABuffer2* m_audioQueue = nullptr;

    // Between the play-mode thread's start and its end: frames are presented on the video
    // output's own thread while the next ones decode.
    std::atomic<bool> m_playing{false};
    std::mutex m_videoFrameLock;
    _frame_t m_videoRecord{};
    StagingArea m_videoStaging{kVideoStagingWrap};
    std::mutex m_audioFrameLock;
    _frame_t m_audioRecord{};
    StagingArea m_audioStaging{kAudioStagingWrap};

    std::mutex m_dataLock;  // the per-recording data below
    std::vector<uint8_t> m_header;
    int64_t m_startTime = 0;
    std::vector<_GpsValEntry> m_gps;
    size_t m_gpsCursor = 0;
    std::vector<GSENSOR_VALENTRY> m_gsensorBlock;
    // The block before the current one: a data notice about it may still wait in the window's
    // queue when the next recording opens, so its memory outlives one more load.
    std::vector<GSENSOR_VALENTRY> m_previousGSensorBlock;
    GSensorInfo m_gsensorInfo{};
    std::vector<pack_iq_info2> m_iq;
    int32_t m_lastFrame = 0;

    UserDataMarkQueue m_marks;
};
