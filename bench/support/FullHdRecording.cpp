/*
 * Makes an AVI file in a temp folder as soon as the object is constructed. Ten pictures are
 * painted and compressed once, then written in rotation, with one second of sound following each
 * thirty frames. A failure at any step leaves Ready() false, so callers ask it before using the
 * path or the byte count.
 */
#include "FullHdRecording.h"

#include <cmath>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

#include "recording/AviFormat.h"
#include "recording/WZAVICodec.h"
#include "MjpegFrameEncoder.h"
#include "platform/core/Text.h"

namespace {

using R = FullHdRecording;

// Distinct pictures encoded; the recording cycles through them.
constexpr int kPictures = 10;
constexpr int kQuality = 3;
constexpr int kSampleRate = 8000;

// A picture that moves with its number: a fine diagonal texture drifting across the frame, a
// bright box crossing it, and colour gradients.
void PaintPicture(AVFrame& picture, int number)
{
    const int shift = number * 12;
    // The box moves 192 pixels per picture, and the modulo keeps its right edge inside the frame:
    // picture 8 starts at 1536, while picture 9 would start at 1728 and comes round to 48.
    const int boxLeft = (number * R::kWidth / kPictures) % (R::kWidth - 240);
    for (int y = 0; y < R::kHeight; ++y) {
        uint8_t* line = picture.data[0] + y * picture.linesize[0];
        for (int x = 0; x < R::kWidth; ++x) {
            const bool inBox = x >= boxLeft && x < boxLeft + 240 && y >= 420 && y < 660;
            line[x] = inBox ? 235 : static_cast<uint8_t>(16 + (((x + shift) ^ (y + shift / 2)) & 0x7F) + (y >> 3));
        }
    }
    // 4:2:2: chroma planes have half the width and every line.
    for (int plane = 1; plane < 3; ++plane) {
        for (int y = 0; y < R::kHeight; ++y) {
            uint8_t* line = picture.data[plane] + y * picture.linesize[plane];
            for (int x = 0; x < R::kWidth / 2; ++x)
                line[x] =
                    static_cast<uint8_t>(plane == 1 ? 64 + ((x + shift) >> 3) % 128 : 64 + ((y + shift) >> 3) % 128);
        }
    }
}

std::vector<std::vector<uint8_t>> EncodePictures()
{
    MjpegFrameEncoder encoder;
    if (!encoder.Open(R::kWidth, R::kHeight, R::kFps, kQuality))
        return {};
    AVFrame* picture = av_frame_alloc();
    if (!picture)
        return {};
    picture->format = AV_PIX_FMT_YUVJ422P;
    picture->width = R::kWidth;
    picture->height = R::kHeight;
    std::vector<std::vector<uint8_t>> encoded;
    // The buffer's size follows from the format, width and height, so these are set first. Lines
    // may be padded, which is why painting steps by linesize.
    if (av_frame_get_buffer(picture, 32) == 0) {
        for (int number = 0; number < kPictures; ++number) {
            PaintPicture(*picture, number);
            std::vector<uint8_t> frame = encoder.EncodePlanes(*picture);
            if (frame.empty()) {
                // A partial set is dropped, so the caller sees either all pictures or none.
                encoded.clear();
                break;
            }
            encoded.push_back(std::move(frame));
        }
    }
    av_frame_free(&picture);
    return encoded;
}

}  // namespace

// m_dir is declared before m_path, so the folder exists when the path is formed from it.
FullHdRecording::FullHdRecording() : m_path(m_dir.File("full-hd.avi"))
{
    m_ready = Write();
}

std::u16string FullHdRecording::Path16() const
{
    return platform::ToUtf16(m_path);
}

// Each second's frames, then that second's sound (16-bit PCM, the writer's audio form), as the
// recorder lays them out.
bool FullHdRecording::Write()
{
    const std::vector<std::vector<uint8_t>> pictures = EncodePictures();
    if (pictures.size() != kPictures)
        return false;
    const video_format_t video{kVideoFormatMjpeg, kWidth, kHeight, 0};
    const VideoEncodeParams params{kFccMJPG, kFccMJPG, 3};
    const audio_format_t audio{kAudioFormat16Mono, kSampleRate};
    // One second of mono sound at two bytes per sample, 16000 bytes, reused for each second.
    std::vector<uint8_t> sound(kSampleRate * 2);
    for (size_t i = 0; i < sound.size() / 2; ++i) {
        const auto sample = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.25));
        // Low byte first: sample 1 is 1979, or 0x07BB, stored as BB 07.
        sound[2 * i] = static_cast<uint8_t>(sample & 0xFF);
        sound[2 * i + 1] = static_cast<uint8_t>((sample >> 8) & 0xFF);
    }

    WZAVICodec codec;
    MediaEncoderInstance& encoder = codec;
    const std::u16string path = Path16();
    if (encoder.Open(path.c_str(), nullptr, &video, &params, kFps, &audio, 0, nullptr) != 0)
        return false;
    for (int frameNumber = 0; frameNumber < kFrames; ++frameNumber) {
        const std::vector<uint8_t>& data = pictures[static_cast<size_t>(frameNumber % kPictures)];
        video_buf_t frame{};
        frame.format = kVideoFormatMjpeg;
        frame.size = static_cast<int32_t>(data.size());
        // Each picture is written twelve times, so this relies on the writer leaving the bytes
        // unchanged.
        frame.data = const_cast<uint8_t*>(data.data());
        if (encoder.WriteVideo(&frame) != 0)
            return false;
        // Counts the compressed pictures alone, without sound or container overhead.
        m_videoBytes += frame.size;
        // True after frames 30, 60, 90 and 120, giving four sound chunks.
        if ((frameNumber + 1) % kFps == 0) {
            audio_buf_t chunk{};
            chunk.format = kAudioFormat16Mono;
            chunk.size = static_cast<int32_t>(sound.size());
            chunk.data = sound.data();
            if (encoder.WriteAudio(&chunk) != 0)
                return false;
        }
    }
    encoder.Finish();
    encoder.Close();
    return true;
}
