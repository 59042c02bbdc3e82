/*
 * Works out a snapshot's place in its group, its proposed name, its target path and the moment it
 * shows. These are plain calculations on their arguments and touch no files.
 */
#include "main/SnapshotName.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr char16_t kSeparator = u'/';
constexpr char16_t kDriveMark = u':';
constexpr std::u16string_view kJpegExtension = u".jpg";

}  // namespace

MapGroupPosition SnapshotGroupPosition(const RecordTable& records, int lastRecord, int groupRow, int currentFile)
{
    MapGroupPosition position;
    // Clamped to the table, so a last index beyond its end cannot read past the records.
    const int last = std::min(lastRecord, records.Count() - 1);
    for (int i = 0; i <= last; ++i) {
        if (records[i].group != groupRow)
            continue;
        if (position.m_nFirstGroupFile == -1)
            position.m_nFirstGroupFile = i;
        ++position.m_nGroupFiles;
    }
    // A number from 1 less an index from 0 gives a place from 1: recording 5 in a group starting
    // at index 3 is place 2.
    position.m_nPosInGroup = currentFile - position.m_nFirstGroupFile;
    return position;
}

std::u16string ProposedSnapshotName(int groupRow, int positionInGroup, int frame)
{
    char name[64];
    std::snprintf(name, sizeof name, "%03d-%03d-%06d.jpg", groupRow + 1, positionInGroup, std::max(frame, 0));
    return platform::ToUtf16(name);
}

std::u16string SnapshotTargetPath(std::u16string_view chosenPath, std::u16string_view typedName)
{
    const size_t cut = chosenPath.rfind(kSeparator);
    std::u16string_view dir = cut == std::u16string_view::npos ? std::u16string_view() : chosenPath.substr(0, cut);
    while (!dir.empty() && dir.back() == kSeparator)
        dir.remove_suffix(1);
    // Without a separator rfind gives npos, and npos + 1 wraps to 0, so the whole of dir is the
    // folder name.
    std::u16string_view folder = dir.substr(dir.rfind(kSeparator) + 1);
    // A drive root such as "C:" loses its colon here, so "C:/a.jpg" typed as "a.jpg" becomes
    // "C:/C-a.jpg".
    if (!folder.empty() && folder.back() == kDriveMark)
        folder.remove_suffix(1);
    std::u16string path(dir);
    path += kSeparator;
    if (!folder.empty())
        path.append(folder).append(u"-");
    path += typedName;
    if (path.find(kJpegExtension, 1) == std::u16string::npos)
        path += kJpegExtension;
    return path;
}

int64_t SnapshotTime(const RecordEntry& record, int frame)
{
    // Integer division drops the part second: frame 170 at 30 frames a second adds 5. The zero
    // test keeps the division defined.
    return record.frameRate == 0 ? record.start : record.start + frame / record.frameRate;
}
