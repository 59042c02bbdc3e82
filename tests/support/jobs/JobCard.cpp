#include "JobCard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "recording/ImaAdpcm.h"
#include "recording/WZAVICodec.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

namespace jobtest {

namespace {

void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

void Put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value)
{
    std::memcpy(bytes.data() + at, &value, 2);
}

// The stream headers the library's writer makes for the format, with the sound described as the
// recorder describes it: the first 320 bytes.
std::vector<uint8_t> StreamHeaders(const RecordingShape& shape)
{
    testsupport::TempDir dir;
    const std::string path = dir.File("head.avi");
    {
        WZAVICodec writer;
        const video_format_t video{kVideoFormatMjpeg, shape.width, shape.height, 0};
        const VideoEncodeParams params{kFccMJPG, kFccMJPG, 3};
        const audio_format_t audio{kAudioFormat16Mono, static_cast<int32_t>(shape.soundRate)};
        const std::u16string wide = platform::ToUtf16(path);
        EXPECT_EQ(
            writer.AVIEnc::Open(wide.c_str(), nullptr, &video, &params, shape.framesPerSecond, &audio, 0, nullptr), 0);
        writer.AVIEnc::Close();
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bytes.resize(kAviHeaderBytesBoth);
    AviAudioStreamList sound;
    const size_t at = sizeof(AviFileHeader) + sizeof(AviVideoStreamList);
    std::memcpy(&sound, bytes.data() + at, sizeof(sound));
    const uint32_t blockBytesPerSecond = shape.soundRate / (2 * kAdpcmBlockAlign - 7) * kAdpcmBlockAlign;
    sound.strh.scale = kAdpcmBlockAlign;
    sound.strh.rate = blockBytesPerSecond;
    sound.strh.sampleSize = kAdpcmBlockAlign;
    sound.strf.formatTag = kWaveFormatImaAdpcm;
    sound.strf.avgBytesPerSec = blockBytesPerSecond;
    sound.strf.blockAlign = kAdpcmBlockAlign;
    sound.strf.bitsPerSample = 4;
    std::memcpy(bytes.data() + at, &sound, sizeof(sound));
    return bytes;
}

// A second's sound chunk: a byte pattern of that second, in blocks whose headers hold a step
// index the decoder takes.
std::vector<uint8_t> SoundChunk(int second, uint32_t bytes)
{
    std::vector<uint8_t> chunk(bytes, static_cast<uint8_t>(0x11 * (second + 1)));
    for (size_t block = 0; block + kAdpcmBlockAlign <= chunk.size(); block += kAdpcmBlockAlign) {
        chunk[block + 2] = static_cast<uint8_t>((second * 7 + block / kAdpcmBlockAlign) % 89);
        chunk[block + 3] = 0;
    }
    return chunk;
}

std::vector<uint8_t> Block(const char* magic, const std::vector<uint16_t>& frames, uint32_t recordSize)
{
    const uint32_t length = static_cast<uint32_t>(frames.size()) * recordSize;
    std::vector<uint8_t> block(8 + length, 0);
    std::memcpy(block.data(), magic, 4);
    Put32(block, 4, length);
    for (size_t i = 0; i < frames.size(); ++i) {
        Put16(block, 8 + i * recordSize, frames[i]);
        block[8 + i * recordSize + 2] = static_cast<uint8_t>(0xA0 + i);
    }
    return block;
}

uint32_t RoundUp(uint32_t bytes)
{
    return (bytes + 511) / 512 * 512;
}

// The "USR1" block the recorder writes behind a second's sound: its length, then user data.
std::vector<uint8_t> UserDataBlock(int second, uint16_t length)
{
    if (length == 0)
        return {};
    std::vector<uint8_t> block(sizeof(AviUserDataHeader) + length, static_cast<uint8_t>('0' + second % 10));
    std::memcpy(block.data(), "USR1", 4);
    Put16(block, 4, length);
    return block;
}

}  // namespace

std::vector<uint8_t> FrameBytes(int seed, int n, size_t firstFrameBytes, int width, int height)
{
    std::vector<uint8_t> bytes(firstFrameBytes + static_cast<size_t>(n) * 7, 0);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(seed * 31 + n * 3 + i);
    // Start marker; a baseline frame header (SOF0) of three components: 8-bit samples, the height
    // and the width; the end marker.
    const uint8_t high = static_cast<uint8_t>(height >> 8);
    const uint8_t low = static_cast<uint8_t>(height);
    const uint8_t wideHigh = static_cast<uint8_t>(width >> 8);
    const uint8_t wideLow = static_cast<uint8_t>(width);
    const uint8_t head[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, high, low,  wideHigh, wideLow,
                            0x03, 0x01, 0x21, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01};
    const uint8_t end[] = {0xFF, 0xD9};
    std::copy(std::begin(head), std::end(head), bytes.begin());
    std::copy(std::begin(end), std::end(end), bytes.end() - 2);
    return bytes;
}

JobCard::JobCard(uint64_t size)
{
    m_image = std::make_unique<cardtest::SparseCardImage>(size);
    EXPECT_TRUE(cardtest::FormatRecorderCard(*m_image));
    m_dataArea = cardtest::DataAreaOf(*m_image);
}

uint64_t JobCard::FileStart(int k) const
{
    return m_dataArea + (1 + static_cast<uint64_t>(k - 1) * kRecordingClusters) * kCardClusterSize;
}

void JobCard::SetLockByte(uint8_t index, uint8_t value) const
{
    m_image->Write(LockMapAddress() + 2u * index + 1, {value});
}

uint8_t JobCard::LockByte(uint8_t index) const
{
    return m_image->Read(LockMapAddress() + 2u * index + 1, 1)[0];
}

const std::vector<DirFileEntry>& JobCard::Open()
{
    m_disk.Release();
    EXPECT_EQ(m_disk.Init(m_image->Letter(), 1), kDiskInitOk);
    return m_disk.GetFileEntryList();
}

LaidRecording JobCard::Lay(int k, const RecordingShape& shape)
{
    LaidRecording laid;
    laid.fileStart = FileStart(k);
    const int seed = shape.seed ? shape.seed : k;
    std::vector<uint8_t> head = StreamHeaders(shape);
    head.resize(512, 0);
    const uint32_t totalFrames = static_cast<uint32_t>(shape.framesPerSecond * shape.seconds);
    Put32(head, 4, kRecordingFileLength - 8);
    Put32(head, kCardAviTotalFramesOffset, totalFrames);
    Put32(head, 140, totalFrames);
    // The recorder's video rate is frames per 1 second, so its low byte is the frame rate.
    Put32(head, 128, 1);
    Put32(head, kCardAviFpsOffset, static_cast<uint32_t>(shape.framesPerSecond));
    // As the recorder: a "JUNK" chunk in place of the "odml" list runs up to the movie list and
    // holds the recorder's fields, its directory among them.
    std::memcpy(head.data() + 296, "JUNK", 4);
    Put32(head, 300, kCardAviMovieListOffset - 296 - 8);
    std::memset(head.data() + 304, 0, kCardAviMovieListOffset - 304);
    Put32(head, 16, kCardAviMovieListOffset - 20);  // "hdrl" up to the movie list
    Put32(head, kCardAviDirectoryOffset + offsetof(CardAviDirectory, gsensorAddress), shape.gsensorAddress);
    std::memcpy(head.data() + kCardAviMovieListOffset, "LIST", 4);
    std::memcpy(head.data() + kCardAviMovieTypeOffset, "movi", 4);

    std::vector<uint8_t> movie;
    size_t lastChunkEnd = 0;  // in the movie, behind the last chunk's data and what follows them
    auto chunk = [&](uint32_t id, const std::vector<uint8_t>& data, const std::vector<uint8_t>& behind = {}) {
        const uint32_t at = 512 + static_cast<uint32_t>(movie.size());
        const uint32_t whole = 8 + static_cast<uint32_t>(data.size() + behind.size());
        std::vector<uint8_t> bytes(shape.packed ? whole : RoundUp(whole), 0);
        Put32(bytes, 0, id);
        Put32(bytes, 4, static_cast<uint32_t>(data.size()));
        std::memcpy(bytes.data() + 8, data.data(), data.size());
        std::copy(behind.begin(), behind.end(), bytes.begin() + 8 + static_cast<ptrdiff_t>(data.size()));
        lastChunkEnd = movie.size() + whole;
        movie.insert(movie.end(), bytes.begin(), bytes.end());
        laid.chunks.push_back(
            {id, kAviIndexKeyFrame, at - kCardAviMovieTypeOffset, static_cast<uint32_t>(data.size())});
    };
    int n = 0;
    for (int second = 0; second < shape.seconds; ++second) {
        const int recorded = shape.recordedPerSecond ? shape.recordedPerSecond : shape.framesPerSecond;
        for (int i = 0; i < recorded; ++i, ++n) {
            chunk(kFcc00dc, FrameBytes(seed, n, shape.frameBytes, shape.width, shape.height));
        }
        laid.sound.push_back(SoundChunk(second, shape.audioBytes));
        laid.soundAt.push_back(laid.fileStart + 512 + movie.size() + 8);
        chunk(kFcc01wb, laid.sound.back(), UserDataBlock(second, shape.userDataBytes));
    }
    for (int i = 0; i < shape.trailingFrames; ++i, ++n)
        chunk(kFcc00dc, FrameBytes(seed, n, shape.frameBytes, shape.width, shape.height));
    movie.resize(RoundUp(static_cast<uint32_t>(movie.size())), 0);
    const uint32_t chunksEnd = 512 + static_cast<uint32_t>(movie.size());
    // The movie list ends 8 bytes into the sector after the chunks, where "idx1" begins.
    laid.movieLength = shape.movieLength ? shape.movieLength : chunksEnd - kCardAviMovieListOffset;
    Put32(head, kCardAviMovieLengthOffset, laid.movieLength);
    m_image->Write(laid.fileStart, head);
    // The sector after the chunks: blank for a cut-off recording, else the end of the movie
    // list and the index.
    std::vector<uint8_t> tail(512, 0);
    if (shape.indexed) {
        // As the recorder closes its movie list: a "00dc" header of 16 that the list still counts.
        tail.resize(16);
        std::memcpy(tail.data(), "00dc", 4);
        Put32(tail, 4, 16);
        std::memcpy(tail.data() + 8, "idx1", 4);
        const size_t indexBytes = laid.chunks.size() * sizeof(AviIndexEntry);
        Put32(tail, 12, static_cast<uint32_t>(indexBytes));
        tail.resize(tail.size() + indexBytes);
        std::memcpy(tail.data() + 16, laid.chunks.data(), indexBytes);
        tail.resize(RoundUp(static_cast<uint32_t>(tail.size())), 0);
    }
    const AviIndexEntry& last = laid.chunks.back();
    const size_t lastData = last.offset + kCardAviMovieTypeOffset + 8 - 512;
    const size_t written = shape.lastChunkBytes != 0 ? lastData + shape.lastChunkBytes : lastChunkEnd;
    if (shape.keepBehind) {
        movie.resize(written);
    } else {
        std::fill(movie.begin() + static_cast<ptrdiff_t>(written), movie.end(), 0);
        movie.insert(movie.end(), tail.begin(), tail.end());
    }
    m_image->Write(laid.fileStart + 512, movie);

    std::vector<uint16_t> gpsFrames;
    for (int i = 0; i < kGpsRecordsPerRecording; ++i)
        gpsFrames.push_back(static_cast<uint16_t>(i * shape.framesPerSecond / 2));
    m_image->Write(laid.fileStart + kCardGpsBlockDefault, Block("WZGI", gpsFrames, kGpsRecordSize));
    const uint32_t gsensorAt = shape.gsensorAddress ? shape.gsensorAddress : kCardGsensorBlockDefault;
    if (uint64_t{gsensorAt} + 512 <= kRecordingFileLength)
        m_image->Write(laid.fileStart + gsensorAt, Block("WZGS", {0, 1, 2}, kGsensorRecordSize));
    return laid;
}

}  // namespace jobtest
