/*
 * Stores recorder settings in the card's settings sector by reading it, changing fields and
 * writing it back, so fields not set here keep their values. OpenSettings closes the card itself
 * when it fails, so the early returns need no CloseTool.
 */
#include <cstring>

#include "card/CDiskSystem.h"
#include "card/CardLayout.h"

int CDiskSystem::DeviceSetting(const char16_t* drive, int resolution, int frameRate, int tvOut, int microphone,
                               int sensitivityX, int sensitivityY, int sensitivityZ)
{
    CardSettingSector settings;
    uint64_t address = 0;
    if (const int opened = OpenSettings(drive, &settings, &address); opened != kCardToolOk)
        return opened;
    std::memset(settings.cleared, 0, sizeof(settings.cleared));
    settings.tvOut = tvOut != 0;
    // Resolution and frame rate are stored inverted: argument 0 becomes 1, any other value 0.
    settings.resolution = resolution == 0;
    settings.frameRate = frameRate == 0;
    settings.microphone = microphone != 0;
    settings.sensitivityX = static_cast<uint8_t>(sensitivityX);
    settings.sensitivityY = static_cast<uint8_t>(sensitivityY);
    settings.sensitivityZ = static_cast<uint8_t>(sensitivityZ);
    settings.deviceSettingsMark = kSettingMark;
    const bool written = WriteAt(address, &settings, sizeof(settings), CardWritePurpose::Settings);
    const bool flushed = CloseTool();
    return written && flushed ? kCardToolOk : kCardToolFailed;
}

int CDiskSystem::TimeZoneSetting(const char16_t* drive, int8_t hours)
{
    CardSettingSector settings;
    uint64_t address = 0;
    if (const int opened = OpenSettings(drive, &settings, &address); opened != kCardToolOk)
        return opened;
    bool written = true;
    // A zone already stored is not rewritten, but equal hours without the mark still are.
    if (settings.timeZoneMark != kSettingMark || settings.timeZoneHours != hours) {
        settings.timeZoneHours = hours;
        settings.timeZoneMark = kSettingMark;
        written = WriteAt(address, &settings, sizeof(settings), CardWritePurpose::Settings);
    }
    const bool flushed = CloseTool();
    // The zone comes back as an unsigned byte, so -5 returns 251 and stays apart from a failure,
    // which FWUpdate detects as a negative result.
    return written && flushed ? static_cast<int>(static_cast<uint8_t>(hours)) : static_cast<int>(kCardToolFailed);
}
