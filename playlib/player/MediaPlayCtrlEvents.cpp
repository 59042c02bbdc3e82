/*
 * Reacts to the engine's events: a recording opening or closing, playback starting or stopping,
 * seeks and the list's end. OnEvent handles an event itself or passes it to a handler, which
 * updates the player's state and tells the viewer through Post. On opening, m_recorderData is
 * switched first, then the outputs are taken and the GPS, G-sensor, image-quality and header data
 * are read from it. These data change under m_dataLock, which is let go before a notice is posted.
 */
#include "player/MediaPlayCtrl.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "player/Buffer2.h"
#include "recording/GSensorConvert.h"
#include "recording/GpsSamples.h"
#include "card/RecordStart.h"
#include "output/LibPlayerAudio.h"
#include "output/VideoCtx.h"
#include "base/WzNotifications.h"
#include "platform/core/Tick.h"

namespace {

constexpr uint32_t kListEndPollMs = 10;

int32_t PointedValue(void* argument)
{
    return argument ? *static_cast<const int32_t*>(argument) : 0;
}

}  // namespace

int MediaPlayCtrl::OnEvent(int32_t type, void* argument)
{
    switch (type) {
    case kPlayEventOpened: OnRecordingOpened(static_cast<MediaDecoderInstance*>(argument)); break;
    case kPlayEventClosed: OnRecordingClosed(); break;
    case kPlayEventStarted: m_playing = true; break;
    case kPlayEventPaused:
    case kPlayEventStopped:
        // Cleared first, so that OnVideoFrame waits for the presentation of a frame that arrives
        // from now on. Frames already queued are then presented before the sound is cut.
        m_playing = false;
        FinishFrames();
        StopSound();
        break;
    case kPlayEventListEnd: OnListEnd(); break;
    case kPlayEventPosition: OnPositionChanged(PointedValue(argument)); break;
    case kPlayEventTotalFrames: OnTotalFrames(PointedValue(argument)); break;
    case kPlayEventListIndex: Post(WM_WZ_PLAY_NEXT, PointedValue(argument)); break;
    case kPlayEventSpeed:
        // Sound plays at normal speed only.
        if (PointedValue(argument) != kNormalSpeedIndex)
            LibPlayerAudio().Stop();
        break;
    default: break;
    }
    return 0;
}

// False without a controller, so handlers can post without testing for one.
bool MediaPlayCtrl::Post(uint32_t message, intptr_t value)
{
    return m_controller && m_controller->PostMessage(message, static_cast<platform::LPARAM>(value));
}

void MediaPlayCtrl::FinishFrames()
{
    if (m_videoCtx)
        m_videoCtx->FinishFrames();
}

void MediaPlayCtrl::StopSound()
{
    LibPlayerAudio().Stop();
    m_marks.Clear();
}

void MediaPlayCtrl::TakeChannelOutputs()
{
    if (!m_controller)
        return;
    // On the first opening m_videoCtx is still null, since OnRecordingOpened takes it after this
    // call, and there is no earlier frame to forget.
    if (m_videoCtx) {
        m_videoCtx->ForgetFrame();
        m_controller->ClearSnapShotNotice();
    }
    // Each queue is fetched once and kept; if the controller has none yet, the next opening asks
    // again. The staging area is bound under the lock that the frame handler holds while it
    // copies.
    if (!m_videoQueue && (m_videoQueue = m_controller->VideoQueue(0)) != nullptr) {
        std::lock_guard<std::mutex> hold(m_videoFrameLock);
        m_videoStaging.Bind(*m_videoQueue, m_videoRecord);
    }
    if (!m_audioQueue && (m_audioQueue = m_controller->AudioQueue(0)) != nullptr) {
        std::lock_guard<std::mutex> hold(m_audioFrameLock);
        m_audioStaging.Bind(*m_audioQueue, m_audioRecord);
    }
}

void MediaPlayCtrl::OnRecordingOpened(MediaDecoderInstance* decoder)
{
    // When the list has no recorder data for this decoder, the pointer set before stays in use.
    if (WZCodecInstance* data = m_list.RecorderDataOf(decoder)) {
        std::lock_guard<std::mutex> hold(m_dataLock);
        m_recorderData = data;
    }
    TakeChannelOutputs();
    // A missing format or a format tag of 0 opens no sound output.
    if (const AviWaveFormat* format = decoder ? decoder->GetWaveFormat() : nullptr; format && format->formatTag != 0)
        LibPlayerAudio().Open(format->formatTag, format->channels, format->samplesPerSec, format->bitsPerSample);
    if (m_controller && !m_videoCtx)
        m_videoCtx = m_controller->VideoCtx(0);
    LoadGpsList();
    LoadGSensorBlock();
    LoadIqList();
    ReadRecordingHeader();
    {
        std::lock_guard<std::mutex> hold(m_dataLock);
        m_lastFrame = 0;
    }
    m_marks.Clear();
}

void MediaPlayCtrl::OnRecordingClosed()
{
    if (m_controller && m_videoCtx) {
        m_videoCtx->ForgetFrame();
        m_controller->ClearSnapShotNotice();
    }
    std::unique_lock<std::mutex> hold(m_dataLock);
    // A recording without G-sensor samples had no data notice to take back, so nothing is posted
    // for it.
    if (m_gsensorBlock.empty())
        return;
    m_gsensorInfo.length = 0;
    hold.unlock();
    Post(WM_WZ_GSENSOR_INFO, reinterpret_cast<intptr_t>(&m_gsensorInfo));
}

