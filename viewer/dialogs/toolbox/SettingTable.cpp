/*
 * Builds the table of the recorder's settings, one entry for each choice or part, and answers
 * questions about its layout. MakeSettingTable feeds a TableBuilder setting by setting: Start
 * names the setting and Add appends its entries. Entries of one setting must stay together,
 * because SettingFileLength sees a new setting wherever the id changes and the setting file code
 * takes a run of equal ids as one setting.
 */
#include "dialogs/toolbox/SettingTable.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

constexpr int kLevelChoices = 16;
constexpr int kDefaultLevel = 8;
constexpr uint8_t kDefaultGValue = 200;  // 2.00 G
constexpr int kTimeZoneHours = 12;
constexpr int kDefaultTimeZone = 21;  // +9:00
// The year is split into two bytes, each an entry of its own: 2012 is 7 * 256 + 220, so 7 and 220.
constexpr uint8_t kDefaultYearHigh = 2012 / 256;
constexpr uint8_t kDefaultYearLow = 2012 % 256;
constexpr size_t kTextBytes = 16;

// The first choice of a setting carries its label; every choice is shown unless the setting is
// hidden.
class TableBuilder {
public:
    void Start(int32_t id, SettingKind kind, std::u16string label)
    {
        m_id = id;
        m_kind = kind;
        m_label = std::move(label);
    }
    // The reference points into the growing table and holds only until the next Add, which may
    // move the entries.
    SettingEntry& Add(std::u16string choice, uint8_t value, bool isDefault = false)
    {
        SettingEntry entry;
        entry.id = m_id;
        entry.kind = m_kind;
        entry.defaultMode0 = isDefault;
        entry.defaultMode1 = isDefault;
        // Hands the label to the first entry and leaves an empty one for those that follow.
        entry.label = std::exchange(m_label, std::u16string());
        entry.choice = std::move(choice);
        entry.value = value;
        m_table.push_back(std::move(entry));
        return m_table.back();
    }
    // The choices get the values 0, 1, 2 and so on in the order given. These are the bytes stored
    // in the file, so a new choice belongs at the end.
    void List(int32_t id, std::u16string label, std::initializer_list<const char16_t*> choices, int defaultIndex)
    {
        Start(id, SettingKind::List, std::move(label));
        uint8_t value = 0;
        for (const char16_t* choice : choices) {
            Add(choice, value, value == defaultIndex);
            ++value;
        }
    }
    SettingTable Take() { return std::move(m_table); }

private:
    SettingTable m_table;
    int32_t m_id = 0;
    SettingKind m_kind = SettingKind::List;
    std::u16string m_label;
};

// Offers levels 1 to 16, stored as those numbers, and then the choice for a typed value. Each
// entry starts with the default G value, since the value is kept per choice.
void AddLevel(TableBuilder& builder, int32_t id, std::u16string label)
{
    builder.Start(id, SettingKind::ListWithValue, std::move(label));
    for (int level = 1; level <= kLevelChoices; ++level) {
        const std::string digits = std::to_string(level);
        builder.Add(std::u16string(digits.begin(), digits.end()), static_cast<uint8_t>(level), level == kDefaultLevel)
            .customValue = kDefaultGValue;
    }
    builder.Add(u"値設定", kValueSettingChoice).customValue = kDefaultGValue;
}

void AddSoundType(TableBuilder& builder)
{
    builder.Start(kSettingSoundType, SettingKind::List, u"音声設定");
    SettingEntry& voice = builder.Add(u"音声", 0, true);
    // The two modes differ in their default: voice in mode 0, where it is offered, and the beep in
    // mode 1. This must be set before the next Add.
    voice.defaultMode1 = false;
    voice.offeredInMode1 = false;
    builder.Add(u"Beep音", 1).defaultMode1 = true;
    builder.Add(u"操作音", 2);
    builder.Add(u"Off", 3);
}

// The sign is written apart from the digits: -12 gives "-12:00", 9 gives "+9:00" and 0 gives
// "0:00" without a sign.
std::u16string HoursText(int hours)
{
    const std::string digits = std::to_string(hours < 0 ? -hours : hours) + ":00";
    const std::string text = (hours < 0 ? "-" : hours > 0 ? "+" : "") + digits;
    return std::u16string(text.begin(), text.end());
}

