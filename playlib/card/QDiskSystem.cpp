/*
 * Finds the drive behind a letter, checks that it holds a recorder card, lists its recordings and
 * opens them as windows for QDiskFileIO objects. Init runs the steps in order, each using sectors
 * the one before has loaded: boot record, boot sectors, label, layout, directory. OpenEntry then
 * turns a listed name into an address range and records the open file, so that Release can close
 * the handles of files still in use. WatchCard probes the drive through a handle of its own and
 * reports once when the card stops answering. m_physicalDrive is -1 while no card is set up, and
 * both OpenEntry and WatchCard test it.
 */
#include "card/QDiskSystem.h"

#include <algorithm>
#include <cstring>

#include "base/LibTrace.h"
#include "card/StoReader.h"
#include "platform/core/CardBootSectors.h"
#include "platform/core/CardFirstVolume.h"
#include "platform/core/DriveTable.h"
#include "platform/core/PageBuffer.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"
#include "platform/core/Tick.h"

namespace {

// The monitor probes the card every 16 sleeps of 100 ms; it sleeps in short steps so that a
// release does not wait out a whole sleep.
constexpr uint32_t kMonitorSleepMs = 100;
constexpr uint32_t kMonitorStepMs = 10;
// Sixteen sleeps of 100 ms put about 1.6 seconds between two probes, and as long before the first.
constexpr uint32_t kMonitorProbeEvery = 16;

bool IsFat12(const uint8_t* sector)
{
    // Five bytes are compared because the field is padded with spaces and has no terminator.
    return std::memcmp(reinterpret_cast<const Fat16BootSector*>(sector)->fsType, "FAT12", 5) == 0;
}

// The signature traces name the boot sector (1: first volume, 2: data partition) and its kind
// (1: FAT12, 2: FAT16, 3: FAT32).
constexpr const char* kSignatureTraces[2][3] = {
    {"QDiskSystem::LoadVBR() - bs_fat_1.bs_fat1.Signature !=0xAA55 1-1\n",
     "QDiskSystem::LoadVBR() - bs_fat_1.bs_fat1.Signature !=0xAA55 1-2\n",
     "QDiskSystem::LoadVBR() - bs_fat_1.bs_fat1.Signature !=0xAA55 1-3\n"},
    {"QDiskSystem::LoadVBR() - bs_fat_1.bs_fat1.Signature !=0xAA55 2-1\n",
     "QDiskSystem::LoadVBR() - bs_fat_1.bs_fat1.Signature !=0xAA55 2-2\n",
     "QDiskSystem::LoadVBR() - bs_fat_1.bs_fat1.Signature !=0xAA55 2-3\n"},
};

const char* SignatureTrace(size_t bootSector, FatKind kind, const uint8_t* sector)
{
    // FAT32 is decided by kind first, since the field IsFat12 reads belongs to the FAT12 and FAT16
    // layout. A sector that is neither FAT32 nor marked FAT12 is reported as FAT16.
    const size_t kindIndex = kind == FatKind::Fat32 ? 2 : IsFat12(sector) ? 0 : 1;
    return kSignatureTraces[bootSector][kindIndex];
}

const char* BootFaultTrace(platform::CardBootFault fault, const platform::CardBootSectors& sectors)
{
    using platform::CardBootFault;
    switch (fault) {
    case CardBootFault::Sector0Unreadable: return "QDiskSystem::LoadVBR() - Read first partition failed 1\n";
    case CardBootFault::Sector0Signature: return "QDiskSystem::LoadVBR() - Signature != 0xAA55 \n";
    case CardBootFault::FirstVolumeUnreadable: return "QDiskSystem::LoadVBR() - Read First Partition Failed 2\n";
    case CardBootFault::FirstVolumeKind: return "QDiskSystem::LoadVBR() - Unknown File System Type 1\n";
    case CardBootFault::FirstVolumeSignature: return SignatureTrace(0, sectors.firstVolumeKind, sectors.firstVolume);
    case CardBootFault::DataPartitionUnreadable: return "QDiskSystem::LoadVBR() - Read Second Partition Failed \n";
    case CardBootFault::DataPartitionKind: return "QDiskSystem::LoadVBR() - Unknown File System Type 2\n";
    case CardBootFault::DataPartitionSignature:
        return SignatureTrace(1, sectors.dataPartitionKind, sectors.dataPartition);
    case CardBootFault::None: break;
    }
    return "";
}

// A sector the reader could not read closes the device, as every failed read does.
bool IsReadFailure(platform::CardBootFault fault)
{
    return fault == platform::CardBootFault::Sector0Unreadable ||
           fault == platform::CardBootFault::FirstVolumeUnreadable ||
           fault == platform::CardBootFault::DataPartitionUnreadable;
}

}  // namespace

