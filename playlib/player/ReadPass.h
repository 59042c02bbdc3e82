#pragma once

#include <cstdint>

#include "player/PlayCtrl.h"

// The reader thread's state through one run: the recording it reads, the chunk and the frame it
// holds for the rings, and the pacing that decides how many frames it passes over so that the
// rings keep about a second of play ahead at any speed.
struct PlayCtrl::ReadPass {
    static constexpr int kRateHistory = 20;

    MediaDecoderInstance* decoder = nullptr;
    bool list = false;
    // The reader went on into the next recording; the play-mode thread has not changed to it yet.
    bool switchPending = false;

    // The recording's frame rate and picture size the pacing was set up for.
    int32_t lastRate = -1, lastWidth = -1, lastHeight = -1;
    int32_t rate = 0;             // frames per second of the recording
    int32_t framesPerSecond = 1;  // frames in the rings for a second of play at this speed
    int32_t fastPassOver = 0;     // frames passed over on each read at a fast speed
    int32_t history[kRateHistory] = {};
    int32_t historyPos = 0;

    // One recording.
    bool videoEnded = false, audioEnded = false;
    bool audioPending = false, videoPending = false;
    audio_buf_t chunk{};
    video_buf_t frame{};
    int32_t speed = 0;
    int32_t skip = 0;     // frames to pass over on the next read
    int32_t dropped = 0;  // frames the ring dropped
    // The consumer's measured rate against the recording's: below half, each read passes over
    // slowRead frames; below the rate, every fastEvery-th read at a fast speed passes over one.
    int32_t slowRead = 0, fastEvery = 0, countdown = 0;
    uint64_t measureStart = 0;
    int32_t lastRead = 0, measuredFrom = 0;  // frame numbers read last and at the measure's start
    bool unmeasured = true;
};
