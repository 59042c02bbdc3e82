// The viewer's settings file "Default_Folder.ini" as the viewer reads and writes it: the input is
// the whole file. Every value the viewer reads at start-up is read (the UI language, the output and
// CSV folders, the map and G-sensor view switches, the map's show-info, tile and probe settings);
// then the file is written the way the main window and the ToolBox write it back (a view switch
// turned, the folders chosen) and read again.
//
// Besides the sanitizers, the target checks what the viewer relies on: the file's text is kept
// byte for byte when nothing is set; every write is taken; a value written reads back as written;
// and every value the writes did not touch reads as it did before them.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "map/MapProbeSetting.h"
#include "map/MapStateRecord.h"
#include "map/MapTileSource.h"
#include "app/SettingsFile.h"
#include "platform/core/IniDocument.h"
#include "platform/core/IniFile.h"
#include "platform/core/Text.h"
#include "support/FuzzTarget.h"
#include "support/ScratchFolder.h"

namespace {

void Check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "SettingsFileFuzz: %s\n", what);
        std::abort();
    }
}

using Key = std::pair<std::u16string, std::u16string>;

// Every value the viewer reads from the file, by section and key.
const std::vector<Key>& ViewerKeys()
{
    static const std::vector<Key> keys = {
        {u"System", u"LanguageID"}, {u"FolderPath", u"Path"},  {u"FolderPath", u"CsvPath"},
        {u"GoogleMap", u"Enable"},  {u"GoogleMap", u"Select"}, {u"GoogleMap", u"ShowInfo"},
        {u"GSensor", u"Enable"},    {u"Map", u"TileUrl"},      {u"Map", u"TileAttribution"},
        {u"Map", u"ProbeUrl"},
    };
    return keys;
}

constexpr char16_t kMissing[] = u"\x1F(missing)";

std::map<Key, std::u16string> ReadAll(const std::u16string& path)
{
    std::map<Key, std::u16string> values;
    for (const Key& key : ViewerKeys())
        values[key] = platform::GetPrivateProfileString(key.first.c_str(), key.second.c_str(), kMissing, path);
    return values;
}

// What the viewer derives from the values at start-up; only run for the sanitizers' sake.
void ReadAsTheViewer(const std::u16string& path)
{
    ReadLanguageId(path);
    ReadOutputFolder(path);
    ReadCsvFolder(path);
    ReadMapShowInfo(path);
    ReadMapProbeUrl(path);
    mappage::ReadMapTileSource(path);
    platform::GetPrivateProfileInt(u"GoogleMap", u"ShowInfo", 0, path);
}

// The input becomes the file as a new file put in the old one's place, so that the settings
// reader sees a changed file even when two inputs of one size come within one clock tick.
bool PutFile(const std::string& path, const uint8_t* data, size_t size)
{
    const std::string next = path + ".next";
    {
        std::ofstream out(next, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out)
            return false;
    }
    std::error_code error;
    std::filesystem::rename(next, path, error);
    return !error;
}

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Folder {
    std::string path = fuzz::MakeScratchFolder();
    ~Folder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

// The writes the viewer makes to the file after reading it, and the values they leave.
struct Write {
    Key key;
    std::u16string value;
};

const std::vector<Write>& ViewerWrites()
{
    static const std::vector<Write> writes = {
        {{u"GoogleMap", u"Enable"}, u"0"},
        {{u"GSensor", u"Enable"}, u"1"},
        {{u"FolderPath", u"Path"}, u"/media/backup/"},
        {{u"FolderPath", u"CsvPath"}, u"/home/user/lists/"},
        {{u"GoogleMap", u"ShowInfo"}, u"1"},
    };
    return writes;
}

bool WriteAsTheViewer(const std::u16string& path)
{
    bool taken = platform::WritePrivateProfileString(u"GoogleMap", u"Enable", u"0", path);
    taken = platform::WritePrivateProfileString(u"GSensor", u"Enable", u"1", path) && taken;
    taken = WriteOutputFolder(path, u"/media/backup") && taken;
    taken = WriteCsvFolder(path, u"/home/user/lists/") && taken;
    taken = platform::WritePrivateProfileString(u"GoogleMap", u"ShowInfo", u"1", path) && taken;
    return taken;
}

}  // namespace

bool fuzz::MakeSeeds(const std::string& directory)
{
    Folder folder;
    const std::string file = folder.path + "/Default_Folder.ini";
    const std::u16string path = platform::ToUtf16(file);
    // A file as the viewer leaves it after its first run and a chosen folder.
    WriteOutputFolder(path, u"/media/カード/backup");
    platform::WritePrivateProfileString(u"System", u"LanguageID", u"1041", path);
    platform::WritePrivateProfileString(u"GoogleMap", u"Enable", u"1", path);
    platform::WritePrivateProfileString(u"GoogleMap", u"Select", u"0", path);
    platform::WritePrivateProfileString(u"GSensor", u"Enable", u"1", path);
    platform::WritePrivateProfileString(u"Map", u"TileUrl", u"http://127.0.0.1:8080/{z}/{x}/{y}.png", path);
    platform::WritePrivateProfileString(u"Map", u"TileAttribution", u"© tiles", path);
    const std::string plain = Bytes(file);
    if (plain.empty() || !WriteSeed(directory, "viewer", std::vector<uint8_t>(plain.begin(), plain.end())))
        return false;

    // The same text as a person's editor may keep it: CR LF, a mark, comments, quotes, blanks.
    std::string edited = "\xEF\xBB\xBF; written by hand\r\n";
    for (const char c : plain)
        edited += c == '\n' ? std::string("\r\n") : std::string(1, c);
    edited += "[FolderPath]\r\n  CsvPath = \"/tmp/lists/\"  \r\n# end";
    if (!WriteSeed(directory, "edited", std::vector<uint8_t>(edited.begin(), edited.end())))
        return false;

    // UTF-16 with its mark, as some editors save it, with an odd last byte.
    std::string wide = "\xFF\xFE";
    for (const char16_t c : platform::ToUtf16(plain)) {
        wide += static_cast<char>(c & 0xFF);
        wide += static_cast<char>(c >> 8);
    }
    wide += 'x';
    return WriteSeed(directory, "utf16", std::vector<uint8_t>(wide.begin(), wide.end()));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Folder folder;
    static const std::string file = folder.path + "/Default_Folder.ini";
    static const std::u16string path = platform::ToUtf16(file);

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Check(platform::IniDocument::Parse(bytes).Serialize() == bytes, "the text is not kept byte for byte");

    if (!PutFile(file, data, size))
        return 0;
    ReadAsTheViewer(path);
    const std::map<Key, std::u16string> before = ReadAll(path);

    Check(WriteAsTheViewer(path), "a write of the viewer was refused");
    ReadAsTheViewer(path);
    std::map<Key, std::u16string> expected = before;
    for (const Write& write : ViewerWrites())
        expected[write.key] = write.value;
    const std::map<Key, std::u16string> after = ReadAll(path);
    for (const Key& key : ViewerKeys()) {
        if (after.at(key) == expected.at(key))
            continue;
        std::fprintf(stderr, "SettingsFileFuzz: [%s] %s reads \"%s\" after the writes, not \"%s\"\n",
                     platform::ToValidUtf8(key.first).c_str(), platform::ToValidUtf8(key.second).c_str(),
                     platform::ToValidUtf8(after.at(key)).c_str(), platform::ToValidUtf8(expected.at(key)).c_str());
        std::abort();
    }
    return 0;
}
