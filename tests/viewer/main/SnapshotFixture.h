#pragma once

#include "main/RecordTable.h"

#include "platform/gfx/ExifBlock.h"
#include "support/SmallJpeg.h"

#include <string>
#include <vector>

namespace viewermain {

// Recordings of 5 seconds at 30 frames a second on 17 May 2024: three joined ones from 8:00:00
// (group row 0) and two from 9:00:00 (group row 1).
inline std::vector<WZFileInfo> SnapshotRecordings()
{
    const int starts[][2] = {{8, 0}, {8, 5}, {8, 10}, {9, 0}, {9, 5}};
    std::vector<WZFileInfo> infos;
    for (const auto& start : starts) {
        WZFileInfo info{};
        info.framesPerSecond = 30;
        info.totalFrames = 150;
        info.resolutionClass = 1;
        const uint8_t date[6] = {24, 5, 17, static_cast<uint8_t>(start[0]), 0, static_cast<uint8_t>(start[1])};
        std::copy(date, date + 6, info.startTime);
        infos.push_back(info);
    }
    return infos;
}

inline RecordTable::LoadResult LoadSnapshotRecordings(RecordTable& table, const std::vector<WZFileInfo>& infos)
{
    const WZFileInfo* end = infos.data() + infos.size();
    return table.Load(infos.data(), [end](const WZFileInfo* info) { return info + 1 == end ? nullptr : info + 1; });
}

// A snapshot file as the player writes it: JFIF, then an EXIF block with the frame's GPS
// position, then the picture.
inline std::vector<uint8_t> PlayerSnapshotFile()
{
    using Dir = platform::ExifBlock::Directory;
    platform::ExifBlock player;
    player.SetBytes(Dir::Gps, 0x0000, {2, 2, 0, 0});
    player.SetAscii(Dir::Gps, 0x0001, "S");
    player.SetRationals(Dir::Gps, 0x0002, {{35, 1}, {15, 1}, {0, 1}});
    player.SetAscii(Dir::Image, 0x0132, "2024:05:17 08:00:10");
    player.SetAscii(Dir::Photo, 0x9004, "2024:05:17 08:00:10");
    const std::vector<uint8_t> tiff = player.Tiff();
    return testsupport::SmallJpeg({{JPEG_APP0 + 1, std::string("Exif\0\0", 6) + std::string(tiff.begin(), tiff.end())}},
                                  64, 32);
}

}  // namespace viewermain
