#pragma once

#include <cstdint>

// One row of the G-sensor graph, made from one sample (or a repeat of it across a gap): the
// acceleration on each axis in g, limited to -16..16, and the frame the row stands at. The
// frame is kept in 32 bits: a long recording has more frames than 16 bits can count.
struct GSensorRow {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    uint32_t time = 0;
};