QDiskSystem& LibDiskSystem()
{
    // Built on the first call, once even with several threads. Files made without a card reader of
    // their own use this one.
    static QDiskSystem disk;
    return disk;
}

QDiskSystem::QDiskSystem() : QDiskFileIO(this)
{
    // The monitor probes through the drive table, which must outlive the reader.
    platform::DriveTable::Instance();
}

QDiskSystem::~QDiskSystem()
{
    // Release returns at once when no card is set up, so the monitor is stopped here as well. The
    // device must be closed before the base destructor runs: finding it open, that would call
    // CloseEntry on this object after its list is gone.
    Release();
    m_monitor.Stop();
    CloseDevice();
}

bool QDiskSystem::IsInit() const
{
    return m_physicalDrive.load() != -1;
}

int32_t QDiskSystem::GetPhysicalID() const
{
    return m_physicalDrive.load();
}

void QDiskSystem::SetDiskChangeCallback(DiskChangeCallback callback)
{
    m_diskChangeCallback = callback;
}

size_t QDiskSystem::OpenFileCount()
{
    std::lock_guard<std::mutex> guard(m_ioListLock);
    return m_ioList.size();
}

bool QDiskSystem::LookUpDrive(char16_t letter)
{
    // The drive functions take a plain char, so a letter outside ASCII is refused before the cast
    // could turn it into another one. The error code is set because Init reads it to tell a
    // refused drive from a missing one.
    if (letter == 0 || letter >= 0x80) {
        platform::SetLastError(platform::kErrorFileNotFound);
        return false;
    }
    const char ascii = static_cast<char>(letter);
    // The volume is opened just to see whether it can be; the temporary handle closes at once.
    if (!platform::RawDevice::OpenVolume(ascii, platform::RawDevice::kRead))
        return false;
    const auto drive = platform::DriveTable::Instance().ByLetter(ascii);
    if (!drive)
        return false;
    const auto whole = platform::RawDevice::OpenPhysical(drive->physicalNumber, platform::RawDevice::kRead);
    if (!whole)
        return false;
    m_physicalDrive = drive->physicalNumber;
    // The first partition of a partitioned device is partition 1; a volume that is the whole
    // device (an image, a card without partition table) has none.
    m_partition = drive->volumePath != drive->devicePath ? 1 : 0;
    // Kept in sectors; OpenEntry multiplies it back into bytes for its range check.
    m_diskSize = whole->Size() / platform::kSectorSize;
    return true;
}

// Undoes a failed Init. Unlike Release it closes the reader's own device and leaves the open-file
// list and the monitor alone.
void QDiskSystem::CloseCard()
{
    CloseDevice();
    m_physicalDrive = -1;
    m_readOnly = false;
    std::lock_guard<std::mutex> guard(m_areasLock);
    m_areas.reset();
}

std::optional<CardAreas> QDiskSystem::CheckedAreas() const
{
    // Answers with a copy, so a write keeps consistent areas even if the card is released on
    // another thread meanwhile.
    std::lock_guard<std::mutex> guard(m_areasLock);
    return m_areas;
}

int DiskInitCodeOf(CardLayoutFault fault)
{
    switch (fault) {
    case CardLayoutFault::PartitionTable: return kDiskInitBadMBR;
    case CardLayoutFault::BootSector: return kDiskInitBadVBR;
    case CardLayoutFault::NotRecorderCard: return kDiskInitNotRecorderCard;
    case CardLayoutFault::FileTable: return kDiskInitNoFileTable;
    case CardLayoutFault::None: break;
    }
    return kDiskInitOk;
}

int QDiskSystem::CheckLayout()
{
    // Hands the layout check a way to read sectors through this reader's own device, which must be
    // open by now.
    const auto read = [this](uint64_t address, uint8_t* sector) { return ReadSector(address, sector); };
    CardAreas areas;
    const CardLayoutFault fault = CheckCardLayout(read, DeviceSize(), &areas, CardUse::Read);
    if (fault != CardLayoutFault::None) {
        LibTrace("QDiskSystem::Init() - damaged card: %s \n", CardLayoutFaultName(fault));
        return DiskInitCodeOf(fault);
    }
    // A disagreeing partition table does not fail the check: the areas are still stored, with that
    // flag in them.
    if (!areas.partitionTableAgrees)
        LibTrace("QDiskSystem::Init() - the partition table names another first volume: read only \n");
    // The areas are published only after the check has passed. The lock is taken after the sector
    // reads, so it is never held during device work here.
    std::lock_guard<std::mutex> guard(m_areasLock);
    m_areas = areas;
    return kDiskInitOk;
}

