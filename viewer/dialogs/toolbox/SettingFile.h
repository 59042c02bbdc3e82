#pragma once

#include "controls/SettingCtrl/SettingEntry.h"
#include "controls/SettingCtrl/SettingRowValue.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The recorder's device setting file at the card's root: one byte per setting (a date's four and a
// time's three), the G values typed for settings 2 to 7, then the eight-character additional text.
constexpr char16_t kSettingFileName[] = u"pvx1100.qmz";
// The file is 60 bytes; one read off a card takes no more than this, and a larger file is not
// the recorder's.
constexpr size_t kMaxSettingFileBytes = 4096;

// Where the parts of the file lie.
enum SettingFileOffset : size_t {
    kSkippedSettingOffset = 9,
    kDateOffset = 20,
    kTimeOffset = 24,
    kGValueOffset = 27,
    kTextOffset = 33,
    kSettingDataLength = 49,
};

// Stores one file byte into the table: a date or time part (`part` counted from the setting's
// first entry), a number, or which choice of a list is selected. An unknown id changes nothing.
void UpdateSettingEntries(SettingTable& table, int32_t id, int part, uint8_t byte);
// Stores a setting's text: up to eight UTF-16 code units, low byte first, ending at the first 0.
void UpdateSettingText(SettingTable& table, int32_t id, const uint8_t* bytes, size_t length);

// Reads a file's bytes into the table; a short file leaves the later settings as they were, and
// a G value of 0 keeps the one the table has.
void ParseSettingFile(SettingTable& table, const uint8_t* bytes, size_t length);

// The file's data bytes from the setting list's rows, over the file as it was read (zeros without
// one): what no row writes, such as a setting the list does not show, a date whose year-high byte
// is 0 or a time whose picker is cleared, keeps the bytes the file had.
std::vector<uint8_t> BuildSettingFile(const SettingTable& table, const std::vector<SettingRowValue>& rows,
                                      const std::vector<uint8_t>& readCopy);

// What is written to the card: the data, then the file's own name in ASCII.
std::vector<uint8_t> SettingFileContents(std::vector<uint8_t> data);
