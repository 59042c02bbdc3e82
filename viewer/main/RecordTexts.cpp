/*
 * Builds the texts and column widths the main window shows for its recordings, keeping no state
 * between calls. Translated words come from the caller's Strings function, while numbers and units
 * are put together here by Format. GridCellText takes the file number ready-made, because that
 * number depends on the recording's place in its group, which FileNumbers finds by walking the
 * whole table.
 */
#include "main/RecordTexts.h"
#include "main/MainStringIds.h"

#include "main/RecorderTime.h"

#include "platform/core/Text.h"

#include <array>
#include <cstdio>

namespace {

using namespace MainString;

constexpr uint8_t kParkingFrameRate = 5;
constexpr uint8_t kManualLock = 0x02;
constexpr uint8_t kEventLock = 0x08;
constexpr uint8_t kBrokenRecording = 1;
constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kHoursPerDay = 24;
constexpr int kFramelessGroupMiB = 1;
constexpr int kDesignedWidthBeside = 17;

constexpr std::array<uint32_t, kGridColumns> kHeadings = {
    kGridFileNumber, kGridTrigger, kGridResolution, kFrameRateLabel, kGridDate, kGridStartTime, kGridSpan, kGridSize};
constexpr std::array<int, kGridColumns> kNominalWidths = {100, 120, 100, 110, 100, 130, 130, 110};

enum class GridColumn : int { FileNumber, Trigger, Resolution, FrameRate, Date, StartTime, Span, Size };

template <typename... Args>
std::u16string Format(const char* pattern, Args... args)
{
    // Patterns must produce fewer than 64 characters, since snprintf returns the length it wanted
    // and not the length it stored. A negative result, its error sign, becomes an empty text.
    char text[64];
    const int length = std::snprintf(text, sizeof text, pattern, args...);
    return platform::ToUtf16(std::string_view(text, length > 0 ? static_cast<size_t>(length) : 0));
}

// hh:mm:ss of a span, the hours being those of the day part.
std::u16string SpanText(int64_t seconds)
{
    // Whole days drop out: 90061 seconds are 25 hours, 1 minute and 1 second, and show as
    // 01:01:01.
    const int64_t hours = seconds / kSecondsPerHour % kHoursPerDay;
    const int64_t minutes = seconds / kSecondsPerMinute % kSecondsPerMinute;
    return Format("%02d:%02d:%02d ", static_cast<int>(hours), static_cast<int>(minutes),
                  static_cast<int>(seconds % kSecondsPerMinute));
}

// A recording without frames has no end, and so no span.
int64_t SpanOf(const RecordEntry& record)
{
    return record.end > record.start ? record.end - record.start : 0;
}

}  // namespace

GroupLabel GroupRowLabel(const Strings& strings, int number, const RecordEntry& head)
{
    GroupLabel label{Format("%03d", number), GroupImage::Normal};
    // A lock wins over a broken head recording: only one suffix and one image are ever given.
    if (IsLocked(head)) {
        label.text += strings(kLockedSuffix);
        label.image = GroupImage::Locked;
    } else if (head.repairable != 0) {
        label.text += strings(kRepairableSuffix);
        label.image = GroupImage::Repairable;
    }
    return label;
}

std::u16string ResolutionText(uint8_t resolution)
{
    static const std::array<const char16_t*, 7> kNames = {u"", u"HD", u"VGA", u"NTSC", u"PAL", u"2CH", u"SD"};
    // The type is the index into the names, so their order must not change; type 0 and those past
    // the end give an empty text.
    return resolution < kNames.size() ? kNames[resolution] : u"";
}

std::u16string TriggerText(const Strings& strings, const RecordEntry& record)
{
    const bool shock = (record.lockFlags & kEventLock) != 0;
    const bool manual = (record.lockFlags & kManualLock) != 0;
    // The parking frame rate is tested first, so a manual lock on a parking recording does not
    // show in its text.
    if (record.frameRate == kParkingFrameRate)
        return strings(shock ? kParkingShock : kParkingNormal);
    if (shock && manual)
        return strings(kShockManual);
    if (manual)
        return strings(kManual);
    return shock ? strings(kShock) : u"";
}

