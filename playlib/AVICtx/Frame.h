#pragma once

#include <cstdint>

// Frame types of a frame record: the decoder codec id in a video record, the sound format in
// an audio record.
constexpr int32_t kFrameTypeMjpeg = 8;
constexpr int32_t kFrameTypeH264 = 28;
constexpr int32_t ft_imaadpcm = 48;

// GPS states of a video record.
constexpr int32_t kFrameGpsNone = 0;
constexpr int32_t kFrameGpsFix = 1;
constexpr int32_t kFrameGpsNoFix = 2;

// One video frame or audio chunk on its way from the media player to a channel's video or
// audio output. Audio records carry only the data, size, type, speed value and time.
#pragma pack(push, 1)
struct _frame_t {
    uint8_t* fdata;        // the bytes, inside a frame buffer's block
    int32_t fsize;         // 0: no data
    int32_t ftype;
    int32_t speed;         // the controller's play-speed value when the record was made
    int64_t time;          // video: wall-clock seconds; audio: time stamp in nanoseconds
    int32_t gpsState;
    int32_t frameNumber;
    double latitude;
    double longitude;
    double gpsSpeed;       // km/h
    double direction;
    int32_t reopenCount;   // above 0: the video output reopens its decoder at frame 0
    int32_t reopenArgument;
};
#pragma pack(pop)
static_assert(sizeof(_frame_t) == 76, "frame record layout");
