// ondra-rec info FILE [--password P] [--vendor ID]: what the library reads of a recording.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "recording/WZAVICodec.h"
#include "base/LibGlobals.h"
#include "Commands.h"
#include "GpsRecord.h"
#include "GsensorTrack.h"
#include "IqRecords.h"
#include "RecArguments.h"
#include "RecordingFileCause.h"
#include "RecordingOpener.h"
#include "UserDataRecord.h"

namespace {

// The vendor id the viewer sets: recorder headers under its chunk id are found too.
constexpr int32_t kViewerVendorId = 0x2000;

// Takes the lowest byte first, the order in which the characters lie in the file: 0x46464952 reads
// "RIFF". Bytes outside printable ASCII become dots, so a damaged code cannot upset the terminal.
std::string FourCC(uint32_t code)
{
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((code >> (8 * i)) & 0xFF);
        text += c >= 0x20 && c < 0x7F ? c : '.';
    }
    return text;
}

const char* SoundName(uint16_t tag)
{
    return tag == kWaveFormatImaAdpcm                          ? "IMA ADPCM"
           : tag == kWaveFormatPcm || tag == kWaveFormatPcmAlt ? "PCM"
                                                               : "unknown";
}

const char* VideoName(uint32_t handler)
{
    return handler == kFccMJPG ? "Motion-JPEG" : handler == kFccH264 ? "H.264" : "other";
}

void PrintStructure(WZAVICodec& codec, bool isProtected)
{
    // Only a reference into the codec, so it is used while the codec is open and nothing is freed
    // here.
    const avi_reader_t& ctx = *codec.GetContext();
    std::printf("structure: %s \"%s\"%s, %zu movie list%s, index of %d entries, %lld bytes\n",
                FourCC(ctx.firstFourcc).c_str(), FourCC(ctx.formType).c_str(), isProtected ? " (protected)" : "",
                ctx.movieLists.size(), ctx.movieLists.size() == 1 ? "" : "s", ctx.IndexCount(),
                static_cast<long long>(ctx.fileSize));
    std::printf("protected: %s\n", isProtected ? "yes" : "no");
    // The stream header's type decides whether there is a video stream; without "vids" the format
    // fields are not printed. The sound below is handled the same way with "auds".
    if (ctx.videoStreamHeader.type == kFccVids) {
        std::printf("video: %s (\"%s\"), %dx%d, %d frames at %d fps\n", VideoName(ctx.videoStreamHeader.handler),
                    FourCC(ctx.videoStreamHeader.handler).c_str(), ctx.videoFormat.width, ctx.videoFormat.height,
                    codec.GetTotalFrames(), codec.GetFramesPerSecond());
    } else {
        std::printf("video: none\n");
    }
    if (ctx.audioStreamHeader.type == kFccAuds) {
        // The sound's size is the stream length times its scale. The length is widened before the
        // multiplication, so the product is formed in 64 bits.
        const AviWaveFormat& wave = ctx.audioFormatHeader;
        std::printf("sound: %s (tag %u), %u channel%s, %u Hz, %u bits per sample, blocks of %u bytes, %lld bytes\n",
                    SoundName(wave.formatTag), wave.formatTag, wave.channels, wave.channels == 1 ? "" : "s",
                    wave.samplesPerSec, wave.bitsPerSample, wave.blockAlign,
                    static_cast<long long>(ctx.audioStreamHeader.length) * ctx.audioStreamHeader.scale);
    } else {
        std::printf("sound: none\n");
    }
}

void PrintHeader(WZAVICodec& codec)
{
    // Every path below that received data must free it exactly once, including the early return
    // for a short header.
    int32_t length = 0;
    uint8_t* data = codec.ReadHeaderData(&length);
    if (!data) {
        std::printf("recorder header: none\n");
        return;
    }
    // The older, shorter header is the least that is accepted, since the fields printed without a
    // further check are taken from it.
    if (length < static_cast<int32_t>(kWZAviHeaderOldSize)) {
        std::printf("recorder header: %d bytes, too short to read\n", length);
        codec.FreeData(data);
        return;
    }
    // Zeroing first and copying the smaller of the two sizes covers both cases: a short header
    // leaves the later fields zero, and a longer one cannot write past h. After the copy the
    // codec's buffer is no longer needed.
    WZAviHeader h{};
    std::memcpy(&h, data, std::min<size_t>(static_cast<size_t>(length), sizeof(h)));
    codec.FreeData(data);
    // The precision of 4 keeps printf inside the version field, which need not end in a zero byte.
    std::printf("recorder header: version \"%.4s\", %d bytes\n", h.version, length);
    std::printf("  picture %ux%u (class %u), %u fps, %u frames%s\n", static_cast<unsigned>(h.width),
                static_cast<unsigned>(h.height), h.resolutionClass, h.framesPerSecond, h.totalFrames,
                h.noFrames ? ", no usable frames" : "");
    // The year is stored without its century: 24 prints as 2024.
    std::printf("  start 20%02u-%02u-%02u %02u:%02u:%02u, size %u MiB\n", h.startTime[0], h.startTime[1],
                h.startTime[2], h.startTime[3], h.startTime[4], h.startTime[5], static_cast<unsigned>(h.sizeMiB));
    // A header of the older size does not reach these fields; they would show the zeros from the
    // initialisation as if they had been read.
    if (length >= static_cast<int32_t>(kWZAviHeaderSize))
        std::printf("  vendor 0x%04x, flags 0x%x\n", h.vendorId, h.flags);
}

