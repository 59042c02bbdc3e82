#pragma once

#include "gsensor/CrashPosMap.h"

#include <map>
#include <string>
#include <vector>

namespace gsensortest {

// A map whose page takes scripts: it writes them down, answers its connection test as the test
// says, and gives the GPS samples of its track by frame.
class PageMap final : public CrashPosMap {
public:
    std::vector<std::string> scripts;
    bool connected = true;
    std::map<int, _GpsValEntry> track;

    void ExecScript(const std::u16string& script) override { scripts.emplace_back(script.begin(), script.end()); }
    bool ConnectTest() override { return connected; }
    bool GetGpsAt(int frame, _GpsValEntry* sample) const override
    {
        const auto found = track.find(frame);
        if (found == track.end())
            return false;
        *sample = found->second;
        return true;
    }
};

}  // namespace gsensortest
