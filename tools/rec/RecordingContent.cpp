/*
 * Gathers what a test recording is made of from one set of options. The constructor prepares
 * events, GPS, G-sensor and image-quality records at once, while pictures are drawn and encoded on
 * request. Open must succeed before Frame, which otherwise returns an empty vector.
 */
#include "RecordingContent.h"

#include <algorithm>
#include <cstring>

#include "RecordingClock.h"
#include "UserDataRecord.h"

namespace {

constexpr uint64_t kMiB = 1u << 20;

// The tags asked for, or, when neither tags nor peaks are, the planned events.
std::vector<MarkedEvent> EventsOf(const RecordingOptions& options)
{
    // Peaks given without tags yield no events, so the planned jolts do not mix with the requested
    // ones.
    if (options.tags.empty() && options.peaks.empty())
        return PlanMarkedEvents(options.seconds);
    return options.tags;
}

}  // namespace

// GsensorRecords reads m_events, so the class must declare m_events before m_gsensor: members are
// initialised in order of declaration, not in the order listed here.
RecordingContent::RecordingContent(const RecordingOptions& options)
    : m_options(options),
      m_picture(options.width, options.height, options.start),
      m_sound(kToneFrequency, kToneAmplitude, options.soundRate),
      m_events(EventsOf(options)),
      m_gps(RouteGpsRecords(options)),
      m_gsensor(GsensorRecords(options, m_events)),
      m_iq(IqRecordBytes(options))
{
}

bool RecordingContent::Open()
{
    return m_encoder.Open(m_options.width, m_options.height, m_options.fps);
}

std::vector<uint8_t> RecordingContent::Frame(int n)
{
    return m_encoder.Encode(m_picture.Draw(n, m_options.fps));
}

// Draws on the same events as the G-sensor records, which keeps tags and jolts in the same
// seconds.
std::vector<uint8_t> RecordingContent::UserDataBlockOf(int second) const
{
    return UserDataBlock(UserDataRecord(second, m_events, m_options.userData));
}

WZAviHeader RecordingContent::Header(uint64_t fileBytes) const
{
    WZAviHeader header{};
    std::memcpy(header.version, kWZAviHeaderVersion, sizeof(header.version));
    header.width = static_cast<uint16_t>(m_options.width);
    header.height = static_cast<uint16_t>(m_options.height);
    header.resolutionClass =
        ResolutionClass(static_cast<uint32_t>(m_options.width), static_cast<uint32_t>(m_options.height));
    header.framesPerSecond = static_cast<uint8_t>(m_options.fps);
    RecorderTimeBytes(m_options.start, 0, header.startTime);
    // Rounds up and stops at 65535: 1 byte gives 1, 1,048,577 bytes give 2.
    header.sizeMiB = static_cast<uint16_t>(std::min<uint64_t>((fileBytes + kMiB - 1) / kMiB, UINT16_MAX));
    header.noFrames = TotalFrames() == 0 ? 1 : 0;
    header.totalFrames = static_cast<uint32_t>(TotalFrames());
    header.vendorId = m_options.vendorId;
    return header;
}
