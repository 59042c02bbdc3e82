#include "WavFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "recording/AviFormat.h"
#include "platform/core/MadeFile.h"

namespace {

constexpr uint32_t kFccWAVE = MakeFourCC('W', 'A', 'V', 'E');
constexpr uint32_t kFccFmt = MakeFourCC('f', 'm', 't', ' ');
constexpr uint32_t kFccData = MakeFourCC('d', 'a', 't', 'a');

#pragma pack(push, 1)
struct WavHeader {
    AviListHeader riff;       // "RIFF", length, "WAVE"
    AviChunkHeader fmtChunk;  // "fmt ", 16
    AviWaveFormat format;
    AviChunkHeader dataChunk;  // "data", bytes
};
#pragma pack(pop)
static_assert(sizeof(WavHeader) == 44, "WAV header");

}  // namespace

bool WriteWavFile(const std::string& path, const std::vector<int16_t>& samples, int channels, int sampleRate)
{
    const uint64_t bytes = samples.size() * sizeof(int16_t);
    if (channels <= 0 || sampleRate <= 0 || bytes > UINT32_MAX - sizeof(WavHeader))
        return false;
    WavHeader header{};
    header.riff = {kFccRIFF, static_cast<uint32_t>(sizeof(WavHeader) - 8 + bytes), kFccWAVE};
    header.fmtChunk = {kFccFmt, sizeof(AviWaveFormat)};
    header.format.formatTag = kWaveFormatPcm;
    header.format.channels = static_cast<uint16_t>(channels);
    header.format.samplesPerSec = static_cast<uint32_t>(sampleRate);
    header.format.blockAlign = static_cast<uint16_t>(channels * 2);
    header.format.avgBytesPerSec = header.format.samplesPerSec * header.format.blockAlign;
    header.format.bitsPerSample = 16;
    header.dataChunk = {kFccData, static_cast<uint32_t>(bytes)};
    platform::MadeFile made;
    FILE* file = made.Make(path) ? made.Open("wb") : nullptr;
    if (!file)
        return false;
    bool ok = std::fwrite(&header, sizeof(header), 1, file) == 1;
    if (ok && bytes > 0)
        ok = std::fwrite(samples.data(), 1, bytes, file) == bytes;
    // The reason of the write that failed first is the one the caller reports.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!ok)
        errno = writeError;
    // A sound cut short is no WAV file: it never takes the name, and what was there stays.
    return closed && ok && made.Commit();
}
