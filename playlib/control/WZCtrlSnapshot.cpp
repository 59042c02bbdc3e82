#include "recording/ExifJpegWriter.h"
#include "picture/SnapshotNaming.h"
#include "picture/SnapshotPicture.h"
#include "picture/PictureStamp.h"
#include "picture/SnapshotWriters.h"
#include "output/VideoCtx.h"
#include "control/WZCtrl.h"

#include "platform/core/SystemError.h"
#include "platform/core/Text.h"

namespace {

// Writes a JPEG picture with the frame's GPS block when the frame carries a fix. A frame
// without one has no position to tell, and a block of zeros would place it at 0 degrees
// south, 0 degrees west.
bool SaveFrameFile(const _frame_t& frame, const uint8_t* data, int32_t size, bool recorded, const std::u16string& name)
{
    if (frame.fgpsstate == kFrameGpsFix) {
        _frame_t encoded = frame;
        encoded.fdata = const_cast<uint8_t*>(data);
        encoded.fsize = size;
        return SaveJPEGWithExif(encoded, name.c_str()) == 0;
    }
    return recorded ? SaveJPEG(data, size, name.c_str()) : SaveJPEG2(data, size, name.c_str());
}

}  // namespace

int32_t WZCtrl::RequestSnapShot(int32_t notice, int32_t value, uint32_t colour, const char16_t* path)
{
    if (!path || !path[0])
        return 0;
    {
        // The check and the new request are one step, so two callers cannot both pass the check
        // and one of them replace the other's request.
        std::lock_guard<std::mutex> guard(m_requestLock);
        if (m_pending[0].load() && m_pending[1].load())
            return 0;
        m_request.notice = notice != 0;
        m_request.value = value;
        m_request.colour = colour;
        m_request.path = path;
        m_pending[0] = 1;
        m_pending[1] = 1;
    }
    for (ChannelParts& channel : m_channels)
        if (channel.video)
            channel.video->DrawOsdNow();
    return 1;
}

bool WZCtrl::SnapShotPending(int channel) const
{
    return channel >= 0 && channel < kChannels && m_pending[channel].load() != 0;
}

void WZCtrl::ClearSnapShotNotice()
{
    m_noticeFrames.Stop();
}

SnapshotRequest WZCtrl::PendingRequest() const
{
    std::lock_guard<std::mutex> guard(m_requestLock);
    return m_request;
}

int32_t WZCtrl::OnSnapShoting(int channel, const _frame_t& frame, std::u16string* name, int32_t width, int32_t height)
{
    if (channel < 0 || channel >= kChannels || !name || !frame.fdata || frame.fsize <= 0)
        return 0;
    const SnapshotRequest request = PendingRequest();
    if (request.path.empty())
        return 0;
    const std::u16string stamp = FormatLocalTime(frame.ftime, "%Y/%m/%d %H:%M:%S");
    std::u16string target;
    if (request.notice) {
        target =
            SnapshotNaming::Get().NextName(request.path, FormatLocalTime(frame.ftime, "%Y%m%d-%H-%M-%S"), frame.ftime);
    } else {
        target = request.path;
        if (target.find(u".jpg", 1) == std::u16string::npos)
            target += u".jpg";
    }

    const int32_t mode = m_channelMode.load();
    bool saved;
    if (mode != 1 && mode != 2 && !IsHalfHeightPicture(width, height)) {
        saved = SaveFrameFile(frame, frame.fdata, frame.fsize, true, target);
    } else {
        const std::vector<uint8_t> encoded = EncodeSnapshotPicture(frame, mode, stamp);
        saved = !encoded.empty() &&
                SaveFrameFile(frame, encoded.data(), static_cast<int32_t>(encoded.size()), false, target);
    }
    // A failed writer removed the file it made and left the reason as the system's last error,
    // for the caller of the request that drew this frame.
    if (!saved)
        return 0;
    platform::SetLastError(platform::kErrorNone);
    *name = target;
    return 1;
}
