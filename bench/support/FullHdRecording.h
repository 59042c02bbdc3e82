#pragma once

#include <cstdint>
#include <string>

#include "support/TempDir.h"

// The benchmarks' 1920 x 1080 recording: four seconds of Motion-JPEG at 30 frames per second
// with 16-bit sound, written once per run by the library's own writer into a temp folder. Its
// pictures move (a drifting texture and a crossing box), so that no frame is trivially small.
class FullHdRecording {
public:
    static constexpr int kWidth = 1920;
    static constexpr int kHeight = 1080;
    static constexpr int kFps = 30;
    static constexpr int kSeconds = 4;
    static constexpr int kFrames = kFps * kSeconds;

    FullHdRecording();

    bool Ready() const { return m_ready; }
    const std::string& Path() const { return m_path; }
    std::u16string Path16() const;
    int64_t VideoBytes() const { return m_videoBytes; }

private:
    bool Write();

    testsupport::TempDir m_dir;
    std::string m_path;
    int64_t m_videoBytes = 0;
    bool m_ready = false;
};
