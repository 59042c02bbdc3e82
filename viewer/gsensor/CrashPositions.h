#pragma once

#include "gsensor/GSensorEvents.h"

#include <cstdint>

class CrashPosMap;

// Where the recording the events belong to sits: the recording list's row of its group, its
// 1-based number, and whether the map's GPS track of it may give the events' positions.
struct CrashPosRecording {
    int32_t listRow = -1;
    int32_t recording = 0;
    bool gps = false;
};

// Sends the recording's events to the map page as crash points, from the last to the first,
// each with the GPS sample at its row's frame (one without a fix when the track gives none).
// Nothing is sent without a map, when the map does not answer its connection test, or without
// rows.
void CreateCrashPosList(CrashPosMap* map, const GEventSource& source, const GEventRules& rules,
                        const CrashPosRecording& recording);

// The mouse button clicked in the graph.
enum class CrashPosButton : int32_t {
    kRight = 0,
    kLeft = 1,
};
// Asks the map page for the crash point next to the slider's position, towards the button's
// side.
void RequestCrashPos(CrashPosMap* map, int32_t sliderPosition, CrashPosButton button);
