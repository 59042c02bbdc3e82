#pragma once

#include <cstdint>
#include <memory>

#include "card/StoReader.h"
#include "jobs/GroupJobCallbacks.h"
#include "platform/core/RawDevice.h"

class QDiskSystem;

// The card as the card jobs write it: the physical drive opened for reading and writing and
// the card's volume dismounted, so that the system holds no cached view of what the jobs
// change. Everything is closed again when the object goes.
class CardJobDrive : public CStoReader {
public:
    // False when the card reader holds no card, the drive or volume cannot be had, the drive
    // may only be read, the card's layout fails its check or is no longer the one the reader
    // listed (its file table, as it is on the card now, included).
    bool Open(QDiskSystem& card);
    // What the last Open found damaged; None when it opened the card or failed for another reason.
    CardLayoutFault Damage() const { return m_damage; }
    bool ReadSector(uint64_t address, uint8_t* sector);
    bool WriteSector(uint64_t address, const uint8_t* sector, CardWritePurpose purpose);

private:
    std::unique_ptr<platform::RawDevice> m_volume;
    CardLayoutFault m_damage = CardLayoutFault::None;
};

// Opens the card for a job; a card found damaged is told to the job's worker.
bool OpenDrive(CardJobDrive& drive, QDiskSystem& card, const GroupJobCallbacks& callbacks);
