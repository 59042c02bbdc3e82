#include "player/PlayCtrl.h"

// The preloader: opens the list entry that plays next in the spare decoder slot, so that the
// reader can go on into it without a gap.
void PlayCtrl::PreloadNext()
{
    auto stopAsked = [this] { return m_preloadThread.StopRequested(); };
    const uint64_t until = GinTickNs() + 500ull * 1000000;
    WaitUntil([&] { return stopAsked() || GinTickNs() >= until; });
    if (stopAsked())
        return;
    m_preloadStatus = 2;

    const int32_t index = m_listIndex.load();
    const int32_t count = static_cast<int32_t>(ListSize());
    const bool repeat = m_repeat.load();
    int32_t next = -1;
    if (repeat && index >= m_repeatLast.load())
        next = m_repeatFirst.load();
    else if (repeat || index < count - 1)
        next = index + 1;

    const int32_t spare = 1 - m_currentSlot.load();
    MediaDecoderInstance* decoder = m_slots[spare];
    std::u16string path;
    bool ready = false;
    if (next >= 0 && decoder && ListPath(next, &path)) {
        decoder->Close();
        m_slotListIndex[spare] = next;
        if (decoder->Open(path.c_str(), true) == 0) {
            const video_format_t* format = decoder->GetVideoFormat();
            ready = format && format->format == kVideoFormatMjpeg && decoder->GetTotalFrames() >= 1 &&
                    decoder->GetFramesPerSecond() >= 1 && decoder->GetFrameDurationNs() != 0;
        }
        if (!ready)
            decoder->Close();
    }
    m_preloadStatus = ready ? 0 : -1;
    Notify();
}

// Called by the play-mode thread when the first frame of the spare decoder arrives.
void PlayCtrl::ChangeToNextFile()
{
    OnEvent(kPlayEventNextFile, nullptr);
    m_current.load()->Close();
    OnEvent(kPlayEventClosed, nullptr);
    const int32_t spare = 1 - m_currentSlot.load();
    int32_t index = m_slotListIndex[spare].load();
    m_listIndex = index;
    m_decoderLock.Lock();
    MediaDecoderInstance* next = m_slots[spare];
    m_current = next;
    m_currentSlot = spare;
    m_decoderLock.Unlock();
    OnEvent(kPlayEventOpened, next);
    int total = next->GetTotalFrames();
    OnEvent(kPlayEventTotalFrames, &total);
    OnEvent(kPlayEventListIndex, &index);
    m_fileSwitched = 1;
    Notify();
}