// Mode 1 opens the card and loads its listing. With another mode the drive is only looked up and
// watched, and OpenEntry fails because the listing is empty.
int QDiskSystem::Init(char16_t driveLetter, int mode)
{
    if (IsInit())
        Release();
    const char shown = driveLetter < 0x80 ? static_cast<char>(driveLetter) : '?';
    if (!LookUpDrive(driveLetter)) {
        // The error code is fetched before the trace and CloseCard, which could replace it.
        const bool refused = platform::LastError() == platform::kErrorAccessDenied;
        LibTrace("QDiskSystem::Init() - Open drive %c failed \n", shown);
        CloseCard();
        return refused ? kDiskInitAccessDenied : kDiskInitNoDrive;
    }
    m_driveLetter = driveLetter;
    LibTrace("QDiskSystem::Init() - Open drive %c , Physical ID %d , Partition ID %d \n", shown, m_physicalDrive.load(),
             m_partition);
    // The previous card's listing must never open windows on this drive.
    m_fileEntries.clear();
    if (mode != 1) {
        m_monitor.Start();
        return kDiskInitOk;
    }
    // Release leaves the reader's own device open, so a handle from an earlier card is flushed and
    // closed here before the new one is opened.
    CloseDevice();
    if (!OpenDevice(m_physicalDrive.load(), kDeviceReadWrite)) {
        const bool refused = platform::LastError() == platform::kErrorAccessDenied;
        LibTrace("QDiskSystem::Init() - Open Physical ID %d failed \n", m_physicalDrive.load());
        CloseCard();
        return refused ? kDiskInitAccessDenied : kDiskInitNotOpened;
    }
    m_readOnly = IsDeviceReadOnly();
    if (m_readOnly)
        LibTrace("QDiskSystem::Init() - Physical ID %d opened read-only \n", m_physicalDrive.load());
    // The first failing step decides the code. Later steps are skipped because they would work on
    // sectors that were not loaded or not accepted.
    int code = kDiskInitOk;
    if (LoadMBR() != 0) {
        LibTrace("QDiskSystem::Init() - Load MBR failed \n");
        code = kDiskInitBadMBR;
    } else if (LoadVBR() != 0) {
        LibTrace("QDiskSystem::Init() - Load VBR failed \n");
        code = kDiskInitBadVBR;
    } else if (!IsRecorderFormat()) {
        LibTrace("QDiskSystem::Init() - Not WZ Disk Format \n");
        code = kDiskInitNotRecorderCard;
    } else {
        code = CheckLayout();
        if (code == kDiskInitOk && LoadFileEntry() != 0) {
            LibTrace("QDiskSystem::Init() - Load file entry failed \n");
            code = kDiskInitNoFileTable;
        }
    }
    // A card that fails part way leaves nothing behind: no listing, no open device, no drive
    // number and no areas.
    if (code != kDiskInitOk) {
        m_fileEntries.clear();
        CloseCard();
        return code;
    }
    m_monitor.Start();
    return kDiskInitOk;
}

void QDiskSystem::Release()
{
    if (!IsInit())
        return;
    {
        // Closes just the handles. The file objects belong to their users, whose next read fails
        // with an invalid-handle error. The list is emptied because a file that finds itself
        // closed no longer calls CloseEntry.
        std::lock_guard<std::mutex> guard(m_ioListLock);
        for (const IO_LIST& record : m_ioList)
            record.file->CloseDevice();
        m_ioList.clear();
    }
    m_physicalDrive = -1;
    m_readOnly = false;
    {
        std::lock_guard<std::mutex> guard(m_areasLock);
        m_areas.reset();
    }
    // Stopped after the locked blocks have ended, so neither the list lock nor the areas lock is
    // held here.
    m_monitor.Stop();
}

bool QDiskSystem::ReadSector(uint64_t address, uint8_t* sector)
{
    // Seeks first, so it does not depend on where an earlier read left the device pointer. The
    // buffer must have room for a full sector.
    return SeekDevice(static_cast<int64_t>(address), kSeekFromBegin) && ReadDevice(sector, platform::kSectorSize);
}

