#pragma once

#include "gsensor/GSensorEvents.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace gsensortest {

// A user-data record with the given texts at their positions and '.' elsewhere, as long as the
// recorder's.
inline std::string Record(const std::vector<std::pair<size_t, std::string>>& texts)
{
    std::string record(68, '.');
    for (const auto& [position, text] : texts)
        record.replace(position, text.size(), text);
    return record;
}

// A recording's samples as graph rows and its user data by second, owning the bytes the
// classification reads.
struct Recording {
    std::vector<GSensorRow> rows;
    std::vector<std::string> records;  // one per second; "" stands for an entry that is missing
    int32_t frameRate = 10;
    std::vector<UserDataEntry> entries;

    // Rows of the given values, `step` frames apart from frame 0.
    void AddRows(const std::vector<GSensorRow>& values, uint32_t step)
    {
        for (GSensorRow row : values) {
            row.time = rows.empty() ? 0 : rows.back().time + step;
            rows.push_back(row);
        }
    }

    GEventSource Source()
    {
        entries.clear();
        for (const std::string& record : records)
            entries.push_back(record.empty() ? UserDataEntry()
                                             : UserDataEntry(reinterpret_cast<const uint8_t*>(record.data()),
                                                             static_cast<int32_t>(record.size())));
        return {rows.data(), rows.size(), &entries, frameRate};
    }
};

// Calm rows, `count` of them, each `step` frames after the one before.
inline std::vector<GSensorRow> Calm(size_t count)
{
    return std::vector<GSensorRow>(count, GSensorRow{0.05, -0.02, 0.1, 0});
}

}  // namespace gsensortest
