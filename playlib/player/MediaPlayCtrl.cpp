/*
 * Ties the playing engine to the record list, whose current and next decoders are bound at
 * construction and again when a play list is set or cleared. m_recorderData, the source of the
 * per-recording data, is switched with the decoder in BindDecoders. The data getters return copies
 * taken under m_dataLock.
 */
#include "player/MediaPlayCtrl.h"

#include "output/LibPlayerAudio.h"

MediaPlayCtrl::MediaPlayCtrl(PlayerHost* controller) : m_controller(controller), m_list(*this)
{
    m_recorderData = m_list.CurrentRecorderData();
    PlayCtrl::BindDecoders(m_list.CurrentDecoder(), m_list.NextDecoder());
    LibPlayerAudio().Create(controller ? controller->DisplayWnd(0) : nullptr);
}

MediaPlayCtrl::~MediaPlayCtrl()
{
    // No engine thread may call into the player once its members start to go.
    PlayCtrl::CloseAll();
}

void MediaPlayCtrl::CloseAll()
{
    PlayCtrl::CloseAll();
}

// The engine is bound before the lock is taken, so m_dataLock is not held during the engine's own
// call. m_recorderData then changes under it, because the loaders read through that pointer.
int MediaPlayCtrl::BindDecoders(MediaDecoderInstance* current, MediaDecoderInstance* next)
{
    PlayCtrl::BindDecoders(current, next);
    std::lock_guard<std::mutex> hold(m_dataLock);
    m_recorderData = m_list.RecorderDataOf(current);
    return 0;
}

void MediaPlayCtrl::SetPlayList(const std::vector<ListFileInfo>& list)
{
    PlayCtrl::BindDecoders(m_list.CurrentDecoder(), m_list.NextDecoder());
    PlayCtrl::SetPlayList(list);
}

void MediaPlayCtrl::ClearPlayList()
{
    PlayCtrl::BindDecoders(m_list.CurrentDecoder(), m_list.NextDecoder());
    PlayCtrl::ClearPlayList();
}

int MediaPlayCtrl::OpenFile(const char16_t* path)
{
    return PlayCtrl::OpenFile(path);
}

GSensorInfo MediaPlayCtrl::GetGSensorInfo()
{
    std::lock_guard<std::mutex> hold(m_dataLock);
    return m_gsensorInfo;
}

int64_t MediaPlayCtrl::StartTime()
{
    std::lock_guard<std::mutex> hold(m_dataLock);
    return m_startTime;
}
