/*
 * Drives the writer from the content in a fixed order: the pictures and sound of each second,
 * Finish, the optional recorder chunks, Close and at last Commit. Each step reports failure
 * through error and stops the rest. An early failure still closes the writer but skips Commit, the
 * step that lets the file take its name.
 */
#include "RecordingWriter.h"

#include <cstring>

#include "recording/AVIEnc.h"
#include "card/DiskFileIO.h"
#include "recording/HostRecorderData.h"
#include "AdpcmEncoder.h"
#include "RecorderSoundFile.h"
#include "platform/core/Text.h"

namespace {

// The vendor id that gives the header chunk its plain id "wzh1".
constexpr uint32_t kPlainHeaderVendor = 0;

// The writer's sound format for the IMA ADPCM chunks: RecorderSoundFile describes them.
audio_format_t SoundFormatOf(const RecordingOptions& options)
{
    return {kAudioFormat16Mono, options.soundRate};
}

bool WriteMovie(RecordingContent& content, AVIEnc& writer, std::string* error)
{
    const RecordingOptions& options = content.Options();
    for (int second = 0; second < options.seconds; ++second) {
        for (int i = 0; i < options.fps; ++i) {
            // Frames are numbered through the whole recording: at 30 frames per second, picture 5
            // of second 2 is frame 65.
            const int n = second * options.fps + i;
            std::vector<uint8_t> jpeg = content.Frame(n);
            if (jpeg.empty()) {
                *error = "frame " + std::to_string(n) + " could not be encoded";
                return false;
            }
            // The frame only points at the bytes in jpeg, which must stay alive and unchanged
            // until WriteVideo returns.
            video_buf_t frame{};
            frame.format = kVideoFormatMjpeg;
            frame.width = options.width;
            frame.height = options.height;
            frame.size = static_cast<int32_t>(jpeg.size());
            frame.data = jpeg.data();
            frame.frameNumber = n;
            if (writer.WriteVideo(&frame) != 0) {
                *error = "frame " + std::to_string(n) + " could not be written";
                return false;
            }
        }
        // NextAudioSecond takes no index and moves on by itself, so it must be called exactly once
        // per pass to stay in step with the user data of the same second.
        std::vector<uint8_t> sound = content.NextAudioSecond();
        std::vector<uint8_t> user = content.UserDataBlockOf(second);
        audio_buf_t chunk{};
        chunk.format = SoundFormatOf(options).format;
        chunk.sampleRate = options.soundRate;
        chunk.size = static_cast<int32_t>(sound.size());
        chunk.data = sound.data();
        chunk.userData = user.data();
        chunk.userDataSize = static_cast<int32_t>(user.size());
        if (writer.WriteAudio(&chunk) != 0) {
            *error = "the sound of second " + std::to_string(second) + " could not be written";
            return false;
        }
    }
    return true;
}

bool WriteRecorderChunks(RecordingContent& content, FileIOInstance& file, std::string* error)
{
    HostRecorderData chunks(&file, &file);
    const std::vector<uint8_t> gps = content.GpsBytes();
    const std::vector<uint8_t> gsensor = content.GsensorBytes();
    const GsensorChunkHeader gsensorHeader = content.GsensorHeader();
    const std::vector<uint8_t>& iq = content.IqBytes();
    const auto iqHeader = content.IqHeader();
    // The order of the operands is the order of the chunks in the file, and the first one that
    // fails keeps the later ones from being written.
    if (chunks.WriteGPSChunk(gps.data(), static_cast<int32_t>(gps.size())) != 0 ||
        chunks.WriteGSensorChunk(gsensor.data(), static_cast<int32_t>(gsensor.size()), &gsensorHeader) != 0 ||
        chunks.WriteIQChunk(iq.data(), static_cast<int32_t>(iq.size()), iqHeader.data()) != 0) {
        *error = "the recorder chunks could not be written";
        return false;
    }
    // The header counts the whole file: what is written so far, the header chunk itself and
    // the protection chunk the writer appends on closing.
    const bool protect = !content.Options().password.empty();
    const int64_t position = file.Tell();
    // The size has to be worked out in advance because the header that carries it is part of the
    // file. Each 8 is a chunk's id and length: at position 1,000,000 without a password the result
    // is 1,000,008 plus kWZAviHeaderSize. A failed Tell counts as position 0.
    const uint64_t fileBytes = static_cast<uint64_t>(position < 0 ? 0 : position) + 8 + kWZAviHeaderSize +
                               (protect ? 8 + sizeof(AviProtectionChunk) : 0);
    const WZAviHeader header = content.Header(fileBytes);
    uint32_t values[16];
    uint64_t last = 0;
    // WriteHeaderChunk takes the header in two parts: the first 64 bytes as sixteen 32-bit values
    // and the 8 bytes behind them as one 64-bit value. Copying the bytes avoids any demand on the
    // alignment of the header's fields.
    std::memcpy(values, &header, sizeof(values));
    std::memcpy(&last, reinterpret_cast<const uint8_t*>(&header) + sizeof(values), sizeof(last));
    // The header's own chunk id: these files begin with "RIFF", and only a vendor-only recording
    // ("QIFF") has its header under the vendor's variant of the id.
    if (chunks.WriteHeaderChunk(values, last, kPlainHeaderVendor) != 0) {
        *error = "the recorder header could not be written";
        return false;
    }
    return true;
}

}  // namespace

