#include "player/MediaPlayCtrl.h"

#include <cstring>

#include "recording/GpsSamples.h"
#include "output/LibPlayerAudio.h"
#include "output/VideoCtx.h"
#include "base/WzNotifications.h"

namespace {

constexpr int64_t kNsPerSecond = 1000000000;

}  // namespace

int MediaPlayCtrl::OnVideoFrame(video_buf_t* frame)
{
    if (!frame)
        return 0;
    std::lock_guard<std::mutex> hold(m_videoFrameLock);
    _frame_t& record = m_videoRecord;
    record.ftype = frame->format == kVideoFormatH264 ? ft_h264 : ft_mjpeg;
    const size_t size = frame->data && frame->size > 0 ? static_cast<size_t>(frame->size) : 0;
    uint8_t* copy = m_videoStaging.Copy(frame->data, size);
    record.fdata = copy;
    record.fsize = copy ? static_cast<int32_t>(size) : 0;
    record.fnumber = frame->frameNumber;
    record.freopen = 0;
    record.freopenarg = 0;

    UserDataMarkQueue::Mark mark;
    if (m_marks.TakeDue(frame->timeStamp, &mark))
        Post(WM_WZ_TIMED_VALUE, mark.value);
    if (m_controller)
        record.fplayspeed = m_controller->SpeedLabel();

    {
        std::lock_guard<std::mutex> data(m_dataLock);
        record.ftime = m_startTime + frame->timeStamp / kNsPerSecond;
        const GpsFrameSample gps = WalkGpsCursor(m_gps, &m_gpsCursor, frame->frameNumber);
        record.fgpsstate = gps.state;
        if (gps.state == kFrameGpsFix) {
            record.flatitude = gps.sample.latitude;
            record.flongitude = gps.sample.longitude;
            record.fspeed = gps.sample.speed;
            record.fdirection = gps.sample.direction;
        }
        m_lastFrame = frame->frameNumber;
    }
    // A frame that does not fit the staging area is not shown. The output presents the frame
    // on its own thread while the engine reads and decodes the next one.
    if (m_videoCtx && copy) {
        m_videoCtx->QueueFrame(record);
        // A frame shown outside playback (a seek or a step while paused, the first frame of a
        // recording opened or stopped) is on the screen when the control that showed it returns.
        if (!m_playing.load())
            m_videoCtx->FinishFrames();
    }
    return 0;
}

int MediaPlayCtrl::OnAudioFrame(audio_buf_t* chunk, int32_t* latencyMs)
{
    if (!chunk)
        return 0;
    if (chunk->userDataSize > 0 && chunk->userData) {
        // The mark is known by the audio chunk (second) it came with.
        AviUserDataRecord header{};
        if (chunk->userDataSize >= static_cast<int32_t>(sizeof(header)))
            std::memcpy(&header, chunk->userData, sizeof(header));
        m_marks.Push(chunk->timeStamp, header.chunkNumber);
    }
    if (!chunk->data)
        return 0;
    if (chunk->format == kAudioFormatNone)
        return -1;
    std::lock_guard<std::mutex> hold(m_audioFrameLock);
    _frame_t& record = m_audioRecord;
    const size_t size = chunk->size > 0 ? static_cast<size_t>(chunk->size) : 0;
    uint8_t* copy = m_audioStaging.Copy(chunk->data, size);
    if (!copy && m_audioStaging.Bound())
        return 0;  // larger than the staging area: passed over
    record.fdata = copy ? copy : chunk->data;
    record.fsize = static_cast<int32_t>(size);
    record.ftype = ft_imaadpcm;
    record.ftime = chunk->timeStamp;
    if (m_controller)
        record.fplayspeed = m_controller->SpeedLabel();
    return LibPlayerAudio().Feed(record, latencyMs);
}