std::u16string GroupLengthText(double seconds)
{
    if (seconds < 0)
        return {};
    const auto whole = static_cast<int64_t>(seconds);
    // Unlike SpanText, the hours are not wrapped at a day: 90061 seconds show as 25:01:01.
    const int64_t hours = whole / kSecondsPerHour;
    const int64_t rest = whole - kSecondsPerHour * hours;
    const int64_t minutes = rest / kSecondsPerMinute;
    return Format("%02d:%02d:%02d", static_cast<int>(hours), static_cast<int>(minutes),
                  static_cast<int>((rest - kSecondsPerMinute * minutes) % kSecondsPerMinute));
}

std::u16string GroupSizeText(double seconds, double sizeMiB)
{
    if (seconds < 0)
        return {};
    return Format("%d MB", seconds > 0 ? static_cast<int>(sizeMiB) : kFramelessGroupMiB);
}

std::vector<std::u16string> FileNumbers(const RecordTable& table)
{
    std::vector<std::u16string> numbers;
    int counter = 1;
    for (int i = 0; i < table.Count(); ++i) {
        numbers.push_back(Format("%02d-%03d", table[i].group + 1, counter));
        // Looks one recording ahead so the count starts again at 1 with each group: groups 0, 0, 1
        // give 01-001, 01-002 and 02-001.
        const bool sameGroupNext = i + 1 < table.Count() && table[i + 1].group == table[i].group;
        counter = sameGroupNext ? counter + 1 : 1;
    }
    return numbers;
}

std::u16string GridHeading(const Strings& strings, int column)
{
    if (column < 0 || column >= kGridColumns)
        return {};
    std::u16string heading = strings(kHeadings[static_cast<size_t>(column)]);
    // The frame-rate label ends with a colon that a heading does not want.
    if (column == static_cast<int>(GridColumn::FrameRate) && !heading.empty())
        heading.pop_back();
    return heading;
}

std::u16string GridCellText(const Strings& strings, int column, const RecordEntry& record,
                            const std::u16string& fileNumber)
{
    // Only the value 1 replaces the trigger text, whereas any non-zero value blanks the span and
    // shows a size of 0 MB.
    const bool broken = record.repairable == kBrokenRecording;
    switch (static_cast<GridColumn>(column)) {
    case GridColumn::FileNumber: return fileNumber;
    case GridColumn::Trigger: return broken ? strings(kBroken) : TriggerText(strings, record);
    case GridColumn::Resolution: return ResolutionText(record.resolution);
    case GridColumn::FrameRate: return Format("%d fps", record.frameRate);
    case GridColumn::Date: return LocalTimeText(record.start, " %Y/%m/%d ");
    case GridColumn::StartTime: return LocalTimeText(record.start, "%H:%M:%S ");
    case GridColumn::Span: return record.repairable ? u"---:---:--- " : SpanText(SpanOf(record));
    case GridColumn::Size: return Format("%d MB", record.repairable ? 0 : record.sizeMiB);
    }
    // Reached for a column number that matches none of the cases, which gives an empty cell.
    return {};
}

int GridColumnWidth(int column, int clientWidth, int scrollBarWidth)
{
    // The width check also keeps the divisor below above zero.
    if (column < 0 || column >= kGridColumns || clientWidth <= kDesignedWidthBeside)
        return 0;
    // Multiplying first keeps the precision of the integer division. With a client width of 917
    // and a scroll bar of 17, the first column gets 900 * 100 / 900 = 100; a scroll bar of 27
    // makes it 890 * 100 / 900 = 98.
    return (clientWidth - scrollBarWidth) * kNominalWidths[static_cast<size_t>(column)] /
           (clientWidth - kDesignedWidthBeside);
}

std::u16string CheckedSizeText(const std::vector<RecordTable::GroupTotal>& totals, const std::vector<bool>& ticked)
{
    if (ticked.empty())
        return u"?MB";
    double sum = 0.0;
    // Stops at the shorter list, so a tick without a matching total adds nothing. Rows with no
    // tick at all give 0MB, not the question mark.
    for (size_t row = 0; row < ticked.size() && row < totals.size(); ++row)
        if (ticked[row])
            sum += totals[row].sizeMiB;
    return Format("%dMB", static_cast<int>(sum));
}
