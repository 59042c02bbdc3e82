#include <algorithm>
#include <cstring>

#include "card/CDiskSystem.h"
#include "card/TimeZoneHours.h"
#include "card/CardLayout.h"
#include "card/FirmwareMark.h"
#include "card/FirmwarePlace.h"
#include "platform/core/PageBuffer.h"

int CDiskSystem::FWUpdate(const char16_t* drive, const uint8_t* image, uint32_t length, uint32_t headerWord,
                          uint32_t expectedWord, uint32_t positionMiB)
{
    CloseTool();
    m_layoutFault = CardLayoutFault::None;
    if (!drive || drive[0] == 0 || drive[0] >= 0x80)
        return kCardToolFailed;
    const char letter = static_cast<char>(drive[0]);
    int physical = -1;
    int partition = -1;
    uint64_t sectors = 0;
    int error = kCardToolFailed;
    if (!LookupDrive(letter, &physical, &partition, &sectors, true, &error))
        return kCardToolFailed;
    // The image is judged before anything on the card is touched.
    if (FirmwareImageLacks(image, length, expectedWord) != FirmwareImageLack::Nothing)
        return kCardToolBadImage;
    // An upload stays inside one firmware slot, so that a large image overwrites neither the
    // other slot, the first volume nor the recorder's file system, whose clusters hold the
    // recordings.
    const uint64_t chunks = (static_cast<uint64_t>(length) + kFirmwareChunkSize - 1) / kFirmwareChunkSize;
    const uint64_t position = FirmwarePosition(image, length, positionMiB);
    if (!FirmwareFits(position, length))
        return kCardToolBadImage;
    if (position + FirmwareSpan(length) > sectors * kCardSectorSize)
        return kCardToolFailed;

    m_toolVolume = platform::RawDevice::OpenVolume(letter, platform::RawDevice::kRead);
    if (!m_toolVolume || !m_toolVolume->Dismount() || !OpenDevice(physical, kDeviceReadWrite)) {
        CloseTool();
        return kCardToolFailed;
    }
    if (IsReadOnly()) {
        CloseTool();
        return kCardToolReadOnly;
    }
    int result = kCardToolOk;
    platform::PageBuffer chunk(kFirmwareChunkSize);
    if (!chunk) {
        result = kCardToolNoMemory;
    } else if (m_layoutFault = CheckLayout(); m_layoutFault != CardLayoutFault::None) {
        // The layout check tests the signatures and the recorder's label as the reader does.
        result = kCardToolNotInitialised;
    }
    if (result == kCardToolOk) {
        FirmwareSlotHeader header{};
        header.headerWord = headerWord;
        header.imageLength = length;
        bool written = WriteAt(position, &header, sizeof(header), CardWritePurpose::FirmwareSlot);
        for (uint64_t i = 0; written && i < chunks; ++i) {
            const uint64_t from = i * kFirmwareChunkSize;
            const uint64_t count = std::min<uint64_t>(kFirmwareChunkSize, length - from);
            std::memset(chunk.data(), 0, kFirmwareChunkSize);
            std::memcpy(chunk.data(), image + from, count);
            written = WriteAt(position + kCardSectorSize + from, chunk.data(), kFirmwareChunkSize,
                              CardWritePurpose::FirmwareSlot);
        }
        if (!written)
            result = kCardToolFailed;
    }
    if (!CloseTool() && result == kCardToolOk)
        result = kCardToolFailed;
    // The card takes the computer's time zone with its firmware; an upload whose time zone
    // did not make it onto the card is not reported done.
    if (result == kCardToolOk && TimeZoneSetting(drive, ComputerTimeZoneHours()) < 0)
        result = kCardToolFailed;
    return result;
}
