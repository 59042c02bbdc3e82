#pragma once

#include "platform/gfx/Geometry.h"

#include <cstdint>
#include <vector>

namespace platform {

// How a trackbar is laid out: along which axis it runs and on which sides its tics stand.
struct TrackbarShape {
    bool vertical = false;
    bool ticsBefore = false;  // above a horizontal bar, left of a vertical one
    bool ticsAfter = true;
    bool thumb = true;
};

// The trackbar's sizes in pixels.
struct TrackbarMetrics {
    static constexpr int kEdge = 2;             // room for the focus rectangle
    static constexpr int kEndMargin = 8;        // channel ends to the client's ends
    static constexpr int kThumbLength = 11;     // the thumb along the channel
    static constexpr int kThumbThickness = 20;  // the thumb across it
    static constexpr int kChannelThickness = 4;
    static constexpr int kTicLength = 4;
    static constexpr int kTicGap = 2;
};

// The shape that a trackbar's TBS_ styles give.
TrackbarShape TrackbarShapeOf(uint32_t style);

// The channel in client coordinates.
Rect TrackbarChannelRect(const Rect& client, const TrackbarShape& shape);
// The thumb for a position (minimum at the left or top); it stays inside the channel's length.
Rect TrackbarThumbRect(const Rect& channel, const TrackbarShape& shape, int low, int high, int pos);
// Where along the channel a value sits: the thumb's centre for that value.
int TrackbarValueCoordinate(const Rect& channel, const TrackbarShape& shape, int low, int high, int value);
// The value whose thumb centre lies nearest the coordinate along the channel, inside the range.
int TrackbarValueAt(const Rect& channel, const TrackbarShape& shape, int low, int high, int coordinate);
// The band across the channel where the tics of one side stand: [first, second).
struct TicBand {
    int from = 0;
    int to = 0;
};
TicBand TrackbarTicBand(const Rect& channel, const TrackbarShape& shape, bool before);

// The values that get a tic: the ends always, every `frequency` from the minimum when it is
// above 0, and the ones set one by one; sorted, inside the range, each once.
std::vector<int> TrackbarTicValues(int low, int high, int frequency, const std::vector<int>& manual);

}  // namespace platform
