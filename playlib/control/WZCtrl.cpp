/*
 * Holds a player's settings, source and windows, and passes its messages to the application.
 * SetSource stops playback before it replaces the source, and the worker and the channel queues
 * are brought to rest together in Stop. The setters store values that other threads may read:
 * single values are loaded atomically, while the source strings and the on-screen text have a lock
 * each. Messages carry this object's address as WPARAM, so a receiver can tell which player sent
 * them.
 */
#include "control/WZCtrl.h"

#include "player/Buffer2.h"
#include "base/LibTrace.h"
#include "output/LibPlayerAudio.h"
#include "base/WZPlayLib.h"
#include "base/WzNotifications.h"
#include "platform/core/Text.h"
#include "platform/core/Tick.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>
#include <cstdlib>

namespace {

bool IsWhiteSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// Text of nothing but white space gives an empty string, as first then reaches last.
std::u16string Trimmed(const std::u16string& text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsWhiteSpace(text[first]))
        ++first;
    while (last > first && IsWhiteSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// Only A to Z are changed, so the result does not depend on the locale.
std::u16string Lowered(std::u16string text)
{
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return text;
}

// Guards the per-channel arrays against an index from the caller that is out of range.
bool ValidChannel(int channel)
{
    return channel >= 0 && channel < WZCtrl::kChannels;
}

}  // namespace

void WZCtrl::SetMessageWnd(platform::HWND window, intptr_t value)
{
    m_messageWnd = window;
    m_messageWndValue = value;
}

void WZCtrl::SetDisplayWnd(platform::HWND channel0, platform::HWND channel1)
{
    m_displayWnd[0] = channel0;
    m_displayWnd[1] = channel1;
}

platform::HWND WZCtrl::DisplayWnd(int channel) const
{
    return ValidChannel(channel) ? m_displayWnd[channel].load() : nullptr;
}

bool WZCtrl::PostMessage(uint32_t message, platform::LPARAM lParam)
{
    // Loaded once, so the window that is tested is the one posted to, even if SetMessageWnd runs
    // in between.
    const platform::HWND window = m_messageWnd.load();
    // Without a window the system would queue the message for the posting thread, where nobody
    // looks for it.
    if (!window)
        return false;
    return platform::PostMessage(window, message, reinterpret_cast<platform::WPARAM>(this), lParam);
}

// A result of 0 can mean that no window is set as well as that the receiver answered 0.
platform::LRESULT WZCtrl::SendMessage(uint32_t message, platform::LPARAM lParam)
{
    const platform::HWND window = m_messageWnd.load();
    if (!window)
        return 0;
    return platform::SendMessage(window, message, reinterpret_cast<platform::WPARAM>(this), lParam);
}

// Posts one record per frame that carries a GPS state; a frame with neither state posts nothing.
// Once posted, the record belongs to the receiver.
bool WZCtrl::PostGpsData(const _frame_t& frame)
{
    if (frame.fgpsstate != kFrameGpsFix && frame.fgpsstate != kFrameGpsNoFix)
        return false;
    // The receiver releases the record with WZ_Delete, which frees with the C heap.
    auto* entry = static_cast<_GpsValEntry*>(std::calloc(1, sizeof(_GpsValEntry)));
    if (!entry)
        return false;
    entry->time = frame.fnumber;
    // Without a fix the zeros from calloc stay, so valid is 0 and the position fields carry no
    // reading.
    if (frame.fgpsstate == kFrameGpsFix) {
        entry->valid = 1;
        entry->latitude = frame.flatitude;
        entry->longitude = frame.flongitude;
        entry->speed = frame.fspeed;
        entry->direction = frame.fdirection;
    }
    if (PostMessage(WM_WZ_GPS_DATA, reinterpret_cast<platform::LPARAM>(entry)))
        return true;
    // The message was not posted, so no receiver will release the record.
    std::free(entry);
    return false;
}

// The worker is stopped before the queues are flushed, so that what it queued until then is
// dropped too. A channel may lack either queue.
void WZCtrl::Stop()
{
    m_worker.StopAndClose();
    for (ChannelParts& channel : m_channels) {
        if (channel.videoQueue)
            channel.videoQueue->Flush();
        if (channel.audioQueue)
            channel.audioQueue->Flush();
    }
}

int32_t WZCtrl::SetSource(const std::u16string& text)
{
    Stop();
    const std::u16string source = Trimmed(text);
    const size_t separator = source.find(u"://");
    const std::u16string scheme = separator == std::u16string::npos ? u"" : Lowered(source.substr(0, separator));
    const size_t detailStart = separator == std::u16string::npos ? 2 : separator + 3;
    std::string detail = platform::ToAnsi(detailStart < source.size() ? source.substr(detailStart) : u"");
    // The limit counts bytes of the converted text, not characters of the source.
    if (detail.size() > kSourceDetailMax)
        detail.resize(kSourceDetailMax);
    const bool card = scheme == u"car2";
    {
        std::lock_guard<std::mutex> guard(m_sourceLock);
        m_source = source;
        m_sourceDetail = detail;
    }
    m_sourceIsCard = card;
    return card ? 1 : 0;
}

std::u16string WZCtrl::Source() const
{
    std::lock_guard<std::mutex> guard(m_sourceLock);
    return m_source;
}

const char16_t* WZCtrl::SourceText() const
{
    std::lock_guard<std::mutex> guard(m_sourceLock);
    return m_source.c_str();
}

std::string WZCtrl::SourceDetail() const
{
    std::lock_guard<std::mutex> guard(m_sourceLock);
    return m_sourceDetail;
}

void WZCtrl::SetDiskName(const std::u16string& name)
{
    m_worker.SetDiskName(name);
}

std::u16string WZCtrl::DiskName() const
{
    return m_worker.DiskName();
}

void WZCtrl::SetVolume(int channel, int32_t hundredthsOfDb)
{
    if (!ValidChannel(channel))
        return;
    m_volume[channel] = hundredthsOfDb;
    // The audio output gets the value whichever channel it was set for, so the latest call decides
    // there, while Volume still reports each channel's own.
    LibPlayerAudio().SetVolume(hundredthsOfDb);
}

int32_t WZCtrl::Volume(int channel) const
{
    return ValidChannel(channel) ? m_volume[channel].load() : 0;
}

void WZCtrl::EnableAudio(int32_t value1, int32_t value2)
{
    m_audioValue[0] = value1;
    m_audioValue[1] = value2;
}

// The mode is stored before the refresh, so that the redrawn picture can use it; SetColor keeps
// the same order.
void WZCtrl::SetChannel(int32_t mode)
{
    m_channelMode = mode;
    RefreshVideo();
}

void WZCtrl::SetColor(int32_t brightness, int32_t contrast, int32_t saturation)
{
    m_brightness = brightness;
    m_contrast = contrast;
    m_saturation = saturation;
    RefreshVideo();
}

void WZCtrl::SetDecodedSize(int32_t width, int32_t height)
{
    m_decodedWidth = width;
    m_decodedHeight = height;
}

void WZCtrl::SetScaledSize(int32_t width, int32_t height)
{
    m_scaledWidth = width;
    m_scaledHeight = height;
}

platform::Rect WZCtrl::GetVideoRect() const
{
    return platform::Rect{0, 0, m_decodedWidth.load() - 5, m_decodedHeight.load()};
}

void WZCtrl::SetOsdText(int32_t x, int32_t y, const char16_t* text, int32_t length, uint32_t colour, int32_t outline,
                        bool enabled)
{
    // The entry is filled before the lock is taken, so OsdText waits only for the move and never
    // sees a half-filled entry. A null text or a length of 0 or less leaves the text empty.
    OsdTextEntry entry;
    entry.enabled = enabled;
    entry.x = x;
    entry.y = y;
    if (text && length > 0)
        entry.text.assign(text, platform::WideLength(text, static_cast<size_t>(length)));
    entry.colour = colour;
    entry.outline = outline;
    std::lock_guard<std::mutex> guard(m_osdLock);
    m_osd = std::move(entry);
}

OsdTextEntry WZCtrl::OsdText() const
{
    std::lock_guard<std::mutex> guard(m_osdLock);
    return m_osd;
}
