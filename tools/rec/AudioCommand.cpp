// ondra-rec audio FILE OUT.wav [--password P]: the recording's sound as 16-bit PCM WAV.

#include <cerrno>
#include <cstdio>
#include <string>

#include "Commands.h"
#include "RecArguments.h"
#include "RecordingOpener.h"
#include "RecordingSound.h"
#include "WavFile.h"
#include "platform/core/OutputFolder.h"
#include "platform/core/RegularFile.h"

// Runs the steps in order, and the first failure prints its reason and returns 1. The first two
// arguments are read without a check, so the caller must pass at least the recording and the
// output path.
int RunAudio(const std::vector<std::string>& arguments)
{
    // Asked before the recording is opened, so an unusable output folder is told without decoding
    // the sound first.
    const std::string folderRefusal = platform::OutputFileFolderRefusal(arguments[1]);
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
    std::vector<int16_t> samples;
    int channels = 0;
    int rate = 0;
    if (!DecodeRecordingSound(codec, &samples, &channels, &rate, &error)) {
        std::fprintf(stderr, "ondra-rec: %s\n", error.c_str());
        return 1;
    }
    // The whole sound is already in memory here, so a recording that fails to decode never reaches
    // the output file.
    if (!WriteWavFile(arguments[1], samples, channels, rate)) {
        std::fprintf(stderr, "ondra-rec: cannot write %s\n", platform::FileFailureText(arguments[1], errno).c_str());
        return 1;
    }
    std::printf("%s: %zu samples, %d Hz, %d channel%s, 16-bit PCM\n", arguments[1].c_str(), samples.size(), rate,
                channels, channels == 1 ? "" : "s");
    return 0;
}
