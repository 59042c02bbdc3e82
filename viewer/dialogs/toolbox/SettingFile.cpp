/*
 * Converts between the setting table and the bytes of the device setting file. Reading walks the
 * bytes in order and lets the offset decide which setting and part each belongs to; writing starts
 * from the file as it was read and puts the list's rows over it, each at its own index. Settings 0
 * to 19 have their id as their offset, so changing an id in the table changes the file format.
 */
#include "dialogs/toolbox/SettingFile.h"

#include "dialogs/toolbox/SettingTable.h"

#include <algorithm>

namespace {

constexpr size_t kTextUnits = 8;
constexpr size_t kDateBytes = 4;
constexpr size_t kTimeBytes = 3;
constexpr int kFirstGValueSetting = 2;
constexpr int kLastSettingByte = 19;

// A G value belongs to the whole setting, yet the table holds it in each choice, so all of them
// get it.
void SetCustomValues(SettingTable& table, int32_t id, uint8_t byte)
{
    if (byte == 0)
        return;
    for (SettingEntry& entry : table) {
        if (entry.id == id && entry.kind == SettingKind::ListWithValue)
            entry.customValue = byte;
    }
}

// Reads the leading digits: "12a" gives 12 and an empty text 0. The cap applies at each digit, so
// "300" gives 255 and a long run of digits cannot overflow.
uint8_t NumberIn(const std::u16string& text)
{
    int number = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9')
            break;
        number = std::min(number * 10 + (c - u'0'), 255);
    }
    return static_cast<uint8_t>(number);
}

// Bytes past the end are dropped, so the file keeps the length the table gave it.
void Put(std::vector<uint8_t>& file, size_t offset, uint8_t byte)
{
    if (offset < file.size())
        file[offset] = byte;
}

// A date whose year-high byte is 0 was not chosen: the file keeps the date it had.
void PutDate(std::vector<uint8_t>& file, const SettingRowValue& row)
{
    if (row.yearHigh == 0)
        return;
    const size_t at = static_cast<size_t>(row.index);
    const uint8_t chosen[kDateBytes] = {row.yearHigh, row.yearLow, row.month, row.day};
    for (size_t i = 0; i < kDateBytes; ++i)
        Put(file, at + i, chosen[i]);
}

// A cleared time picker chose no time: the file keeps the time it had. Midnight is a time.
void PutTime(std::vector<uint8_t>& file, const SettingRowValue& row)
{
    if (row.cleared)
        return;
    const size_t at = static_cast<size_t>(row.index);
    const uint8_t chosen[kTimeBytes] = {row.hour, row.minute, row.second};
    for (size_t i = 0; i < kTimeBytes; ++i)
        Put(file, at + i, chosen[i]);
}

// Writes all sixteen bytes, so a shorter text leaves nothing of a longer one behind: "AB" becomes
// hex 41 00 42 00 and twelve zeros.
void PutText(std::vector<uint8_t>& file, const SettingRowValue& row)
{
    const size_t at = static_cast<size_t>(row.index);
    for (size_t unit = 0; unit < kTextUnits; ++unit) {
        const char16_t c = unit < row.text.size() ? row.text[unit] : u'\0';
        Put(file, at + 2 * unit, static_cast<uint8_t>(c & 0xFF));
        Put(file, at + 2 * unit + 1, static_cast<uint8_t>(c >> 8));
    }
}

