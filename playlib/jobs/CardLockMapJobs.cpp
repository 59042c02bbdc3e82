#include <cstring>
#include <functional>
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

// The walk the delete and unlock jobs share: the card's lock map is read, each index of the
// range is handed to visit while the job runs and visit answers true, and the map is written
// back. The map counts as written only once the drive's flush went through.
GroupJobResult WalkWithLockMap(QDiskSystem& card, GroupJobRange range, const GroupJobCallbacks& callbacks,
                               const std::function<bool(CardLockMap&, int)>& visit)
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
        ok = visit(map, i);
    }
    const bool written =
        drive.WriteSector(mapAddress, reinterpret_cast<const uint8_t*>(&map), CardWritePurpose::LockMap);
    const bool flushed = drive.Close();
    return ok && written && flushed ? GroupJobResult::Done : GroupJobResult::Failed;
}

}  // namespace

GroupJobResult DeleteCardRecordings(QDiskSystem& card, const std::vector<DirFileEntry>& list, GroupJobRange range,
                                    const GroupJobCallbacks& callbacks)
{
    return WalkWithLockMap(card, range, callbacks, [&](CardLockMap& map, int i) {
        if (!InList(list, i)) {
            callbacks.Step();
            return true;
        }
        const DirFileEntry& entry = list[static_cast<size_t>(i)];
        const std::u16string name = CardRecordingName(entry);
        bool opened = false;
        if (BlankFirstSector(card, name, &opened)) {
            Unlock(map, entry);
            callbacks.Step();
            return true;
        }
        if (!opened)
            LibTrace("CSourceBoxCtx::FATDelByGroup Open File %s Failed...\n", platform::ToUtf8(name).c_str());
        // A recording that opened but could not be blanked ends the job.
        return !opened;
    });
}

GroupJobResult UnlockCardRecordings(QDiskSystem& card, const std::vector<DirFileEntry>& list, GroupJobRange range,
                                    const GroupJobCallbacks& callbacks)
{
    return WalkWithLockMap(card, range, callbacks, [&](CardLockMap& map, int i) {
        if (InList(list, i))
            Unlock(map, list[static_cast<size_t>(i)]);
        return true;
    });
}
