#pragma once

#include "main/RecordTable.h"
#include "main/RecordTexts.h"

#include <cstdint>
#include <optional>
#include <string>

// The recording list as a CSV file for the spreadsheet programs of the recorder's home market:
// code page 932 throughout, a fixed Japanese title line, then one unquoted row per recording.

// One recording's row: file number, trigger, resolution, frame rate, date, start time, length and
// size, ending in CR LF. A start time without a local form is written as dashes.
std::u16string CsvRow(const Strings& strings, const RecordEntry& record, const std::u16string& fileNumber);

// "Dv_%Y%m%d_%H%M%S.csv" of the list's first start time in local time; of `now` when that time
// has no local form.
std::u16string CsvFileName(int64_t firstStart, int64_t now);

// The file's bytes: the title line and every recording's row, in code page 932. None when the
// system cannot write that code page.
std::optional<std::string> CsvContent(const Strings& strings, const RecordTable& table);

enum class CsvOutcome { Written, NoRecordings, NotWritten };
struct CsvResult {
    CsvOutcome outcome = CsvOutcome::NotWritten;
    std::u16string path;  // the file, once it has a name
    std::string reason;   // the system's reason when the file was not written
};
// Writes the list into `folder` (which ends in a separator), replacing a file of the same name.
// An empty list writes nothing.
CsvResult WriteRecordingCsv(const std::u16string& folder, const Strings& strings, const RecordTable& table,
                            int64_t now);
