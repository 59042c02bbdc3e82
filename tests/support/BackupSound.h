#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/ToolRun.h"

namespace testsupport {

// A sound as 16-bit mono samples and the rate it plays at; rate 0 when it could not be read.
struct Sound {
    int rate = 0;
    std::vector<int16_t> samples;
    std::string output;  // what the decoding tool printed, for a failure's message
};

inline std::vector<int16_t> Samples(const std::string& bytes, size_t from = 0)
{
    std::vector<int16_t> samples(bytes.size() > from ? (bytes.size() - from) / 2 : 0);
    if (!samples.empty())
        std::memcpy(samples.data(), bytes.data() + from, samples.size() * 2);
    return samples;
}

inline bool HaveFfmpeg()
{
    return RunCommandLine("command -v ffmpeg >/dev/null && command -v ffprobe >/dev/null").status == 0;
}

// The sound of an AVI file as FFmpeg decodes it, at the rate its stream gives.
inline Sound SoundByFfmpeg(const std::string& avi)
{
    Sound sound;
    const ToolRun rate = RunCommandLine("ffprobe -v error -select_streams a:0 -show_entries stream=sample_rate -of "
                                        "csv=p=0 '" +
                                        avi + "' 2>&1");
    const ToolRun pcm = RunCommandLine("ffmpeg -v error -i '" + avi + "' -map 0:a -f s16le - 2>/dev/null");
    sound.output = rate.output;
    if (rate.status != 0 || pcm.status != 0)
        return sound;
    sound.rate = std::atoi(rate.output.c_str());
    sound.samples = Samples(pcm.output);
    return sound;
}

// A recording's own sound as `ondra-rec audio` gives it (a WAV file of 16-bit PCM).
inline Sound SoundByRecTool(const std::string& recording, const std::string& wav, const std::string& password = "")
{
    Sound sound;
    const ToolRun run = RunTool("ondra-rec", "audio '" + recording + "' '" + wav + "'" +
                                                 (password.empty() ? "" : " --password " + password));
    sound.output = run.output;
    if (run.status != 0)
        return sound;
    std::ifstream in(wav, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    constexpr size_t kWavHeader = 44;
    constexpr size_t kWavRate = 24;
    if (bytes.size() < kWavHeader)
        return sound;
    uint32_t rate = 0;
    std::memcpy(&rate, bytes.data() + kWavRate, 4);
    sound.rate = static_cast<int>(rate);
    sound.samples = Samples(bytes, kWavHeader);
    return sound;
}

// The sound of the recording `ondra-rec make` writes for that many seconds at that sound rate:
// the sound every test recording of that length and rate carries, in every file it is copied
// into, as the recording tool itself reads it back.
inline Sound RecordedSound(const std::string& folder, int seconds, int soundRate)
{
    const std::string name = folder + "/tone-" + std::to_string(seconds) + "s-" + std::to_string(soundRate);
    const ToolRun made = RunTool("ondra-rec", "make '" + name + ".avi' --seconds " + std::to_string(seconds) +
                                                  " --fps 2 --size 64x48 --sound-rate " + std::to_string(soundRate));
    if (made.status != 0) {
        Sound failed;
        failed.output = made.output;
        return failed;
    }
    return SoundByRecTool(name + ".avi", name + ".wav");
}

// The frequency of a steady tone, from the sign changes of its samples.
inline double ToneFrequency(const std::vector<int16_t>& samples, int rate)
{
    if (samples.size() < 2 || rate <= 0)
        return 0;
    size_t crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0) ? 1 : 0;
    return static_cast<double>(crossings) / 2.0 / (static_cast<double>(samples.size()) / rate);
}

// The root mean square of the samples: 0 for silence.
inline double Loudness(const std::vector<int16_t>& samples)
{
    double sum = 0;
    for (const int16_t sample : samples)
        sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

}  // namespace testsupport
