/*
 * Passes writes through unchanged, except for a buffer that has the size and the identifying codes
 * of an audio stream list, whose format fields it replaces first.
 */
#include "RecorderSoundFile.h"

#include <cstring>

#include "recording/AviFormat.h"
#include "AdpcmEncoder.h"
#include "recording/ImaAdpcm.h"

int32_t RecorderSoundFile::Write(const void* buffer, int32_t count)
{
    AviAudioStreamList list;
    if (!buffer || count != static_cast<int32_t>(sizeof(list)))
        return m_file.Write(buffer, count);
    // Works on a copy, so the caller's buffer is never altered.
    std::memcpy(&list, buffer, sizeof(list));
    if (list.strl.id != kFccLIST || list.strl.type != kFccStrl || list.strh.type != kFccAuds)
        return m_file.Write(buffer, count);
    // Must be taken before scale is overwritten: 2560 units of 2 bytes are 5120 bytes, which
    // become 20 blocks of 256. A partial block is dropped.
    const uint64_t audioBytes = static_cast<uint64_t>(list.strh.length) * list.strh.scale;
    list.strh.scale = kAdpcmBlockAlign;
    list.strh.rate = static_cast<uint32_t>(AdpcmBytesPerSecond(m_sampleRate));
    list.strh.sampleSize = kAdpcmBlockAlign;
    list.strh.length = static_cast<uint32_t>(audioBytes / kAdpcmBlockAlign);
    list.strf.formatTag = kWaveFormatImaAdpcm;
    list.strf.channels = 1;
    list.strf.samplesPerSec = static_cast<uint32_t>(m_sampleRate);
    list.strf.avgBytesPerSec = list.strh.rate;
    list.strf.blockAlign = kAdpcmBlockAlign;
    list.strf.bitsPerSample = 4;
    return m_file.Write(&list, count);
}
