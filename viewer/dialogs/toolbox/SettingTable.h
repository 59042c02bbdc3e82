#pragma once

#include "controls/SettingCtrl/SettingEntry.h"

#include <cstddef>

// The recorder's settings with their choices and defaults, as a fresh ToolBox knows them before a
// device setting file is read: 166 entries for settings 0 to 22.
SettingTable MakeSettingTable();

// The first entry of a setting, or none.
SettingEntry* FirstEntryOf(SettingTable& table, int32_t id);

// How many bytes the table's settings take in the device setting file.
size_t SettingFileLength(const SettingTable& table);
