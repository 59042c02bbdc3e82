/*
 * Builds the sound that the audio tests feed in and reads back what reached the ring. Chunks are
 * repeatable for a given seed, and decoding one separately gives the bytes to expect in the ring.
 */
#include "AudioFixtures.h"

#include <cstdlib>
#include <random>

#include "recording/ImaAdpcm.h"

namespace audiotest {

void UseNullSoundDevice()
{
    setenv("ONDRA_AUDIO", "null", 1);
}

std::vector<uint8_t> AdpcmChunk(int32_t bytes, uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> chunk(static_cast<size_t>(bytes));
    for (auto& byte : chunk)
        byte = static_cast<uint8_t>(random());
    for (size_t block = 0; block + kAdpcmBlockAlign <= chunk.size(); block += kAdpcmBlockAlign) {
        // Byte 2 of a block header is the IMA step index, valid only from 0 to 88, hence the
        // remainder by 89.
        chunk[block + 2] = static_cast<uint8_t>(random() % 89);
        chunk[block + 3] = 0;
    }
    return chunk;
}

std::vector<uint8_t> Decoded(const std::vector<uint8_t>& chunk)
{
    // A 256-byte block gives 2 * 256 - 7 = 505 samples, so 4,096 bytes become 16 * 505 * 2 =
    // 16,160 bytes.
    std::vector<uint8_t> pcm(chunk.size() / kAdpcmBlockAlign * (2 * kAdpcmBlockAlign - 7) * 2);
    const int written = DecodeAdpcmAudio(chunk.data(), pcm.data(), static_cast<int>(chunk.size()), kAdpcmBlockAlign);
    pcm.resize(static_cast<size_t>(written));
    return pcm;
}

_frame_t AudioRecord(std::vector<uint8_t>& bytes, int32_t type)
{
    _frame_t record{};
    // Borrowed, not copied: the vector must outlive the record.
    record.fdata = bytes.data();
    record.fsize = static_cast<int32_t>(bytes.size());
    record.ftype = type;
    record.fplayspeed = 4;
    return record;
}

std::vector<uint8_t> RingBytes(platform::SoundBuffer& buffer, uint32_t offset, uint32_t bytes)
{
    platform::SoundLock lock;
    std::vector<uint8_t> copy;
    if (buffer.Lock(offset, bytes, &lock) != platform::SoundResult::Ok)
        return copy;
    copy.assign(lock.first, lock.first + lock.firstBytes);
    if (lock.second)
        copy.insert(copy.end(), lock.second, lock.second + lock.secondBytes);
    buffer.Unlock(lock);
    return copy;
}

}  // namespace audiotest