int QDiskSystem::LoadMBR()
{
    if (!IsOpen())
        return -1;
    if (!ReadSector(0, m_bootRecord)) {
        LibTrace("QDiskSystem::LoadMBR() - Read MBR data failed \n");
        CloseDevice();
        return -1;
    }
    // A bad signature leaves the device open, unlike a failed read; Init closes it through
    // CloseCard.
    if (!HasBootSignature(m_bootRecord)) {
        LibTrace("QDiskSystem::LoadMBR() - Signature !=0xAA55 \n");
        return -1;
    }
    return 0;
}

int QDiskSystem::LoadVBR()
{
    // The boot record must have been loaded by LoadMBR, since the partitions are looked up in it.
    if (!IsOpen() || !HasBootSignature(m_bootRecord))
        return -1;
    const auto read = [this](uint64_t address, uint8_t* sector) { return ReadSector(address, sector); };
    // The struct points at this reader's own sector buffers, so the test fills them directly. The
    // two kinds go in by value and have to be copied back afterwards; IsRecorderFormat needs the
    // first.
    platform::CardBootSectors sectors{m_firstVolume, m_dataPartition, static_cast<FatKind>(m_firstVolumeKind),
                                      static_cast<FatKind>(m_dataPartitionKind)};
    const platform::CardBootFault fault = platform::TestCardBootSectors(read, m_bootRecord, &sectors);
    m_firstVolumeKind = static_cast<char>(sectors.firstVolumeKind);
    m_dataPartitionKind = static_cast<char>(sectors.dataPartitionKind);
    if (fault == platform::CardBootFault::None)
        return 0;
    LibTrace("%s", BootFaultTrace(fault, sectors));
    if (IsReadFailure(fault))
        CloseDevice();
    return -1;
}

bool QDiskSystem::IsRecorderFormat()
{
    if (!IsInit())
        return false;
    return HasRecorderLabel(m_firstVolume, static_cast<FatKind>(m_firstVolumeKind));
}

int QDiskSystem::LoadFileEntry()
{
    m_fileEntries.clear();
    const uint64_t offset = CardDataAreaOffset(m_dataPartition);
    if (offset == 0) {
        LibTrace("QDiskSystem::LoadFileEntry() - Get VBR Size 0 \n");
        return -1;
    }
    // This is the address of the directory and also the start of cluster 2, from which OpenEntry
    // counts.
    m_fileEntryTableAddr = VBR_START_ADDR + offset;
    platform::PageBuffer directory(kCardRootDirBytes);
    if (!directory) {
        CloseDevice();
        return -1;
    }
    if (!SeekDevice(static_cast<int64_t>(m_fileEntryTableAddr), kSeekFromBegin) ||
        !ReadDevice(directory.data(), kCardRootDirBytes)) {
        LibTrace("QDiskSystem::LoadFileEntry() - Read File Entry Failed \n");
        CloseDevice();
        return -1;
    }
    for (size_t i = 0; i < kCardRootEntries; ++i) {
        DirFileEntry entry;
        std::memcpy(&entry, directory.data() + i * sizeof(DirFileEntry), sizeof(DirFileEntry));
        // Byte 11 still holds the entry's attributes here; the lock byte replaces it below.
        const uint8_t attributes = entry.lockState;
        // Directories and entries with a pass-over attribute are dropped first, even if they carry
        // the archive bit. Of the rest, only entries with that bit are listed.
        if (attributes & (kAttrDirectory | kAttrPassOver))
            continue;
        if (attributes & kAttrArchive)
            m_fileEntries.push_back(entry);
    }
    // An unreadable lock map marks nothing as locked: its bytes count as zero.
    platform::PageBuffer lockMap(platform::kSectorSize);
    if (!lockMap || !ReadSector(GetLockMapAddr(), lockMap.data())) {
        LibTrace("QDiskSystem::LoadFileEntry() - Read Lock Map Failed \n");
        if (lockMap)
            std::memset(lockMap.data(), 0, platform::kSectorSize);
    }
    for (size_t k = 0; k < m_fileEntries.size(); ++k) {
        DirFileEntry& entry = m_fileEntries[k];
        // The lock map has two bytes for each listed entry, counted by its place in the list and
        // not in the directory: entry 3 uses bytes 6 and 7. Skipped entries take no place, so the
        // filter above must have finished.
        entry.lockCarried = lockMap ? lockMap.data()[2 * k] : 0;
        entry.index = static_cast<uint8_t>(k);
        entry.lockState = lockMap ? lockMap.data()[2 * k + 1] : 0;
    }
    // The result is not checked: the listing is complete, and ReadSector seeks for itself.
    SeekDevice(0, kSeekFromBegin);
    return 0;
}

