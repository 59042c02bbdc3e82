#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "card/QDiskFileIO.h"
#include "base/NamedThread.h"
#include "base/WZPlayLib.h"
#include "card/CardLayout.h"

// One card file that is open, with the mode it was opened in ('r' or 'w').
struct IO_LIST {
    QDiskFileIO* file;
    char mode;
};

// The reader's result for a card whose layout failed the check: the part that is damaged.
int DiskInitCodeOf(CardLayoutFault fault);

// The library's view of the one recorder card that is open: it finds the card's physical
// drive from its letter, checks the recorder's layout, lists the root directory with the
// lock bytes, serves listed files as card files, watches for the card's removal on its
// monitor thread ("wz-card-watch"), and lists the segments of the card's GPS log.
class QDiskSystem : public QDiskFileIO {
public:
    using DiskChangeCallback = void (*)(int);

    QDiskSystem();
    ~QDiskSystem() override;

    // Mode 1 opens the card; any other mode only watches the drive for removal.
    int Init(char16_t driveLetter, int mode);
    bool IsInit() const;
    // The open card may be read but not written (a read-only image, a write-blocked device, a
    // card the user may only read): it lists and plays, and the writing jobs refuse it.
    bool IsReadOnly() const { return m_readOnly.load(); }
    void Release();
    int LoadMBR();
    int LoadVBR();
    bool IsRecorderFormat();
    int LoadFileEntry();
    const std::vector<DirFileEntry>& GetFileEntryList() const { return m_fileEntries; }
    uint64_t GetLockMapAddr() const { return m_fileEntryTableAddr + kCardLockMapOffset; }
    int32_t GetPhysicalID() const;
    void SetDiskChangeCallback(DiskChangeCallback callback);

    int OpenEntry(const char16_t* name, QDiskFileIO* file, char mode);
    void CloseEntry(QDiskFileIO* file);
    // Opens the card's GPS-log file: the first listed file that begins with the log's mark and
    // holds the whole slot table, which is read into head (sizeof(GpsLogHeader) bytes).
    bool OpenGpsLog(QDiskFileIO& file, uint8_t* head);
    // The valid segments of the card's GPS log, by start time.
    std::vector<GPSLOG_LIST> LoadGpsLogList();

    // What the reader found, for callers that show the card's layout.
    const uint8_t* BootRecord() const { return m_bootRecord; }
    const uint8_t* FirstVolumeBootSector() const { return m_firstVolume; }
    const uint8_t* DataPartitionBootSector() const { return m_dataPartition; }
    char FirstVolumeKind() const { return m_firstVolumeKind; }
    char DataPartitionKind() const { return m_dataPartitionKind; }
    uint64_t FileEntryTableAddr() const { return m_fileEntryTableAddr; }
    uint64_t DiskSizeSectors() const { return m_diskSize; }
    size_t OpenFileCount();
    // The areas of the open card's checked layout, which its writes must keep to; none while
    // no card is open.
    std::optional<CardAreas> CheckedAreas() const;

    // Whether the card monitor runs.
    bool MonitorAlive() const { return m_monitor.IsAlive(); }

protected:
    // The card monitor's body: probes the card now and then until it is gone or the monitor is
    // stopped.
    virtual void WatchCard();

private:
    bool LookUpDrive(char16_t letter);
    bool ReadSector(uint64_t address, uint8_t* sector);
    void CloseCard();
    int CheckLayout();

    uint8_t m_bootRecord[512] = {};
    uint8_t m_firstVolume[512] = {};
    uint8_t m_dataPartition[512] = {};
    char m_firstVolumeKind = '0';
    char m_dataPartitionKind = '0';
    std::vector<DirFileEntry> m_fileEntries;
    std::atomic<int32_t> m_physicalDrive{-1};
    std::atomic<bool> m_readOnly{false};
    int32_t m_partition = -1;
    char16_t m_driveLetter = 0;
    uint64_t m_fileEntryTableAddr = 0;
    uint64_t m_diskSize = 0;
    mutable std::mutex m_areasLock;
    std::optional<CardAreas> m_areas;
    std::mutex m_ioListLock;
    std::vector<IO_LIST> m_ioList;
    std::atomic<DiskChangeCallback> m_diskChangeCallback{nullptr};
    // Last, so that it ends before anything it uses goes.
    NamedThread m_monitor{"wz-card-watch", [this] { WatchCard(); }};
};

// The library's one card reader, alive as long as the library is loaded.
QDiskSystem& LibDiskSystem();
