#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "card/QDiskSystem.h"
#include "recording/AviFormat.h"
#include "support/card/FormattedCard.h"

namespace jobtest {

// One short recording as the recorder lays it on the card: a header whose movie list begins at
// byte 500, chunks at sector boundaries, an "idx1" index behind the movie list (left out for a
// recording that was cut off) and the GPS and G-sensor blocks at their addresses.
struct RecordingShape {
    int framesPerSecond = 5;
    int seconds = 1;
    int width = 64;
    int height = 48;
    // Video chunks written after the last sound chunk, as a recording cut off mid-second has.
    int trailingFrames = 0;
    // Video chunks in each second; 0: as many as the frame rate.
    int recordedPerSecond = 0;
    bool indexed = true;
    // The sound as the recorder records it: IMA ADPCM at 8,080 samples per second, one second
    // (16 blocks of 256 bytes) per chunk.
    uint32_t audioBytes = 4096;
    uint32_t soundRate = 8080;
    // Bytes of the first video frame; each frame after it is 7 bytes longer.
    size_t frameBytes = 200;
    uint32_t gsensorAddress = 0;  // 0: the default block address
    // Chunks one right after the other, as a plain AVI writer lays them, rather than each at a
    // sector boundary; the movie list still ends at one.
    bool packed = false;
    // Names its frames' bytes (see FrameBytes); 0: the recording's number k.
    int seed = 0;
    // A cut by a power loss (with `indexed` false): the last chunk's data are written only up to
    // this many bytes (0: whole), the rest blank; with `keepBehind` nothing is written behind what
    // was recorded, so that whatever an older recording left in the file stays there.
    size_t lastChunkBytes = 0;
    bool keepBehind = false;
    // The header's movie list length; 0: up to the sector behind the chunks.
    uint32_t movieLength = 0;
    // Bytes of the "USR1" user data block behind each sound chunk, as the recorder writes it
    // (at most kMaxUserDataLength); 0: none. A cut inside a sound chunk leaves its block out.
    uint16_t userDataBytes = 0;
};

// What the fixture laid down, for checking.
struct LaidRecording {
    uint64_t fileStart = 0;
    uint32_t movieLength = 0;
    // Each chunk as the recording's own index names it, in recording order.
    std::vector<AviIndexEntry> chunks;
    // Each second's sound chunk: where its data lies on the card and its bytes.
    std::vector<uint64_t> soundAt;
    std::vector<std::vector<uint8_t>> sound;
};

// Bytes of video frame n of a recording: its size and a pattern that names the frame, between a
// JPEG picture's start marker with a frame header of the picture's size and its end marker.
std::vector<uint8_t> FrameBytes(int seed, int n, size_t firstFrameBytes = 200, int width = 64, int height = 48);
constexpr int kGpsRecordsPerRecording = 2;

// A formatted card image with recordings laid on PICT0001 onward.
class JobCard {
public:
    explicit JobCard(uint64_t size = cardtest::kFourGiB);

    // Lays recording number k (PICT000k, k from 1).
    LaidRecording Lay(int k, const RecordingShape& shape = RecordingShape());
    uint64_t FileStart(int k) const;
    std::vector<uint8_t> Read(uint64_t offset, size_t size) const { return m_image->Read(offset, size); }
    void Write(uint64_t offset, const std::vector<uint8_t>& bytes) const { m_image->Write(offset, bytes); }
    uint64_t LockMapAddress() const { return m_dataArea + kCardLockMapOffset; }
    void SetLockByte(uint8_t index, uint8_t value) const;
    uint8_t LockByte(uint8_t index) const;

    // Opens the card in the reader and returns its recording list.
    const std::vector<DirFileEntry>& Open();
    QDiskSystem& Disk() { return m_disk; }
    const cardtest::SparseCardImage& Image() const { return *m_image; }
    char Letter() const { return m_image->Letter(); }

private:
    std::unique_ptr<cardtest::SparseCardImage> m_image;
    uint64_t m_dataArea = 0;
    QDiskSystem m_disk;
};

}  // namespace jobtest