int QDiskSystem::OpenEntry(const char16_t* name, QDiskFileIO* file, char mode)
{
    if (m_fileEntries.empty() || !name || !file)
        return -1;
    const DirFileEntry* found = nullptr;
    for (const DirFileEntry& entry : m_fileEntries) {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&entry);
        bool same = true;
        // Compares at most the eight name bytes, case-sensitively, so "ABCDEFGH.X" finds the entry
        // "ABCDEFGH". A shorter name matches only when the stored name has its zero at the same
        // place. The loop ends at the first difference or common zero, so it never reads past the
        // name's terminator.
        for (size_t i = 0; i < 8; ++i) {
            const char16_t wanted = name[i];
            const char16_t stored = bytes[i];
            if (wanted != stored) {
                same = false;
                break;
            }
            if (wanted == 0)
                break;
        }
        if (same) {
            found = &entry;
            break;
        }
    }
    if (!found || !IsInit())
        return -1;
    const uint32_t cluster = FirstCluster(*found);
    const uint32_t length = found->fileLength;
    // A damaged entry must not turn into a window below the data area or past the card.
    const uint64_t cardBytes = m_diskSize * platform::kSectorSize;
    // Clusters are numbered from 2, so cluster 5 starts three clusters after the table address.
    // For a cluster below 2 the unsigned subtraction wraps, but the test below refuses it.
    const uint64_t start = m_fileEntryTableAddr + (static_cast<uint64_t>(cluster) - 2) * kCardClusterSize;
    // The start is checked before it is subtracted, so the room left cannot wrap. On a card of
    // 1000 bytes, a start of 900 leaves 100, and a length of 200 is refused.
    if (cluster < 2 || start > cardBytes || length > cardBytes - start) {
        LibTrace("QDiskSystem::OpenEntry() - entry %.8s lies outside the card \n",
                 reinterpret_cast<const char*>(found));
        return -1;
    }
    // Each file gets its own handle and with it its own device pointer. It is opened for reading
    // and writing whatever the mode; the mode letter is just recorded in the list.
    if (!file->OpenDevice(m_physicalDrive.load(), kDeviceReadWrite))
        return -1;
    file->SetWindow(start, length);
    // Taken after OpenDevice has let go of the file's device lock, because Release locks the list
    // first and the device second.
    std::lock_guard<std::mutex> guard(m_ioListLock);
    m_ioList.push_back(IO_LIST{file, mode});
    return 0;
}

void QDiskSystem::CloseEntry(QDiskFileIO* file)
{
    std::lock_guard<std::mutex> guard(m_ioListLock);
    // Finding no record is fine, as happens when Release has already emptied the list.
    m_ioList.erase(
        std::remove_if(m_ioList.begin(), m_ioList.end(), [file](const IO_LIST& record) { return record.file == file; }),
        m_ioList.end());
}

void QDiskSystem::WatchCard()
{
    // Opened directly and not through OpenEntry, so it never appears in the open-file list and
    // does not move the reader's own device pointer.
    QDiskFileIO probe(this);
    platform::PageBuffer sector(platform::kSectorSize);
    uint32_t sleeps = 0;
    while (!m_monitor.StopRequested()) {
        // cppcheck-suppress knownConditionTrueFalse ; the stop is asked for on another thread
        for (uint32_t slept = 0; slept < kMonitorSleepMs && !m_monitor.StopRequested(); slept += kMonitorStepMs)
            platform::SleepMs(kMonitorStepMs);
        // cppcheck-suppress knownConditionTrueFalse ; the stop is asked for on another thread
        if (m_monitor.StopRequested() || ++sleeps % kMonitorProbeEvery != 0)
            continue;
        // Read afresh for each probe, since the card can be released or changed between two of
        // them.
        const int32_t drive = m_physicalDrive.load();
        if (drive == -1)
            continue;
        // The probe only reads: a write-protected card that is still there must not count as gone.
        const bool present = sector && probe.OpenDevice(drive, kDeviceRead) && probe.SeekDevice(0, kSeekFromBegin) &&
                             probe.ReadDevice(sector.data(), platform::kSectorSize);
        // The handle is held only during a probe, and it is closed before the callback runs.
        probe.CloseDevice();
        if (!present) {
            if (const DiskChangeCallback callback = m_diskChangeCallback.load())
                callback(1);
            // The watch ends after one report; the next successful Init starts it again.
            return;
        }
    }
}