void AddTimeZone(TableBuilder& builder)
{
    builder.Start(19, SettingKind::List, u"GPSタイムゾーン");
    // The stored value is the hour plus 12, so that it is never negative: 0 is -12:00, 12 is 0:00
    // and the default 21 is +9:00.
    for (int item = 0; item <= 2 * kTimeZoneHours; ++item)
        builder.Add(HoursText(item - kTimeZoneHours), static_cast<uint8_t>(item), item == kDefaultTimeZone);
}

void AddDateAndTime(TableBuilder& builder)
{
    builder.Start(kSettingDate, SettingKind::DatePart, u"日付設定");
    builder.Add(u"年（上位）", kDefaultYearHigh);
    builder.Add(u"年（下位）", kDefaultYearLow);
    builder.Add(u"月", 1);
    builder.Add(u"日", 1);
    builder.Start(kSettingTime, SettingKind::TimePart, u"時刻設定");
    builder.Add(u"時", 0);
    builder.Add(u"分", 0);
    builder.Add(u"秒", 0);
}

}  // namespace

SettingTable MakeSettingTable()
{
    TableBuilder builder;
    builder.List(0, u"録画画素数", {u"1280×720(HD)", u"640×360(SD)"}, 0);
    builder.List(1, u"フレームレート", {u"30 fps", u"15 fps", u"10 fps"}, 0);
    AddLevel(builder, 2, u"LOCK感度設定（X軸レベル）");
    AddLevel(builder, 3, u"LOCK感度設定（Y軸レベル）");
    AddLevel(builder, 4, u"LOCK感度設定（Z軸レベル）");
    AddLevel(builder, 5, u"ドライブアシスト感度設定（アクセル）");
    AddLevel(builder, 6, u"ドライブアシスト感度設定（ブレーキ）");
    AddLevel(builder, 7, u"ドライブアシスト感度設定（ハンドル）");
    builder.List(8, u"ドライブアシスト設定", {u"On", u"Off"}, 0);
    builder.List(9, u"車種設定", {u"普通車", u"大型車"}, 0);
    builder.List(10, u"取付設定", {u"前向き", u"後向き"}, 0);
    AddSoundType(builder);
    builder.List(12, u"録音", {u"On", u"Off"}, 0);
    builder.List(13, u"録画オートスタート", {u"On", u"Off"}, 0);
    builder.List(14, u"セキュリティモード", {u"On", u"Off"}, 1);
    builder.List(15, u"ビデオ出力設定", {u"NTSC", u"PAL"}, 0);
    builder.List(16, u"50/60Hz切替", {u"50 Hz", u"60 Hz"}, 0);
    builder.List(17, u"LOCK後録画継続時間", {u"5 秒", u"10 秒", u"15 秒", u"OFF"}, 0);
    builder.List(kSettingLanguage, u"言語", {u"日本語", u"English"}, 0);
    AddTimeZone(builder);
    AddDateAndTime(builder);
    builder.Start(kSettingAdditionalInfo, SettingKind::Text, u"付加情報");
    builder.Add(u"", 0, true);
    SettingTable table = builder.Take();
    // Setting 9 stays in the table although it is hidden, so its byte still counts in the file
    // length.
    for (SettingEntry& entry : table)
        entry.shown = entry.id != 9;
    return table;
}

// Null when the id is unknown. The pointer goes into the table and is lost once entries are added
// or removed.
SettingEntry* FirstEntryOf(SettingTable& table, int32_t id)
{
    const auto found = std::find_if(table.begin(), table.end(), [id](const SettingEntry& e) { return e.id == id; });
    return found == table.end() ? nullptr : &*found;
}

// Date and time count a byte for each entry, other kinds once per setting. A list with a value
// takes two, its choice and its G value, so the full table gives 20 + 4 + 3 + 6 + 16 = 49.
size_t SettingFileLength(const SettingTable& table)
{
    size_t length = 0;
    for (size_t row = 0; row < table.size(); ++row) {
        const SettingEntry& entry = table[row];
        const bool first = row == 0 || table[row - 1].id != entry.id;
        switch (entry.kind) {
        case SettingKind::DatePart:
        case SettingKind::TimePart: ++length; break;
        case SettingKind::Text: length += first ? kTextBytes : 0; break;
        case SettingKind::ListWithValue: length += first ? 2 : 0; break;
        default: length += first ? 1 : 0; break;
        }
    }
    return length;
}
