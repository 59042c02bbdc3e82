// ondra-rec frame FILE N OUT.jpg [--password P]: frame N as a JPEG with the EXIF GPS block of
// the GPS sample in force at that frame.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "recording/ExifJpegWriter.h"
#include "Commands.h"
#include "GpsRecord.h"
#include "RecArguments.h"
#include "RecordingOpener.h"
#include "recording/FrameRecord.h"
#include "platform/core/OutputFolder.h"
#include "platform/core/Text.h"

namespace {

// As the player shows it: the last sample at or before the frame; past the last sample by
// more than 60 frames there is no fix any more.
std::optional<GpsSample> SampleAt(WZAVICodec& codec, int frame)
{
    // The codec hands out a buffer that must go back through FreeData, so every way out of the
    // loop leads past that call.
    int32_t length = 0;
    uint8_t* data = codec.ReadGPSData(&length);
    std::optional<GpsSample> found;
    bool last = false;
    // Stops at null data and at a partial record: with 32-byte records and a length of 70, those
    // at 0 and 32 are read and the last 6 bytes are ignored.
    for (int32_t at = 0; data && at + static_cast<int32_t>(kGpsRecordSize) <= length; at += kGpsRecordSize) {
        RecorderGpsRecord record;
        std::memcpy(&record, data + at, sizeof(record));
        const auto sample = ReadGpsRecord(record);
        if (!sample)
            continue;
        // Relies on records in ascending frame order. A later sample proves that the GPS data go
        // on, so clearing last keeps the found sample in force however old it is.
        if (sample->frame > frame) {
            last = false;
            break;
        }
        found = sample;
        last = true;
    }
    if (data)
        codec.FreeData(data);
    // With the last sample at frame 270, frame 330 still has its fix and frame 331 has none. The
    // sample is still returned, which lets the caller tell "no fix" from "no sample".
    if (found && last && frame > found->frame + 60)
        found->valid = false;
    return found;
}

}  // namespace

int RunFrame(const std::vector<std::string>& arguments)
{
    char* end = nullptr;
    const long n = std::strtol(arguments[1].c_str(), &end, 10);
    // The empty text needs its own test, because strtol then leaves end on the terminator just as
    // after a complete number.
    if (arguments[1].empty() || *end != '\0' || n < 0 || n > INT32_MAX) {
        std::fprintf(stderr, "ondra-rec: \"%s\" is not a frame number\n", arguments[1].c_str());
        return kLineNotTaken;
    }
    // Asked before the recording is opened, so a refused output folder costs no decoding.
    const std::string folderRefusal = platform::OutputFileFolderRefusal(arguments[2]);
    if (!folderRefusal.empty()) {
        std::fprintf(stderr, "ondra-rec: %s\n", folderRefusal.c_str());
        return 1;
    }
    WZAVICodec codec;
    std::string error;
    if (!OpenRecording(codec, arguments[0], OptionValue(arguments, "--password"), &error)) {
        std::fprintf(stderr, "ondra-rec: %s\n", error.c_str());
        return 1;
    }
    const int frameNumber = static_cast<int>(n);
    video_buf_t* frame = nullptr;
    // A seek that lands on another frame counts as a failure, so a neighbouring picture is not
    // saved under the wrong number.
    if (codec.SeekVideo(frameNumber) != frameNumber || !codec.ReadVideoFrame(&frame, 0)) {
        std::fprintf(stderr, "ondra-rec: the recording has no frame %d (it has %d)\n", frameNumber,
                     codec.GetTotalFrames());
        if (frame)
            codec.FreeVideoFrame(frame);
        return 1;
    }
    _frame_t record{};
    // The record takes the frame's data over without a copy of its own here, so the frame may be
    // freed only after SaveJPEGWithExif has returned.
    record.fdata = frame->data;
    record.fsize = frame->size;
    record.ftype = ft_mjpeg;
    record.fnumber = frameNumber;
    const std::optional<GpsSample> sample = SampleAt(codec, frameNumber);
    // A frame before the first sample gets kFrameGpsNone; a sample that is not valid gives
    // kFrameGpsNoFix, and the position fields stay zero.
    record.fgpsstate = !sample ? kFrameGpsNone : sample->valid ? kFrameGpsFix : kFrameGpsNoFix;
    if (sample && sample->valid) {
        record.flatitude = sample->latitude;
        record.flongitude = sample->longitude;
        record.fspeed = sample->kmh;
        record.fdirection = sample->direction;
    }
    const std::u16string out = platform::ToUtf16(arguments[2]);
    const int written = SaveJPEGWithExif(record, out.c_str());
    codec.FreeVideoFrame(frame);
    if (written != 0) {
        // The writer has named the file and the system's reason just before.
        std::fprintf(stderr, "ondra-rec: frame %d was not written, see above\n", frameNumber);
        return 1;
    }
    if (record.fgpsstate == kFrameGpsFix)
        std::printf("%s: frame %d, GPS %.6f %.6f, %.1f km/h\n", arguments[2].c_str(), frameNumber, record.flatitude,
                    record.flongitude, record.fspeed);
    else
        std::printf("%s: frame %d, no GPS position\n", arguments[2].c_str(), frameNumber);
    return 0;
}