void PrintGpsSample(const char* which, const GpsSample& s)
{
    // Without a fix the coordinates mean nothing, so only the frame is shown.
    if (!s.valid) {
        std::printf("  %s: frame %d, no fix\n", which, s.frame);
        return;
    }
    std::printf("  %s: frame %d, %.6f %.6f, %.1f km/h, heading %.0f\n", which, s.frame, s.latitude, s.longitude, s.kmh,
                s.direction);
}

void PrintGps(WZAVICodec& codec)
{
    int32_t length = 0;
    uint8_t* data = codec.ReadGPSData(&length);
    std::vector<GpsSample> samples;
    // Walks whole records only and also copes with null data. Records of an unknown type are
    // skipped, so the count printed below can be lower than the length divided by the record size.
    for (int32_t at = 0; data && at + static_cast<int32_t>(kGpsRecordSize) <= length; at += kGpsRecordSize) {
        RecorderGpsRecord record;
        std::memcpy(&record, data + at, sizeof(record));
        if (const auto sample = ReadGpsRecord(record))
            samples.push_back(*sample);
    }
    if (data)
        codec.FreeData(data);
    std::printf("GPS: %zu samples\n", samples.size());
    // A single sample is printed twice, as first and as last.
    if (!samples.empty()) {
        PrintGpsSample("first", samples.front());
        PrintGpsSample("last", samples.back());
    }
}

void PrintGsensor(WZAVICodec& codec)
{
    int32_t length = 0;
    // Zeroed so that the gains print as 0 when the read leaves the header untouched.
    GsensorChunkHeader header{};
    uint8_t* data = codec.ReadGSensorData(&length, &header);
    // The division drops an incomplete record at the end, and null data give a count of 0, which
    // skips the loop.
    const size_t count = data ? static_cast<size_t>(length) / kGsensorRecordSize : 0;
    std::printf("G-sensor: %zu samples, gains %u %u %u\n", count, header.params[0], header.params[1], header.params[2]);
    // The strongest jolts: samples more than 0.5 g away from rest.
    for (size_t i = 0; i < count; ++i) {
        RecorderGsensorRecord r;
        std::memcpy(&r, data + i * kGsensorRecordSize, sizeof(r));
        // With 512 raw units to 1 g, 256 is half a g. The test is strict and looks at each axis by
        // itself: 257 on one axis is listed, 256 on all three is not.
        if (std::abs(r.x) > 256 || std::abs(r.y) > 256 || std::abs(r.z) > 256)
            std::printf("  jolt at frame %u: %d %d %d\n", r.frame, r.x, r.y, r.z);
    }
    if (data)
        codec.FreeData(data);
}

void PrintIq(WZAVICodec& codec)
{
    int32_t length = 0;
    uint8_t* data = codec.ReadIQData(&length, nullptr);
    // Null data are reported as 0 records, the same as an empty block.
    std::printf("image quality: %d records\n", data ? length / static_cast<int32_t>(kIqRecordSize) : 0);
    if (data)
        codec.FreeData(data);
}

void PrintUserData(WZAVICodec& codec)
{
    std::vector<AviUserDataEntry> entries;
    std::vector<uint8_t> data;
    // The entries carry offsets into data rather than bytes of their own, so both vectors must be
    // kept together and unchanged until the last tag is printed.
    codec.GetUserData(&entries, &data);
    // The settings below are text without a terminator of their own, so they are printed with an
    // explicit width, and only when the first record is long enough to hold them all.
    std::printf("user data: %zu records\n", entries.size());
    // The thresholds and the Z direction, as the first record carries them.
    if (!entries.empty() && entries[0].length >= static_cast<int32_t>(kUserDataSettingsEnd))
        std::printf("  settings: %.*s\n", static_cast<int>(kUserDataSettingsEnd - kUserDataSettingsStart),
                    reinterpret_cast<const char*>(data.data() + entries[0].offset + kUserDataSettingsStart));
    for (const AviUserDataEntry& entry : entries)
        for (const std::string& tag : MarkedTags(data.data() + entry.offset, static_cast<size_t>(entry.length)))
            std::printf("  second %d: %s\n", entry.chunkNumber, tag.c_str());
}

}  // namespace

// Returns kLineNotTaken for a malformed vendor id and 1 when the recording cannot be opened. Once
// it is open, absent parts are reported as "none" or as a count of 0 and the result is still 0.
int RunInfo(const std::vector<std::string>& arguments)
{
    const std::string& path = arguments[0];
    int32_t vendor = kViewerVendorId;
    if (const auto text = OptionValue(arguments, "--vendor")) {
        char* end = nullptr;
        // Base 0 accepts hexadecimal, decimal and octal: "0x2000", "8192" and "020000" all give
        // the same id.
        const long value = std::strtol(text->c_str(), &end, 0);
        // An empty text would pass the end test as 0, so it is refused separately. The upper bound
        // is the largest id that fits 16 bits.
        if (text->empty() || *end != '\0' || value < 0 || value > 0xFFFF) {
            std::fprintf(stderr, "ondra-rec: \"%s\" is not a vendor id\n", text->c_str());
            return kLineNotTaken;
        }
        vendor = static_cast<int32_t>(value);
    }
    // The filter is set on the library's global object, not on one codec, and is in place before
    // the recording is opened.
    LibGlobals::Get().SetVendorFilter(vendor, 0);
    WZAVICodec codec;
    std::string error;
    if (!OpenRecording(codec, path, OptionValue(arguments, "--password"), &error)) {
        std::fprintf(stderr, "ondra-rec: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: recording\n", path.c_str());
    // Protection is found by examining the file itself by its path, separately from the opened
    // codec.
    PrintStructure(codec, ExamineRecordingFile(path).start == RecordingFileStart::Protected);
    PrintHeader(codec);
    PrintGps(codec);
    PrintGsensor(codec);
    PrintIq(codec);
    PrintUserData(codec);
    return 0;
}
