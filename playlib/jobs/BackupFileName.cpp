/*
 * Names backup files: target "trip" with 15 recordings and part 1 gives "trip-1.avi"; with 14,
 * part is ignored.
 */
#include "jobs/BackupFileName.h"

#include <string>

std::u16string BackupFileName(const std::u16string& target, int groupCount, int part)
{
    if (groupCount <= kRecordingsPerBackupFile)
        return target + u".avi";
    std::u16string name = target + u"-";
    for (char c : std::to_string(part))
        name.push_back(static_cast<char16_t>(c));
    return name + u".avi";
}
