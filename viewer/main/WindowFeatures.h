#pragma once

#include "WZPlayLib.h"

// The sample the read-out shows while there is no position: no index, no fix, no values.
inline constexpr _GpsValEntry kNoGpsFix{-1, 0, -1.0, -1.0, -1.0, -1.0};

// The parts of the main window that stand beside its main road and that the main road keeps
// informed: the GPS read-out with its direction picture, and the refresh of the event points
// shown on the map and the graph.
class WindowFeatures {
public:
    virtual ~WindowFeatures() = default;

    // The GPS read-out: a whole sample, its texts and heading picture, the highlight, the
    // heading shown as unknown, and the texts and caption emptied when a source closes.
    virtual void UpdateGpsDisplay(const _GpsValEntry& sample) = 0;
    virtual void SetGpsText(const _GpsValEntry& sample) = 0;
    virtual void ShowDirectionPicture(const _GpsValEntry& sample) = 0;
    virtual void SetGpsTextHighlight(bool on) = 0;
    virtual void ShowNoHeading() = 0;
    virtual void ClearGpsCaption() = 0;
    virtual void BlankGpsTexts() = 0;

    // Refreshes the event points and the grid line of the current recording on the map and in
    // the graph.
    virtual void ClearCrashPos(bool bResetLine, bool bFreePos, bool bCreateLine, bool bReloadGps) = 0;
};
