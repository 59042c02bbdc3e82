#pragma once

#include <cstdint>

// Frame types carried in a frame record's ftype: a video record names the codec of its frame,
// an audio record the sound's coding.
constexpr int32_t ft_mjpeg = 8;
constexpr int32_t ft_h264 = 28;
constexpr int32_t ft_imaadpcm = 48;

// GPS states of a video record.
constexpr int32_t kFrameGpsNone = 0;
constexpr int32_t kFrameGpsFix = 1;
constexpr int32_t kFrameGpsNoFix = 2;

// One video frame or audio chunk on its way from the media player to a channel's video or
// audio output. Audio records fill only fdata, fsize, ftype, fplayspeed and ftime.
// The record never leaves the library, so it keeps natural alignment: packing it would leave
// its 64-bit fields misaligned.
struct _frame_t {
    uint8_t* fdata;      // the frame's or chunk's bytes
    int32_t fsize;       // number of bytes; 0 = no data
    int32_t ftype;       // ft_mjpeg or ft_h264 for video, ft_imaadpcm for audio
    int32_t fplayspeed;  // the controller's play-speed value when the record was made
    int64_t ftime;       // video: wall-clock seconds; audio: the chunk's time stamp in ns
    int32_t fgpsstate;   // video: 0 no GPS sample, 1 fix (the four values below hold), 2 no fix
    int32_t fnumber;     // video: the frame's number in its recording
    double flatitude;    // degrees, south negative
    double flongitude;   // degrees, west negative
    double fspeed;       // km/h
    double fdirection;   // degrees
    int32_t freopen;     // video: above 0 reopens the decoder at frame number 0
    int32_t freopenarg;  // video: handed to that reopen
};
