// The recorder's user data and G-sensor data of a host recording as the player takes them: the
// input as one recording file, opened through the codec; the "USR1" blocks gathered by the
// reader (GetUserData, which the player hands to the viewer) and those handed with each audio
// chunk (whose record header the player reads for its marks); the "gsrh" header and "gsr1"
// records scaled and clamped by the player's conversion.
//
// Besides the sanitizers, the target checks what the player relies on: every user-data entry
// lies inside the bytes returned and is at most one block long; a chunk's user data lie inside
// its data area; every G-sensor sample is within the clamp, one per whole record.
//
// The seeds are recordings of `ondra-rec make`'s content (pictures, sound, marked events in the
// user data, a G-sensor track with a jolt per event), written by the library's writer.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "recording/WZAVICodec.h"
#include "recording/GSensorConvert.h"
#include "RecordingContent.h"
#include "RecordingWriter.h"
#include "support/FuzzTarget.h"
#include "support/InputFile.h"

namespace {

// Audio chunks read per input at most: a forged index can name millions.
constexpr int kMaxReads = 512;

// A fault the sanitizers cannot see: stop here, so that libFuzzer keeps the input.
void Check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "UserDataFuzz: %s\n", what);
        std::abort();
    }
}

void ReadUserData(WZAVICodec& codec)
{
    std::vector<AviUserDataEntry> entries;
    std::vector<uint8_t> data;
    const int blocks = codec.GetUserData(&entries, &data);
    Check(blocks == static_cast<int>(entries.size()), "the block count is not the number of entries");
    for (const AviUserDataEntry& entry : entries) {
        Check(entry.offset >= 0 && entry.length >= 0 && entry.length <= kMaxUserDataLength,
              "a user-data entry has an impossible place or length");
        Check(static_cast<size_t>(entry.offset) + static_cast<size_t>(entry.length) <= data.size(),
              "a user-data entry runs past the bytes returned");
    }

    // The chunks as the engine hands them to the player, which reads the record's header.
    MediaDecoderInstance& decoder = codec;
    audio_buf_t* audio = nullptr;
    for (int i = 0; i < kMaxReads && decoder.ReadAudioFrame(&audio); ++i) {
        if (!audio->userData || audio->userDataSize <= 0)
            continue;
        const uint8_t* areaEnd = audio->data + audio->capacity;
        Check(audio->userData >= audio->data && audio->userData + audio->userDataSize <= areaEnd,
              "a chunk's user data lie outside its data area");
        AviUserDataRecord header{};
        if (audio->userDataSize >= static_cast<int32_t>(sizeof(header)))
            std::memcpy(&header, audio->userData, sizeof(header));
    }
    if (audio)
        decoder.FreeAudioFrame(audio);
}

void ReadGSensor(WZAVICodec& codec)
{
    WZCodecInstance& recorder = codec;
    int32_t length = 0;
    GsensorChunkHeader header{};
    uint8_t* records = recorder.ReadGSensorData(&length, &header);
    if (records) {
        std::vector<GSENSOR_VALENTRY> samples;
        AppendGSensorSamples(records, length, header.params, &samples);
        Check(samples.size() == static_cast<size_t>(length) / kGsensorRecordSize,
              "not one sample per whole G-sensor record");
        for (const GSENSOR_VALENTRY& sample : samples) {
            const int16_t axes[] = {sample.x, sample.y, sample.z};
            for (int16_t axis : axes)
                Check(axis >= -kGSensorLimit && axis <= kGSensorLimit, "a G-sensor sample is outside the clamp");
        }
    }
    recorder.FreeData(records);
}

// ---- Seeds ----

// A recording written straight into the seed folder.
bool Seed(const std::string& directory, const std::string& name, int seconds, int fps, bool recorderChunks)
{
    RecordingOptions options;
    options.seconds = seconds;
    options.fps = fps;
    options.width = 32;
    options.height = 24;
    RecordingContent content(options);
    std::string error;
    if (!WriteRecording(content, directory + "/" + name, recorderChunks, &error)) {
        std::fprintf(stderr, "UserDataFuzz: seed %s: %s\n", name.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool fuzz::MakeSeeds(const std::string& directory)
{
    // Marked events need a few seconds: a manual lock, a braking and an emergency stop.
    return Seed(directory, "marked", 6, 2, true) && Seed(directory, "short", 2, 1, true) &&
           Seed(directory, "no-recorder-chunks", 3, 1, false);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::InputFile input("recording.avi");
    if (!input.Write(data, size)) {
        std::fprintf(stderr, "UserDataFuzz: the input file cannot be written\n");
        std::exit(EXIT_FAILURE);
    }
    WZAVICodec codec;
    MediaDecoderInstance& decoder = codec;
    if (decoder.Open(input.WidePath(), true) != 0)
        return 0;
    ReadUserData(codec);
    ReadGSensor(codec);
    decoder.Close();
    return 0;
}
