#pragma once

#include <cstdint>
#include <memory>

#include "card/StoReader.h"
#include "platform/core/RawDevice.h"

class QDiskSystem;

// The card as the card jobs write it: the physical drive opened for reading and writing and
// the card's volume dismounted, so that the system holds no cached view of what the jobs
// change. Everything is closed again when the object goes.
class CardJobDrive : public CStoReader {
public:
    // False when the card reader holds no card, the drive or volume cannot be had, the drive
    // may only be read, or the card's layout fails its check or is no longer the one the
    // reader listed.
    bool Open(QDiskSystem& card);
    bool ReadSector(uint64_t address, uint8_t* sector);
    bool WriteSector(uint64_t address, const uint8_t* sector, CardWritePurpose purpose);

private:
    std::unique_ptr<platform::RawDevice> m_volume;
};
