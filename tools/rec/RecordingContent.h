#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "recording/AviFormat.h"
#include "GpsRoute.h"
#include "GsensorTrack.h"
#include "IqRecords.h"
#include "MarkedEvents.h"
#include "MjpegFrameEncoder.h"
#include "RecordingOptions.h"
#include "TestPicture.h"
#include "ToneSound.h"

// Everything a test recording holds, made from its options: the pictures and the sound second
// by second, the user data of each second, and the GPS, G-sensor and image-quality records and
// the recorder header of the whole recording.
class RecordingContent {
public:
    explicit RecordingContent(const RecordingOptions& options);

    // Prepares the picture encoder; false when it cannot be had.
    bool Open();

    const RecordingOptions& Options() const { return m_options; }
    int TotalFrames() const { return m_options.seconds * m_options.fps; }

    // The Motion-JPEG frame n; empty when encoding failed.
    std::vector<uint8_t> Frame(int n);
    // The IMA ADPCM chunk of the next second (seconds are taken in order).
    std::vector<uint8_t> NextAudioSecond() { return m_sound.NextSecond(); }
    // The "USR1" block that follows the audio chunk of that second.
    std::vector<uint8_t> UserDataBlockOf(int second) const;

    const std::vector<MarkedEvent>& Events() const { return m_events; }
    const std::vector<RecorderGpsRecord>& GpsRecords() const { return m_gps; }
    std::vector<uint8_t> GpsBytes() const { return GpsRecordBytes(m_gps); }
    const std::vector<RecorderGsensorRecord>& GsensorRecordList() const { return m_gsensor; }
    std::vector<uint8_t> GsensorBytes() const { return GsensorRecordBytes(m_gsensor); }
    GsensorChunkHeader GsensorHeader() const { return GsensorHeaderFor(m_gsensor); }
    const std::vector<uint8_t>& IqBytes() const { return m_iq; }
    std::array<uint8_t, kIqHeaderSize> IqHeader() const { return IqHeaderFor(m_iq); }

    // The recorder header ("0500") of the recording, for a file of that size in bytes.
    WZAviHeader Header(uint64_t fileBytes) const;

private:
    RecordingOptions m_options;
    TestPicture m_picture;
    MjpegFrameEncoder m_encoder;
    ToneSound m_sound;
    std::vector<MarkedEvent> m_events;
    std::vector<RecorderGpsRecord> m_gps;
    std::vector<RecorderGsensorRecord> m_gsensor;
    std::vector<uint8_t> m_iq;
};