void MediaPlayCtrl::OnListEnd()
{
    m_playing = false;
    // The stop notice waits until both queues are empty, looked at every 10 ms, and the output has
    // presented its frames.
    if (m_controller) {
        // Nothing is queued in the channel's buffers by this player, but a frame still on its
        // way to the output is let through before the end is told.
        while ((m_videoQueue && m_videoQueue->GetCount() > 0) || (m_audioQueue && m_audioQueue->GetCount() > 0))
            platform::SleepMs(kListEndPollMs);
        FinishFrames();
        Post(WM_WZ_PLAY_STOPPED, 0);
    }
    StopSound();
}

void MediaPlayCtrl::OnPositionChanged(int32_t frame)
{
    {
        std::lock_guard<std::mutex> hold(m_dataLock);
        // m_lastFrame is set by OnVideoFrame and is 0 after an opening. A position equal to it is
        // no move, so nothing is posted and the sound plays on.
        if (frame == m_lastFrame)
            return;
        // The next frame shown takes the sample in force at the frame reached.
        if (!m_gps.empty())
            m_gpsCursor = GpsCursorAt(m_gps, frame);
    }
    // The frame before the seek tells its time before the one reached does, not after.
    FinishFrames();
    Post(WM_WZ_PLAY_TIME, frame);
    LibPlayerAudio().Stop();
}

void MediaPlayCtrl::OnTotalFrames(int32_t frames)
{
    // The new frame count is posted first, so it is ahead of the slider redraw and the return to
    // time 0 in the window's queue.
    Post(WM_WZ_FILE_CHANGED, frames);
    Post(WM_WZ_REDRAW_SLIDER, 0);
    Post(WM_WZ_PLAY_TIME, 0);
}

void MediaPlayCtrl::LoadGpsList()
{
    if (!m_controller)
        return;
    std::lock_guard<std::mutex> hold(m_dataLock);
    // The cursor is an index into this list, so both are reset together, even when the reading
    // below yields nothing.
    m_gps.clear();
    m_gpsCursor = 0;
    if (!m_recorderData)
        return;
    int32_t length = 0;
    uint8_t* records = m_recorderData->ReadGPSData(&length);
    if (!records)
        return;
    m_gps = ConvertGpsRecords(records, length, "ABCV");
    m_recorderData->FreeData(records);
}

int MediaPlayCtrl::LoadGSensorBlock()
{
    if (!m_controller)
        return -1;
    std::unique_lock<std::mutex> hold(m_dataLock);
    // Moving hands over the heap memory without copying, so an address posted for the current
    // block stays valid; the block before it is freed here.
    m_previousGSensorBlock = std::move(m_gsensorBlock);
    m_gsensorBlock = {};
    m_gsensorInfo = GSensorInfo{};
    int32_t length = 0;
    GsensorChunkHeader header{};
    uint8_t* records = m_recorderData ? m_recorderData->ReadGSensorData(&length, &header) : nullptr;
    int result = 0;
    if (records && length > 0) {
        const uint8_t gains[3] = {header.params[0], header.params[1], header.params[2]};
        std::copy(gains, gains + 3, m_gsensorInfo.gain);
        try {
            AppendGSensorSamples(records, length, gains, &m_gsensorBlock);
        } catch (const std::bad_alloc&) {
            // Samples converted before memory ran out are dropped, so the info notice carries
            // length 0 and no data notice follows.
            m_gsensorBlock.clear();
            result = -1;
        }
        // Only whole samples are handed on; a trailing partial record is left out.
        m_gsensorInfo.length = static_cast<int32_t>(m_gsensorBlock.size() * sizeof(GSENSOR_VALENTRY));
    }
    if (records)
        m_recorderData->FreeData(records);
    // Both values are read under the lock, so the vector is not touched after the unlock.
    const bool haveData = !m_gsensorBlock.empty();
    const GSENSOR_VALENTRY* block = m_gsensorBlock.data();
    hold.unlock();
    // The notice carries the address of a member, so the receiver sees its contents at the time of
    // reading, not of posting.
    Post(WM_WZ_GSENSOR_INFO, reinterpret_cast<intptr_t>(&m_gsensorInfo));
    if (haveData)
        Post(WM_WZ_GSENSOR_DATA, reinterpret_cast<intptr_t>(block));
    return result;
}

int MediaPlayCtrl::LoadIqList()
{
    if (!m_controller)
        return -1;
    std::lock_guard<std::mutex> hold(m_dataLock);
    // Cleared before the reading, so a recording without such records leaves the list empty and
    // ExportIQ writes nothing.
    m_iq.clear();
    if (!m_recorderData)
        return 0;
    int32_t length = 0;
    uint8_t* records = m_recorderData->ReadIQData(&length, nullptr);
    if (!records)
        return 0;
    m_iq = ParseIqRecords(records, length);
    m_recorderData->FreeData(records);
    return static_cast<int>(m_iq.size());
}

void MediaPlayCtrl::ReadRecordingHeader()
{
    std::lock_guard<std::mutex> hold(m_dataLock);
    m_header.clear();
    m_startTime = 0;
    if (!m_recorderData)
        return;
    int32_t length = 0;
    uint8_t* header = m_recorderData->ReadHeaderData(&length);
    if (!header)
        return;
    // A header of another length is not parsed and the start time stays 0, so frame times then
    // count from 0. With a start time of 1000, a frame 5 seconds in gets the time 1005 in
    // OnVideoFrame.
    if (length == static_cast<int32_t>(kWZAviHeaderSize)) {
        m_header.assign(header, header + length);
        WZAviHeader fields;
        // Copied out because the byte buffer need not be aligned for the struct.
        std::memcpy(&fields, header, sizeof(fields));
        m_startTime = RecordStartToTime(fields.startTime);
    }
    m_recorderData->FreeData(header);
}
