/*
 * Decides where the settings file lies and reads and writes the language and folder keys in it.
 * SettingsFilePath works out the path, which callers then pass to the other functions, so nothing
 * about the file is remembered here. The output folder and the CSV folder share one pair of
 * helpers and differ only in their key.
 */
#include "app/SettingsFile.h"

#include "platform/core/CurrentDirectory.h"
#include "platform/core/FatAttributes.h"
#include "platform/core/IniFile.h"
#include "platform/core/Text.h"
#include "platform/core/UserLanguage.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

constexpr char16_t kNoLanguage[] = u"NULL";
constexpr char16_t kConfigFolderName[] = u"OndraViewer";
constexpr char16_t kSeparator = u'/';
constexpr char16_t kFolderSection[] = u"FolderPath";
constexpr char16_t kOutputFolderKey[] = u"Path";
constexpr char16_t kCsvFolderKey[] = u"CsvPath";

// "/mnt/card" becomes "/mnt/card/", and a folder that already ends in the separator is unchanged.
// An empty folder stays empty, as a lone "/" would mean the root.
std::u16string WithSeparator(std::u16string folder)
{
    if (!folder.empty() && folder.back() != kSeparator)
        folder += kSeparator;
    return folder;
}

// Follows the link to the running program, so the folder does not depend on where the program was
// started. If the link cannot be read, the current folder stands in.
std::filesystem::path ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : program.parent_path();
}

// An empty XDG_CONFIG_HOME counts as unset. Without HOME as well, the result is "/.config".
std::u16string ConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg)
        return platform::ToUtf16(xdg);
    const char* home = std::getenv("HOME");
    return platform::ToUtf16(std::string(home ? home : "") + "/.config");
}

// A folder key of the settings' [FolderPath] section; unset, it reads as the working folder.
std::u16string ReadFolderKey(const std::u16string& settingsPath, const char16_t* key)
{
    // Asked anew at each read, so an unset key follows a change of the working folder.
    const std::u16string current = platform::GetCurrentDirectory();
    return platform::GetPrivateProfileString(kFolderSection, key, current.c_str(), settingsPath);
}

// Written with its separator, so that file names can be put after it.
bool WriteFolderKey(const std::u16string& settingsPath, const char16_t* key, std::u16string folder)
{
    folder = WithSeparator(std::move(folder));
    return platform::WritePrivateProfileString(kFolderSection, key, folder.c_str(), settingsPath);
}

}  // namespace

// Touches no file, so the choice depends on the arguments alone. With a configHome of
// "/home/u/.config", a read-only program folder gives
// "/home/u/.config/OndraViewer/Default_Folder.ini".
std::u16string SettingsFilePathFor(const std::u16string& programFolder, bool programFolderWritable,
                                   const std::u16string& configHome)
{
    if (programFolderWritable)
        return WithSeparator(programFolder) + kSettingsFileName;
    return WithSeparator(WithSeparator(configHome) + kConfigFolderName) + kSettingsFileName;
}

std::u16string SettingsFilePath()
{
    const std::filesystem::path folder = ProgramFolder();
    const bool writable = access(folder.c_str(), W_OK) == 0;
    const std::u16string path = SettingsFilePathFor(platform::ToUtf16(folder.string()), writable, ConfigHome());
    // A failure to make the folder is not reported here; the path is returned all the same.
    if (!writable) {
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(platform::ToUtf8(path)).parent_path(), error);
    }
    return path;
}

void HideSettingsFile(const std::u16string& settingsPath)
{
    platform::SetFatHidden(settingsPath);
}

// The default passed for a missing key is the same "NULL" that the file may hold, so both lead to
// the locale's language. "1041x" gives 1041, as reading stops at the first character that is not a
// digit.
uint16_t ReadLanguageId(const std::u16string& settingsPath)
{
    const std::u16string text = platform::GetPrivateProfileString(u"System", u"LanguageID", kNoLanguage, settingsPath);
    if (text == kNoLanguage)
        return platform::GetUserDefaultLangID();
    uint32_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + static_cast<uint32_t>(c - u'0');
    }
    // Keeps the low 16 bits: 66577 becomes 66577 - 65536 = 1041.
    return static_cast<uint16_t>(value);
}

std::u16string ReadOutputFolder(const std::u16string& settingsPath)
{
    return ReadFolderKey(settingsPath, kOutputFolderKey);
}

bool WriteOutputFolder(const std::u16string& settingsPath, std::u16string folder)
{
    return WriteFolderKey(settingsPath, kOutputFolderKey, std::move(folder));
}

std::u16string FolderWithSeparator(std::u16string folder)
{
    return WithSeparator(std::move(folder));
}

std::u16string ReadCsvFolder(const std::u16string& settingsPath)
{
    return ReadFolderKey(settingsPath, kCsvFolderKey);
}

bool WriteCsvFolder(const std::u16string& settingsPath, std::u16string folder)
{
    return WriteFolderKey(settingsPath, kCsvFolderKey, std::move(folder));
}
