/*
 * Builds, hands out and tears down the output chain of each channel. Init goes through the
 * channels in order and InitChannel fills just the slots of ChannelParts that are still null, so
 * calling Init again after a failure carries on where it stopped. The accessors share ChannelAt's
 * range check and return borrowed pointers, which the controller keeps owning until its
 * destructor.
 */
#include "control/WZCtrl.h"

#include <new>

#include "player/Buffer2.h"
#include "card/QDiskSystem.h"
#include "base/LibGlobals.h"
#include "base/LibTrace.h"
#include "player/MediaPlayCtrl.h"
#include "output/CAudioCtx.h"
#include "output/FpsCtrl.h"
#include "output/VideoCtx.h"

WZCtrl::WZCtrl() : m_worker(this, LibDiskSystem())
{
    LibOpenLogFile();
    // The worker gets a function instead of a pointer, so the player is looked up at each call and
    // may come or go after this constructor; without one the answer is null.
    m_worker.SetRecordListSource([] {
        MediaPlayCtrl* player = LibGlobals::Get().player.load();
        return player ? &player->RecordList() : nullptr;
    });
}

WZCtrl::~WZCtrl()
{
    m_worker.StopAndClose();
    for (ChannelParts& channel : m_channels) {
        // Left to themselves, the members would go in reverse order of declaration, the frame
        // buffers before the video output that holds a plain pointer to one.
        channel.pacer.reset();
        channel.video.reset();
        channel.audio.reset();
        channel.videoQueue.reset();
        channel.audioQueue.reset();
    }
}

bool WZCtrl::Init()
{
    for (int channel = 0; channel < kChannels; ++channel)
        if (!InitChannel(channel))
            return false;
    return true;
}

bool WZCtrl::InitChannel(int index)
{
    ChannelParts& channel = m_channels[index];
    const platform::HWND window = DisplayWnd(index);
    try {
        if (!channel.pacer)
            channel.pacer = std::make_unique<CFpsCtrl>(kFrameRate);
        if (!channel.videoQueue) {
            // The buffer stays local until Alloc succeeds; a failure leaves the slot null, so a
            // later Init tries again instead of taking an unallocated buffer for a finished one.
            auto queue = std::make_unique<CVBuffer2>();
            queue->SetFrameLimit(kVideoFrameLimit);
            if (!queue->Alloc(kVideoQueueBytes, kQueueGrowth, 1))
                return false;
            channel.videoQueue = std::move(queue);
        }
        if (!channel.audioQueue) {
            auto queue = std::make_unique<CABuffer2>();
            if (!queue->Alloc(kAudioQueueBytes, kQueueGrowth, 1))
                return false;
            channel.audioQueue = std::move(queue);
        }
        if (!channel.video) {
            // Setup receives plain pointers to the pacer and the video buffer, so both must be
            // made above.
            channel.video = std::make_unique<CVideoCtx>(*this);
            // Channel 0 is the one the player shows its frames in; the video output knows its
            // channel by the buffer it was set up with.
            if (index == 0)
                channel.video->Setup(window, channel.pacer.get(), channel.videoQueue.get());
            else
                channel.video->Init(window);
        }
        if (!channel.audio) {
            channel.audio = std::make_unique<CAudioCtx>(this);
            channel.audio->Init(window);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

CFpsCtrl* WZCtrl::Pacer(int channel) const
{
    const ChannelParts* parts = ChannelAt(channel);
    return parts ? parts->pacer.get() : nullptr;
}

CVideoCtx* WZCtrl::VideoCtx(int channel) const
{
    const ChannelParts* parts = ChannelAt(channel);
    return parts ? parts->video.get() : nullptr;
}

CAudioCtx* WZCtrl::AudioCtx(int channel) const
{
    const ChannelParts* parts = ChannelAt(channel);
    return parts ? parts->audio.get() : nullptr;
}

CVBuffer2* WZCtrl::VideoQueue(int channel) const
{
    const ChannelParts* parts = ChannelAt(channel);
    return parts ? parts->videoQueue.get() : nullptr;
}

CABuffer2* WZCtrl::AudioQueue(int channel) const
{
    const ChannelParts* parts = ChannelAt(channel);
    return parts ? parts->audioQueue.get() : nullptr;
}

const WZCtrl::ChannelParts* WZCtrl::ChannelAt(int channel) const
{
    return channel >= 0 && channel < kChannels ? &m_channels[channel] : nullptr;
}

void WZCtrl::RefreshVideo()
{
    // Before Init, or after one that failed, a channel may have no video output.
    for (ChannelParts& channel : m_channels)
        if (channel.video)
            channel.video->Refresh();
}
