#pragma once

#include "controls/SettingCtrl/SettingEntry.h"

#include <cstdint>
#include <string>

// What the setting list holds in one of its rows, as the device setting file is built from it.
struct SettingRowValue {
    int32_t index = 0;  // where the setting starts in the device setting file
    int32_t id = 0;
    SettingKind kind = SettingKind::Check;
    bool checked = false;
    int32_t value = 0;  // List and ListWithValue: the chosen item's file byte
    std::u16string text;
    uint8_t yearHigh = 0;
    uint8_t yearLow = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    // The picker's box is cleared: no date or time was chosen. Carried on its own because
    // midnight (hour 0) is a time like any other.
    bool cleared = true;
};
