/*
 * Decides which recordings the list shows and writes the texts of its rows and size label.
 * ListBackupRows walks the table once, lets Listed filter it and numbers what passes. Each row
 * carries its table index, since row and table positions part as soon as a recording is filtered
 * out. Nothing is kept between calls.
 */
#include "dialogs/backup/BackupRows.h"

#include "platform/core/Text.h"

#include <cstdio>

namespace {

constexpr char16_t kUnknownEnd[] = u"??: ??: ??";
constexpr char16_t kUnknownSize[] = u"?   MB";
constexpr char16_t kNoSize[] = u"1  MB";
constexpr int kLockedImage = 1;
constexpr size_t kTextRoom = 32;

std::u16string Utf16Of(const char* text, int length)
{
    // A negative length is snprintf's error result and gives an empty text; cast unchecked it
    // would become a huge size.
    return platform::ToUtf16(std::string_view(text, length > 0 ? static_cast<size_t>(length) : 0));
}

// "%d" with a repair row's group number.
std::u16string RepairId(int groupNumber)
{
    char text[kTextRoom];
    return Utf16Of(text, std::snprintf(text, sizeof text, "%d", groupNumber));
}

std::u16string RowId(int groupNumber, int running)
{
    char text[kTextRoom];
    return Utf16Of(text, std::snprintf(text, sizeof text, "%02d-%03d", groupNumber, running));
}

std::u16string SizeText(int megabytes)
{
    char text[kTextRoom];
    return Utf16Of(text, std::snprintf(text, sizeof text, "%d  MB", megabytes));
}

bool Listed(const BackupRecording& recording, BackupMode mode, int selectedGroup, BackupListing listing)
{
    if (mode == BackupMode::Repair)
        return recording.repairable;
    if (listing == BackupListing::All)
        return true;
    const bool lockedOnly = mode == BackupMode::Unlock && listing == BackupListing::ForJob;
    return recording.group == selectedGroup && (!lockedOnly || recording.locked);
}

}  // namespace

std::vector<BackupRow> ListBackupRows(const std::vector<BackupRecording>& recordings, BackupMode mode,
                                      int selectedGroup, BackupListing listing)
{
    std::vector<BackupRow> rows;
    // Groups count from 0, so -1 matches none and the first listed row starts at 1.
    int previousGroup = -1;
    int running = 0;
    for (size_t entry = 0; entry < recordings.size(); ++entry) {
        const BackupRecording& recording = recordings[entry];
        if (!Listed(recording, mode, selectedGroup, listing))
            continue;
        // Counts listed rows, not table entries: when a group's first recording is filtered out,
        // its second gets number 1. Listed groups 0, 0, 1 give 01-001, 01-002, 02-001. A group
        // that came back after another would start at 1 again, so unique ids need each group's
        // recordings together in the table.
        running = recording.group == previousGroup ? running + 1 : 1;
        previousGroup = recording.group;
        BackupRow row;
        row.entry = static_cast<int>(entry);
        row.start = recording.start;
        if (mode == BackupMode::Repair) {
            row.id = RepairId(recording.group + 1);
            row.end = kUnknownEnd;
        } else {
            row.id = RowId(recording.group + 1, running);
            row.end = recording.end;
            row.image = recording.locked ? kLockedImage : 0;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::u16string SizeLabelText(BackupMode mode, const std::vector<double>& checkedSizes)
{
    if (checkedSizes.empty() || mode == BackupMode::Repair)
        return kUnknownSize;
    double total = 0.0;
    for (const double size : checkedSizes)
        total += size;
    if (total <= 0.0)
        return kNoSize;
    // The cast drops the fraction, so a total of 12.9 shows as 12.
    return SizeText(static_cast<int>(total));
}