bool WriteRecording(RecordingContent& content, const std::string& path, bool withRecorderChunks, std::string* error)
{
    const RecordingOptions& options = content.Options();
    // The encoder is prepared before the writer opens anything, so an unsupported picture size
    // ends here without creating a file.
    if (!content.Open()) {
        *error = "no Motion-JPEG encoder for " + std::to_string(options.width) + "x" + std::to_string(options.height);
        return false;
    }
    DiskFileIO disk;
    RecorderSoundFile file(disk, options.soundRate);
    // The writer works on file, which in turn is built on disk. Locals are destroyed in reverse
    // order, so keep these three declarations as they are: each object must outlive the one that
    // uses it.
    AVIEnc writer(&file);
    writer.WriteAsOutputs();
    // The record starts zeroed, and the copies below rely on it: strncpy leaves the last byte
    // alone, so a password that is too long is cut but still terminated, and copy adds no
    // terminator to the hint.
    ProtectionRecord protection{};
    if (!options.password.empty()) {
        protection.protect = kProtectionMode;
        std::strncpy(protection.password, options.password.c_str(), sizeof(protection.password) - 1);
        const std::u16string hint = platform::ToUtf16(options.hint);
        hint.copy(protection.hint, std::min<size_t>(hint.size(), kMaxBackupHintLength));
    }
    const video_format_t video{kVideoFormatMjpeg, options.width, options.height, options.width * 3};
    const VideoEncodeParams params{kFccMJPG, kFccMJPG, 3};
    const std::u16string widePath = platform::ToUtf16(path);
    const audio_format_t sound = SoundFormatOf(options);
    if (writer.Open(widePath.c_str(), nullptr, &video, &params, options.fps, &sound, 0,
                    options.password.empty() ? nullptr : &protection) != 0) {
        *error = "\"" + path + "\" cannot be created";
        return false;
    }
    if (!WriteMovie(content, writer, error)) {
        writer.Close();
        return false;
    }
    // Finish must come after the last second and before the recorder chunks, which lie behind the
    // RIFF.
    writer.Finish();
    if (withRecorderChunks && !WriteRecorderChunks(content, file, error)) {
        writer.Close();
        return false;
    }
    // The index and the headers go out as the file is closed; the writer has named the file and
    // the system's reason of a write that failed there.
    writer.Close();
    // Commit is not even tried after a failed close, so an incomplete file cannot replace the one
    // already at the path.
    if (writer.LastCloseFailed() || !writer.Commit()) {
        *error = "\"" + path + "\" was not written whole, see above";
        return false;
    }
    return true;
}
