#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How a recorder setting is edited, and how it is stored in the device setting file.
enum class SettingKind : int32_t {
    Check = 0,          // a box; the byte is 0 when ticked
    List = 1,           // a choice of fixed values
    DatePart = 2,       // one of the date's four bytes
    TimePart = 3,       // one of the time's three bytes
    Number = 4,         // a number typed in
    Text = 5,           // eight UTF-16 code units
    ListWithValue = 6,  // a choice of fixed values, one of which takes a G value typed in
};

// The recorder's settings by id, where the editors single some of them out.
enum SettingId : int32_t {
    kSettingSoundType = 11,
    kSettingLanguage = 18,
    kSettingDate = 20,
    kSettingTime = 21,
    kSettingAdditionalInfo = 22,
};

// The choice of a ListWithValue setting whose G value is typed in.
constexpr uint8_t kValueSettingChoice = 17;

// One choice of a recorder setting (or one part of a date or time). The entries of one setting
// follow each other; only the first carries the setting's label.
struct SettingEntry {
    int32_t id = 0;
    SettingKind kind = SettingKind::List;
    bool defaultMode0 = false;  // the default while the recorder speaks Japanese
    bool defaultMode1 = false;  // the default while it speaks English
    bool selected = false;      // the choice the parsed file holds
    std::u16string label;
    std::u16string choice;
    uint8_t value = 0;  // the file byte of this choice; for date and time parts the part itself
    bool shown = true;
    uint8_t customValue = 0;  // ListWithValue: the typed G value times 100
    std::u16string text;      // Text: the parsed file's text
    bool offeredInMode1 = true;
};

using SettingTable = std::vector<SettingEntry>;
