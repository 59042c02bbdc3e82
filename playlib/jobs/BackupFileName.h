#pragma once

#include <string>

// Recordings per backup file; a larger group is split into numbered parts.
constexpr int kRecordingsPerBackupFile = 14;

// "<target>.avi" for a group of at most 14 recordings, else "<target>-<part>.avi" (parts from 0).
std::u16string BackupFileName(const std::u16string& target, int groupCount, int part);