void PutRow(std::vector<uint8_t>& file, const SettingRowValue& row)
{
    const size_t at = static_cast<size_t>(row.index);
    switch (row.kind) {
    // On is 0 and off is 1, the order of the On/Off lists in the table.
    case SettingKind::Check: Put(file, at, row.checked ? 0 : 1); break;
    case SettingKind::List: Put(file, at, static_cast<uint8_t>(row.value)); break;
    case SettingKind::DatePart: PutDate(file, row); break;
    case SettingKind::TimePart: PutTime(file, row); break;
    case SettingKind::Number: Put(file, at, NumberIn(row.text)); break;
    case SettingKind::Text: PutText(file, row); break;
    case SettingKind::ListWithValue:
        Put(file, at, static_cast<uint8_t>(row.value));
        // The G value lies apart from its choice: index 2 gives 2 + 27 - 2 = 27, index 7 gives 32.
        // A numbered level stores 0 here, which ParseSettingFile takes as no value.
        Put(file, at + kGValueOffset - kFirstGValueSetting,
            row.value == kValueSettingChoice ? NumberIn(row.text) : uint8_t{0});
        break;
    }
}

}  // namespace

void UpdateSettingEntries(SettingTable& table, int32_t id, int part, uint8_t byte)
{
    SettingEntry* first = FirstEntryOf(table, id);
    if (!first)
        return;
    const auto start = table.begin() + (first - table.data());
    // Relies on the entries of one setting lying next to each other.
    const auto end = std::find_if(start, table.end(), [id](const SettingEntry& e) { return e.id != id; });
    switch (first->kind) {
    case SettingKind::DatePart:
    case SettingKind::TimePart:
        if (part >= 0 && part < end - start)
            (start + part)->value = byte;
        break;
    case SettingKind::Number: first->value = byte; break;
    case SettingKind::Text: break;
    default:
        // A byte that matches no choice leaves none selected.
        for (auto entry = start; entry != end; ++entry)
            entry->selected = entry->value == byte;
        break;
    }
}

void UpdateSettingText(SettingTable& table, int32_t id, const uint8_t* bytes, size_t length)
{
    SettingEntry* first = FirstEntryOf(table, id);
    if (!first || first->kind != SettingKind::Text)
        return;
    first->text.clear();
    // Both bytes of a unit must lie within the length, so an odd last byte is ignored.
    for (size_t unit = 0; unit < kTextUnits && 2 * unit + 1 < length; ++unit) {
        const char16_t c = static_cast<char16_t>(bytes[2 * unit] | bytes[2 * unit + 1] << 8);
        if (c == 0)
            break;
        first->text.push_back(c);
    }
}

void ParseSettingFile(SettingTable& table, const uint8_t* bytes, size_t length)
{
    for (size_t at = 0; at < length; ++at) {
        const uint8_t byte = bytes[at];
        if (at == kSkippedSettingOffset)
            continue;
        if (at <= kLastSettingByte)
            UpdateSettingEntries(table, static_cast<int32_t>(at), -1, byte);
        else if (at < kTimeOffset)
            UpdateSettingEntries(table, kSettingDate, static_cast<int>(at - kDateOffset), byte);
        else if (at < kGValueOffset)
            UpdateSettingEntries(table, kSettingTime, static_cast<int>(at - kTimeOffset), byte);
        else if (at < kTextOffset)
            SetCustomValues(table, static_cast<int32_t>(at - kGValueOffset) + kFirstGValueSetting, byte);
        else {
            UpdateSettingText(table, kSettingAdditionalInfo, bytes + at, length - at);
            return;
        }
    }
}

std::vector<uint8_t> BuildSettingFile(const SettingTable& table, const std::vector<SettingRowValue>& rows,
                                      const std::vector<uint8_t>& readCopy)
{
    std::vector<uint8_t> file(SettingFileLength(table), 0);
    // Of a 60-byte copy only the first 49 are taken, as the name at its end is not data.
    std::copy_n(readCopy.begin(), std::min(readCopy.size(), file.size()), file.begin());
    for (const SettingRowValue& row : rows) {
        if (row.index >= 0)
            PutRow(file, row);
    }
    return file;
}

std::vector<uint8_t> SettingFileContents(std::vector<uint8_t> data)
{
    for (const char16_t* c = kSettingFileName; *c; ++c)
        data.push_back(static_cast<uint8_t>(*c));
    return data;
}
