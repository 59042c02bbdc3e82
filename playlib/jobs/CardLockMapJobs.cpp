#include <cstring>
#include <string>

#include "card/QDiskFileIO.h"
#include "card/QDiskSystem.h"
#include "base/LibTrace.h"
#include "jobs/CardJobDrive.h"
#include "jobs/CardRecordingJobs.h"
#include "jobs/CardRecordingName.h"
#include "platform/core/Text.h"

namespace {

bool InList(const std::vector<DirFileEntry>& list, int i)
{
    return i >= 0 && static_cast<size_t>(i) < list.size();
}

// Clears the entry's lock byte when it carries a lock bit; other values stay.
void Unlock(CardLockMap& map, const DirFileEntry& entry)
{
    uint8_t& state = map.entries[entry.index].state;
    if (state & kLockBits)
        state = 0;
}

bool BlankFirstSector(QDiskSystem& card, const std::u16string& name, bool* opened)
{
    QDiskFileIO file(&card);
    *opened = file.Open(name.c_str(), u"w") != nullptr;
    if (!*opened)
        return false;
    static const uint8_t zeros[kCardSectorSize] = {};
    const bool ok = file.SeekAligned(0, kSeekFromBegin) &&
                    file.Write(zeros, kCardSectorSize) == static_cast<int32_t>(kCardSectorSize);
    const bool flushed = file.Close() == 0;
    return ok && flushed;
}

}  // namespace

GroupJobResult DeleteCardRecordings(QDiskSystem& card, const std::vector<DirFileEntry>& list, GroupJobRange range,
                                    const GroupJobCallbacks& callbacks)
{
    CardJobDrive drive;
    CardLockMap map{};
    const uint64_t mapAddress = card.GetLockMapAddr();
    if (!OpenDrive(drive, card, callbacks) || !drive.ReadSector(mapAddress, reinterpret_cast<uint8_t*>(&map)))
        return GroupJobResult::Failed;
    bool ok = true;
    for (int i = range.first; i < range.first + range.count && ok; ++i) {
        if (!callbacks.Running())
            break;
        if (!InList(list, i)) {
            callbacks.Step();
            continue;
        }
        const DirFileEntry& entry = list[static_cast<size_t>(i)];
        const std::u16string name = CardRecordingName(entry);
        bool opened = false;
        if (BlankFirstSector(card, name, &opened)) {
            Unlock(map, entry);
            callbacks.Step();
        } else if (!opened) {
            LibTrace("CSourceBoxCtx::FATDelByGroup Open File %s Failed...\n", platform::ToUtf8(name).c_str());
        } else {
            ok = false;
        }
    }
    if (!drive.WriteSector(mapAddress, reinterpret_cast<const uint8_t*>(&map), CardWritePurpose::LockMap))
        ok = false;
    // The lock map counts as written only once the drive's flush went through.
    if (!drive.Close())
        ok = false;
    return ok ? GroupJobResult::Done : GroupJobResult::Failed;
}

GroupJobResult UnlockCardRecordings(QDiskSystem& card, const std::vector<DirFileEntry>& list, GroupJobRange range,
                                    const GroupJobCallbacks& callbacks)
{
    CardJobDrive drive;
    CardLockMap map{};
    const uint64_t mapAddress = card.GetLockMapAddr();
    if (!OpenDrive(drive, card, callbacks) || !drive.ReadSector(mapAddress, reinterpret_cast<uint8_t*>(&map)))
        return GroupJobResult::Failed;
    for (int i = range.first; i < range.first + range.count; ++i) {
        if (!callbacks.Running())
            break;
        if (InList(list, i))
            Unlock(map, list[static_cast<size_t>(i)]);
    }
    const bool written =
        drive.WriteSector(mapAddress, reinterpret_cast<const uint8_t*>(&map), CardWritePurpose::LockMap);
    const bool flushed = drive.Close();
    return written && flushed ? GroupJobResult::Done : GroupJobResult::Failed;
}
