#pragma once

#include "base/WZPlayLib.h"

#include <string>

// The map beside the video as the graph's crash points use it: whether its page answers, the GPS
// sample of the current recording's track at a frame, and a script run on its page. The main
// window hands the graph its map through this.
class CrashPosMap {
public:
    virtual ~CrashPosMap() = default;

    virtual bool ConnectTest() = 0;
    virtual bool GetGpsAt(int frame, _GpsValEntry* sample) const = 0;
    virtual void ExecScript(const std::u16string& script) = 0;
};
