#pragma once

#include "platform/core/ReplaceFile.h"

#include <cstdint>
#include <string>

namespace platform {

// Private-profile files: the program's settings as "[section]" and "key=value" lines in a
// UTF-8 text file (see IniDocument). Section and key names match without regard to case. The
// calls are safe from any thread of the process.
//
// A file is read once and held; it is read again only when the system says it has changed
// since. A write changes the held text and replaces the file with it, so that every byte the
// write did not set stays as it was. A file that is not a regular file, is larger than
// kMaxSettingsFileBytes or cannot be read is not used: reads answer the defaults and writes are
// refused, so that it stays as it is.

// The value, or `defaultValue` (null: empty) when the file, section or key is missing.
std::u16string GetPrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                                       const std::u16string& path);
// The value's leading decimal digits (after an optional sign) as a number: 0 when it has none,
// `defaultValue` when the file, section or key is missing.
int GetPrivateProfileInt(const char16_t* section, const char16_t* key, int defaultValue, const std::u16string& path);
// Sets the key (creating the file and the section as needed); a null value removes the key, a
// null key the whole section. The file is replaced whole (never left half-written). False when
// the file cannot be written or is not used (above), a name is empty, or a name or value would
// break the file's lines (a line end, a key with '=' or starting with '[' or ';', a section
// with ']').
bool WritePrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                               const std::u16string& path);
// How the file was found: Read or Missing when it is used, the reason otherwise.
FileRead GetPrivateProfileFileState(const std::u16string& path);

}  // namespace platform
