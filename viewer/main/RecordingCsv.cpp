#include "main/RecordingCsv.h"

#include "main/RecorderTime.h"

#include "platform/core/CodePage932.h"
#include "platform/core/RegularFile.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/Text.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The title the spreadsheet programs expect, whatever the UI language: 88 bytes in code page 932.
constexpr char16_t kTitle[] =
    u"ファイルNo.,録画トリガー,録画サイズ,フレームレート,日付,開始時刻,録画時間,データサイズ\r\n";
constexpr char16_t kNoDate[] = u"----/--/--";
constexpr char16_t kNoTime[] = u"--:--:--";
constexpr uint8_t kBrokenRecording = 1;
constexpr int64_t kSecondsPerHour = 3600;
constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kHoursPerDay = 24;

std::u16string Number(int value)
{
    return platform::ToUtf16(std::to_string(value));
}

// The recorder's date bytes that formed no time are kept as -1, and no recording is older than
// 1970: a negative start has no local form, nor has a time the system cannot convert.
std::u16string LocalOr(int64_t time, const char* pattern, const char16_t* dashes)
{
    const std::u16string text = time < 0 ? std::u16string() : LocalTimeText(time, pattern);
    return text.empty() ? dashes : text;
}

// hh:mm:ss of the recording's whole seconds, the hours being those of the day part.
std::u16string LengthText(const RecordEntry& record)
{
    if (record.repairable == kBrokenRecording)
        return kNoTime;
    const int64_t seconds = record.end > record.start ? record.end - record.start : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / kSecondsPerHour % kHoursPerDay),
                  static_cast<int>(seconds / kSecondsPerMinute % kSecondsPerMinute),
                  static_cast<int>(seconds % kSecondsPerMinute));
    return platform::ToUtf16(text);
}

// The file goes whole into the folder the person chose, or not at all: a folder that has gone is
// not made again, and a FIFO or device put at the file's name is left alone rather than waited on.
// The system's reason when it was not written.
std::optional<std::string> WriteCsvFile(const std::u16string& folder, const std::u16string& path,
                                        const std::string& bytes)
{
    const std::string file = platform::ToUtf8(path);
    const std::filesystem::path chosen(platform::ToUtf8(folder));
    std::error_code error;
    if (!std::filesystem::is_directory(chosen, error))
        return platform::FileFailureReason(file, std::filesystem::exists(chosen, error) ? ENOTDIR : ENOENT);
    if (!platform::ReplaceFileContents(file, bytes))
        return platform::FileFailureReason(file, errno);
    return std::nullopt;
}

}  // namespace

std::u16string CsvRow(const Strings& strings, const RecordEntry& record, const std::u16string& fileNumber)
{
    const int sizeMiB = record.repairable == kBrokenRecording ? 0 : record.sizeMiB;
    return fileNumber + u"," + TriggerText(strings, record) + u"," + ResolutionText(record.resolution) + u"," +
           Number(record.frameRate) + u"fps," + LocalOr(record.start, "%Y/%m/%d", kNoDate) + u"," +
           LocalOr(record.start, "%H:%M:%S", kNoTime) + u"," + LengthText(record) + u"," + Number(sizeMiB) + u"MB\r\n";
}

std::u16string CsvFileName(int64_t firstStart, int64_t now)
{
    constexpr char kPattern[] = "Dv_%Y%m%d_%H%M%S.csv";
    const std::u16string named = firstStart < 0 ? std::u16string() : LocalTimeText(firstStart, kPattern);
    return named.empty() ? LocalTimeText(now, kPattern) : named;
}

std::optional<std::string> CsvContent(const Strings& strings, const RecordTable& table)
{
    const platform::CodePage932Encoder encoder;
    if (!encoder.Ready())
        return std::nullopt;
    std::string content = encoder.Encode(kTitle);
    const std::vector<std::u16string> numbers = FileNumbers(table);
    for (int i = 0; i < table.Count(); ++i)
        content += encoder.Encode(CsvRow(strings, table[i], numbers[static_cast<size_t>(i)]));
    return content;
}

CsvResult WriteRecordingCsv(const std::u16string& folder, const Strings& strings, const RecordTable& table, int64_t now)
{
    if (table.Count() == 0)
        return {CsvOutcome::NoRecordings, {}, {}};
    const std::u16string path = folder + CsvFileName(table[0].start, now);
    const std::optional<std::string> content = CsvContent(strings, table);
    if (!content)
        return {CsvOutcome::NotWritten, path, {}};
    const std::optional<std::string> failure = WriteCsvFile(folder, path, *content);
    return {failure ? CsvOutcome::NotWritten : CsvOutcome::Written, path, failure.value_or(std::string())};
}
