/*
 * Builds small AVI recordings in memory and notes where their main parts begin, so a test can cut
 * or change the bytes at a known place. BuildAvi appends headers with zero lengths for the RIFF
 * and the movi list, then the chunks, and pokes each length in once its part is complete; the
 * order of those steps decides which bytes a length covers. ProtectAvi works in place on such
 * finished bytes and adds its record at the end. Encoder and cipher failures are thrown, while
 * WriteFile reports by its result.
 */
#include "AviFixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

extern "C" {
#include <libavutil/frame.h>
}

#include "recording/AviFormat.h"
#include "card/CryptoI.h"
#include "recording/ImaAdpcm.h"
#include "MjpegFrameEncoder.h"

namespace avitest {

namespace {

template <typename T>
void Append(std::vector<uint8_t>& bytes, const T& value)
{
    const auto* raw = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

// A flat picture whose brightness tells the frames apart.
std::vector<uint8_t> EncodeFrame(MjpegFrameEncoder& encoder, AVFrame* picture, int number)
{
    // All three planes have the picture's full height, since 4:2:2 halves the chroma in width
    // alone. Luma is 16 for frame 0 and 235 for frame 73, then wraps to 18 for frame 74; no value
    // repeats within 220 frames.
    for (int plane = 0; plane < 3; ++plane) {
        const int lines = picture->height;
        for (int y = 0; y < lines; ++y)
            std::memset(picture->data[plane] + y * picture->linesize[plane],
                        plane == 0 ? 16 + (number * 3) % 220 : 128 + (plane == 1 ? y : -y), picture->linesize[plane]);
    }
    std::vector<uint8_t> out = encoder.EncodePlanes(*picture);
    if (out.empty())
        throw std::runtime_error("Motion-JPEG encoding failed");
    return out;
}

// One second of ADPCM: two 256-byte blocks whose first sample and nibbles follow the second.
std::vector<uint8_t> AudioChunk(int second)
{
    std::vector<uint8_t> chunk(2 * kAdpcmBlockAlign);
    for (int block = 0; block < 2; ++block) {
        uint8_t* b = chunk.data() + block * kAdpcmBlockAlign;
        // The block starts with its first sample, step index 10 and a zero byte: second 2 gives
        // first samples 2000 and 2001.
        const int16_t first = static_cast<int16_t>(second * 1000 + block);
        std::memcpy(b, &first, 2);
        b[2] = 10;
        b[3] = 0;
        // The mask 0x77 clears the top bit of both nibbles, the sign in IMA ADPCM, so no step goes
        // down. Second 1 at i = 4 gives 11, masked to 3.
        for (int i = 4; i < kAdpcmBlockAlign; ++i)
            b[i] = static_cast<uint8_t>((second * 7 + i) & 0x77);
    }
    return chunk;
}

}  // namespace

// The length field counts the data without the 8-byte header: 5 bytes of data give 13 bytes here.
std::vector<uint8_t> ChunkBytes(uint32_t id, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> bytes;
    Append(bytes, AviChunkHeader{id, static_cast<uint32_t>(data.size())});
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

AviFixture BuildAvi(const AviFixtureOptions& options)
{
    AviFixture fixture;
    MjpegFrameEncoder encoder;
    if (!encoder.Open(options.width, options.height, 30))
        throw std::runtime_error("no Motion-JPEG encoder for the fixture's size");
    AVFrame* picture = av_frame_alloc();
    picture->format = AV_PIX_FMT_YUVJ422P;
    picture->width = options.width;
    picture->height = options.height;
    av_frame_get_buffer(picture, 32);

    int framesWritten = 0;
    // Frames of the AVIX part are not counted, so the default total is 90 whatever avixFrames
    // says. A total given in the options is written as it stands, even when it disagrees with the
    // frames.
    for (int count : options.secondFrames)
        framesWritten += count;
    const uint32_t totalFrames =
        options.totalFrames >= 0 ? static_cast<uint32_t>(options.totalFrames) : static_cast<uint32_t>(framesWritten);

    std::vector<uint8_t>& out = fixture.bytes;
    AviFileHeader file{};
    file.riff = {kFccRIFF, 0, kFccAVI};
    file.avihChunk = {kFccAvih, sizeof(AviMainHeader)};
    // Whole microseconds: rate 30 gives 33333. The rate must not be 0.
    file.avih.microSecPerFrame = 1000000 / options.rate;
    file.avih.flags = options.index ? kAviFlagHasIndex : 0;
    file.avih.totalFrames = totalFrames;
    file.avih.streams = options.audio ? 2 : 1;
    file.avih.width = static_cast<uint32_t>(options.width);
    file.avih.height = static_cast<uint32_t>(options.height);
    AviVideoStreamList video{};
    video.strl = {kFccLIST, sizeof(AviVideoStreamList) - 8, kFccStrl};
    video.strhChunk = {kFccStrh, sizeof(AviStreamHeader)};
    video.strh.type = kFccVids;
    video.strh.handler = kFccMJPG;
    video.strh.scale = options.scale;
    video.strh.rate = options.rate;
    video.strh.length = totalFrames;
    video.strfChunk = {kFccStrf, sizeof(AviBitmapInfoHeader)};
    video.strf = {40, options.width, options.height, 1, 24, kFccMJPG, 0, 0, 0, 0, 0};
    AviAudioStreamList sound{};
    sound.strl = {kFccLIST, sizeof(AviAudioStreamList) - 8, kFccStrl};
    sound.strhChunk = {kFccStrh, sizeof(AviStreamHeader)};
    sound.strh.type = kFccAuds;
    sound.strh.scale = kAdpcmBlockAlign;
    sound.strh.rate = 4055;
    sound.strh.sampleSize = kAdpcmBlockAlign;
    sound.strfChunk = {kFccStrf, sizeof(AviWaveFormat)};
    sound.strf = {kWaveFormatImaAdpcm, 1, 8000, 4055, kAdpcmBlockAlign, 4};
    // The list's 16 bytes are its type (4), the dmlh header (8) and the frame total (4).
    AviOdmlList odml{{kFccLIST, 16, kFccOdml}, {kFccDmlh, 4}, totalFrames};
    const uint32_t headerBytes = sizeof(file) + sizeof(video) + (options.audio ? sizeof(sound) : 0) + sizeof(odml);
    // The hdrl list begins at byte 12 and its length starts counting after its own 8 bytes, hence
    // 20 less than all the headers together.
    file.hdrl = {kFccLIST, headerBytes - 20, kFccHdrl};

    // The RIFF header, the hdrl list and the avih chunk header; the avih data follows 8 bytes
    // later, at 32.
    fixture.boundaries = {0, 12, 24};
    Append(out, file);
    fixture.avihAt = 32;
    fixture.boundaries.push_back(static_cast<int64_t>(out.size()));
    // The strh data lies behind the 12-byte list header and the 8-byte chunk header.
    fixture.videoStrhAt = static_cast<int64_t>(out.size()) + 20;
    fixture.videoStrfAt = static_cast<int64_t>(out.size()) + 76;
    Append(out, video);
    if (options.audio) {
        fixture.boundaries.push_back(static_cast<int64_t>(out.size()));
        Append(out, sound);
    }
    fixture.boundaries.push_back(static_cast<int64_t>(out.size()));
    Append(out, odml);
    const size_t moviAt = out.size();
    fixture.boundaries.push_back(static_cast<int64_t>(moviAt));
    Append(out, AviListHeader{kFccLIST, 0, kFccMovi});
    fixture.moviType = static_cast<int64_t>(moviAt) + 8;

    std::vector<AviIndexEntry> index;
    // Must run before the chunk's bytes are appended, as it takes the current end as the chunk's
    // position. Index offsets count from the "movi" type, not from the file's start: the first
    // chunk, right behind the type, gets offset 4.
    auto chunk = [&](uint32_t id, const std::vector<uint8_t>& data, uint32_t flags) {
        const int64_t at = static_cast<int64_t>(out.size());
        fixture.boundaries.push_back(at);
        index.push_back({id, flags, static_cast<uint32_t>(at - fixture.moviType), static_cast<uint32_t>(data.size())});
        const std::vector<uint8_t> bytes = ChunkBytes(id, data);
        out.insert(out.end(), bytes.begin(), bytes.end());
    };
    int frame = 0;
    for (size_t second = 0; second < options.secondFrames.size(); ++second) {
        for (int i = 0; i < options.secondFrames[second]; ++i, ++frame) {
            fixture.frames.push_back(EncodeFrame(encoder, picture, frame));
            chunk(kFcc00dc, fixture.frames.back(), kAviIndexVideoFlags);
            // A log block goes into neither the index nor the boundaries. Its header carries the
            // full length asked for, but at most 600 bytes follow: a length of 10000 still writes
            // 600, so huge lengths can be declared without a huge file.
            if (options.logLength >= 0) {
                out.insert(out.end(), kAviLogGap, 0xAB);
                Append(out, AviLogHeader{kFccRLOG, 7, static_cast<uint32_t>(options.logLength)});
                out.insert(out.end(), static_cast<size_t>(std::min<int64_t>(options.logLength, 600)),
                           static_cast<uint8_t>(frame));
            }
        }
        // Without audio the user data is left out too, as it follows the audio chunk.
        if (!options.audio)
            continue;
        fixture.audio.push_back(AudioChunk(static_cast<int>(second)));
        chunk(kFcc01wb, fixture.audio.back(), kAviIndexAudioFlags);
        if (options.userDataLength) {
            Append(out, AviUserDataHeader{kFccUSR1, options.userDataLength});
            std::vector<uint8_t> user(options.userDataLength);
            for (size_t i = 0; i < user.size(); ++i)
                user[i] = static_cast<uint8_t>(second * 31 + i);
            out.insert(out.end(), user.begin(), user.end());
            fixture.userData.push_back(user);
        }
    }
    // Has to come before the index is appended, or the movi length would take the index in.
    Poke<uint32_t>(out, static_cast<int64_t>(moviAt) + 4, static_cast<uint32_t>(out.size() - moviAt - 8));
    if (options.index) {
        fixture.indexAt = static_cast<int64_t>(out.size());
        fixture.boundaries.push_back(fixture.indexAt);
        Append(out, AviChunkHeader{kFccIdx1, static_cast<uint32_t>(index.size() * sizeof(AviIndexEntry))});
        for (const AviIndexEntry& entry : index)
            Append(out, entry);
    }
    // Set before the AVIX part and the trailing chunks are added, which therefore lie outside the
    // first RIFF.
    Poke<uint32_t>(out, 4, static_cast<uint32_t>(out.size() - 8));
    fixture.riffEnd = static_cast<int64_t>(out.size());

    if (options.avixFrames) {
        const size_t partAt = out.size();
        fixture.boundaries.push_back(static_cast<int64_t>(partAt));
        Append(out, AviContinuationHeader{{kFccRIFF, 0, kFccAVIX}, {kFccLIST, 0, kFccMovi}});
        // The frame number runs on from the first part, but these frames are not kept in
        // fixture.frames, the index or the boundaries.
        for (int i = 0; i < options.avixFrames; ++i, ++frame) {
            const std::vector<uint8_t> bytes = ChunkBytes(kFcc00dc, EncodeFrame(encoder, picture, frame));
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
        const uint32_t chunkBytes = static_cast<uint32_t>(out.size() - partAt - sizeof(AviContinuationHeader));
        // The RIFF length adds the AVIX type (4) and the list header (12) to the chunks; the list
        // length at byte 16 adds just its own type (4).
        Poke<uint32_t>(out, static_cast<int64_t>(partAt) + 4, chunkBytes + 16);
        Poke<uint32_t>(out, static_cast<int64_t>(partAt) + 16, chunkBytes + 4);
    }
    for (const auto& [id, data] : options.trailing) {
        fixture.boundaries.push_back(static_cast<int64_t>(out.size()));
        const std::vector<uint8_t> bytes = ChunkBytes(id, data);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    fixture.boundaries.push_back(static_cast<int64_t>(out.size()));
    av_frame_free(&picture);
    return fixture;
}

// The bytes must already reach to the end of the protected window, whose length depends on delta.
// The RIFF length at bytes 4 to 7 is left alone, so the added chunk lies beyond it.
void ProtectAvi(std::vector<uint8_t>& bytes, const std::string& password, const std::u16string& hint, uint8_t delta,
                uint32_t cryptLength)
{
    std::unique_ptr<CryptoI> cipher = MakeCipher(kProtectionMode);
    if (!cipher || !cipher->SetKey(password.c_str()))
        throw std::runtime_error("no cipher");
    const int32_t window = static_cast<int32_t>(ProtectedWindowLength(delta));
    cipher->Reset();
    cipher->Encrypt(bytes.data() + kProtectedWindowOffset, window, bytes.data() + kProtectedWindowOffset);
    // With delta 0x15 the "R" (0x52) becomes 0x67; a sum above 255 wraps within its byte.
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(bytes[static_cast<size_t>(i)] + delta);

    AviProtectionChunk record{};
    // The second half repeats the first with the index added, a relation that shows again once the
    // block is deciphered: for i = 3 the pair is 39 and 42.
    for (int i = 0; i < 8; ++i) {
        record.check[i] = static_cast<uint8_t>(i * 13 % 128);
        record.check[i + 8] = static_cast<uint8_t>(record.check[i] + i);
    }
    cipher->Reset();
    // Just these 16 bytes are enciphered; the mode and the hint are filled in afterwards and stay
    // readable.
    cipher->Encrypt(record.check, 16, record.check);
    record.mode = kProtectionMode;
    std::memcpy(record.hint, hint.data(), std::min<size_t>(hint.size(), 128) * sizeof(char16_t));
    const auto* raw = reinterpret_cast<const uint8_t*>(&record);
    // A short record is cut from the end and its chunk length shrinks with it: cryptLength 100
    // gives a chunk of 100 bytes.
    const std::vector<uint8_t> data(raw, raw + std::min<uint32_t>(cryptLength, sizeof(record)));
    const std::vector<uint8_t> chunk = ChunkBytes(kFccCryp, data);
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace avitest
