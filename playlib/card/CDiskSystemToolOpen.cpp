#include "card/CDiskSystem.h"

#include "card/CardLayout.h"
#include "platform/core/SystemError.h"

int CDiskSystem::OpenForTool(const char16_t* drive, bool dismount, uint64_t* sectorCount)
{
    CloseTool();
    m_layoutFault = CardLayoutFault::None;
    if (!drive || drive[0] == 0 || drive[0] >= 0x80)
        return kCardToolFailed;
    const char letter = static_cast<char>(drive[0]);
    int physical = -1;
    int partition = -1;
    int error = kCardToolFailed;
    if (!LookupDrive(letter, &physical, &partition, sectorCount, true, &error)) {
        // A card the user may not even read is refused access, as when only its drive is refused.
        const bool refused = error == kCardToolFailed && platform::LastError() == platform::kErrorAccessDenied;
        return refused ? kCardToolAccessRefused : error;
    }
    if (!OpenDevice(physical, kDeviceReadWrite))
        return platform::LastError() == platform::kErrorAccessDenied ? kCardToolAccessRefused : kCardToolFailed;
    // The password check only reads: a card the reader lists passes it.
    m_layoutFault = CheckLayout(dismount ? CardUse::Write : CardUse::Read);
    if (m_layoutFault != CardLayoutFault::None) {
        CloseTool();
        // A card not in the recorder's format is named as such, as the reader names it.
        return m_layoutFault == CardLayoutFault::NotRecorderCard ? kCardToolNotInitialised : kCardToolFailed;
    }
    // Only the tools that write dismount the volume; a card they may not write is left alone.
    if (dismount && IsReadOnly()) {
        CloseTool();
        return kCardToolReadOnly;
    }
    if (dismount) {
        m_toolVolume = platform::RawDevice::OpenVolume(letter, platform::RawDevice::kRead);
        if (!m_toolVolume || !m_toolVolume->Dismount()) {
            CloseTool();
            return kCardToolFailed;
        }
    }
    return kCardToolOk;
}

int CDiskSystem::WriterOpenFailure(int opened)
{
    return opened == kCardToolReadOnly || opened == kCardToolNotInitialised ? opened : kCardToolFailed;
}

bool CDiskSystem::CloseTool()
{
    const bool flushed = Close();
    m_toolVolume.reset();
    return flushed;
}

bool CDiskSystem::ReadSettings(CardSettingSector* settings, uint64_t* address)
{
    if (!Areas())
        return false;
    *address = Areas()->settingSector.begin;
    return ReadAt(*address, settings, sizeof(CardSettingSector));
}

int CDiskSystem::OpenSettings(const char16_t* drive, CardSettingSector* settings, uint64_t* address)
{
    uint64_t sectors = 0;
    const int opened = OpenForTool(drive, true, &sectors);
    if (opened == kCardToolOk && ReadSettings(settings, address))
        return kCardToolOk;
    CloseTool();
    return WriterOpenFailure(opened);
}
