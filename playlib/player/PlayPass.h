#pragma once

#include <cstdint>

#include "player/PlayCtrl.h"

// The play-mode thread's state through one run: the frame and the chunk it holds out of the
// rings, the last frame it took, and the recording it plays with its timing.
struct PlayCtrl::PlayPass {
    // The record most recently taken from the video ring.
    int32_t lastNumber = 0;
    MediaDecoderInstance* lastSource = nullptr;
    video_buf_t frame{};
    audio_buf_t chunk{};
    bool haveFrame = false, haveAudio = false;
    // The next recording's first sound was offered; the sound output refused the chunk at hand.
    bool firstAudio = false, audioWait = false;
    // When the frame on screen went to the output (ns of the tick clock); 0 before the first.
    int64_t shownAt = 0;

    // The recording that plays, from its start or from a restart of the reader.
    MediaDecoderInstance* current = nullptr;
    int64_t frameMs = 0;
    int32_t total = 0;
    int32_t fps = 0;
    bool noVideo = false;
    int32_t drop = 0;  // frames to drop on the next take, the picture being late
    int32_t speed = 0;
    double factor = 1.0;
};
