#pragma once

#include <cstdint>
#include <string>

// "Default_Folder.ini", the viewer's one settings file. It lies beside the program, so a viewer
// run from the recorder's card keeps its settings on the card; when the program's folder cannot
// be written, the user's configuration folder holds it instead.

constexpr char16_t kSettingsFileName[] = u"Default_Folder.ini";

// Where the file lies for a program folder: the program folder when it is writable, else
// `configHome`/OndraViewer/ (configHome: $XDG_CONFIG_HOME, or ~/.config when that is unset).
std::u16string SettingsFilePathFor(const std::u16string& programFolder, bool programFolderWritable,
                                   const std::u16string& configHome);
// The file of this program; makes the configuration folder when the file has to go there.
std::u16string SettingsFilePath();

// The folder choices and the map options hide the file after writing it, as the recorder's card
// (a FAT volume) shows it to its owner; elsewhere files have no such attribute and nothing
// changes.
void HideSettingsFile(const std::u16string& settingsPath);

// [System] LanguageID: "NULL" (exact) or no value gives the user's language from the locale,
// any other text its leading decimal digits (0 when there are none) kept to 16 bits.
uint16_t ReadLanguageId(const std::u16string& settingsPath);

// [FolderPath] Path: the output folder; the current folder when the file holds none.
std::u16string ReadOutputFolder(const std::u16string& settingsPath);
// Stores a chosen folder with a trailing separator; false when the file cannot be written.
bool WriteOutputFolder(const std::u16string& settingsPath, std::u16string folder);
// A folder as the file stores it: with one trailing separator.
std::u16string FolderWithSeparator(std::u16string folder);
// [FolderPath] CsvPath: the folder the recording list was last written to; the current folder
// when the file holds none.
std::u16string ReadCsvFolder(const std::u16string& settingsPath);
// Stores a chosen folder with a trailing separator; false when the file cannot be written.
bool WriteCsvFolder(const std::u16string& settingsPath, std::u16string folder);
