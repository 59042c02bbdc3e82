/*
 * Opens the physical drive behind the card reader for writing, and reads and writes single sectors
 * on it. OpenDrive wraps Open and reports its failure to the worker.
 */
#include "jobs/CardJobDrive.h"

#include "card/QDiskSystem.h"
#include "card/CardLayout.h"

bool CardJobDrive::Open(QDiskSystem& card)
{
    m_damage = CardLayoutFault::None;
    if (!card.IsInit() || card.GetPhysicalID() < 0)
        return false;
    if (!IsOpen() && !OpenDevice(card.GetPhysicalID(), kDeviceReadWrite))
        return false;
    m_damage = CheckLayout();
    // A file table at another address than the reader listed means the card has changed since, so
    // nothing may be written by the old list.
    if (m_damage != CardLayoutFault::None || Areas()->fileTable.begin != card.FileEntryTableAddr())
        return false;
    if (IsReadOnly())
        return false;
    const platform::DriveInfo& drive = m_hDevice->Drive();
    m_volume = platform::RawDevice::OpenVolume(drive.letter, platform::RawDevice::kRead);
    return m_volume && m_volume->Dismount();
}

bool CardJobDrive::ReadSector(uint64_t address, uint8_t* sector)
{
    return address % kCardSectorSize == 0 && SeekDevice(static_cast<int64_t>(address), kSeekFromBegin) &&
           ReadDevice(sector, kCardSectorSize);
}

bool CardJobDrive::WriteSector(uint64_t address, const uint8_t* sector, CardWritePurpose purpose)
{
    return address % kCardSectorSize == 0 && SeekDevice(static_cast<int64_t>(address), kSeekFromBegin) &&
           WriteDevice(sector, kCardSectorSize, purpose);
}

bool OpenDrive(CardJobDrive& drive, QDiskSystem& card, const GroupJobCallbacks& callbacks)
{
    if (drive.Open(card))
        return true;
    // Reached on any failed open, so the fault passed on can be None.
    callbacks.Damaged(drive.Damage());
    return false;
}
