// Reading and writing the viewer's settings in a file near the largest the program reads: the
// file is read once and held, so a read costs a look-up, not a parse of the whole file.

#include <benchmark/benchmark.h>

#include "platform/core/IniDocument.h"
#include "platform/core/IniFile.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

namespace {

constexpr char kFiller[] = "note=a line of a section the viewer does not read\n";

// The viewer's sections after other sections that fill the file to just under the limit.
std::string LargeSettings()
{
    std::string text = "[Other]\n";
    const std::string tail = "[System]\nLanguageID=1033\n[GoogleMap]\nEnable=1\n[FolderPath]\nPath=/tmp/\n";
    while (text.size() + sizeof kFiller + tail.size() < platform::kMaxSettingsFileBytes)
        text += kFiller;
    return text + tail;
}

class SettingsFile {
public:
    SettingsFile() { platform::ReplaceFileContents(m_dir.File("Default_Folder.ini"), LargeSettings()); }
    std::u16string Path() const { return platform::ToUtf16(m_dir.File("Default_Folder.ini")); }

private:
    testsupport::TempDir m_dir;
};

void ReadAKeyOfTheHeldFile(benchmark::State& state)
{
    const SettingsFile file;
    const std::u16string path = file.Path();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::GetPrivateProfileString(u"FolderPath", u"Path", u"", path));
}

// What every read cost when each one read and parsed the whole file.
void ReadAKeyByParsingTheWholeFile(benchmark::State& state)
{
    const SettingsFile file;
    const std::string path = platform::ToUtf8(file.Path());
    for (auto _ : state) {
        std::string bytes;
        platform::ReadWholeFile(path, platform::kMaxSettingsFileBytes, &bytes);
        benchmark::DoNotOptimize(platform::IniDocument::Parse(bytes).Get(u"FolderPath", u"Path"));
    }
}

void WriteAKey(benchmark::State& state)
{
    const SettingsFile file;
    const std::u16string path = file.Path();
    bool on = false;
    for (auto _ : state) {
        on = !on;
        benchmark::DoNotOptimize(platform::WritePrivateProfileString(u"GoogleMap", u"Enable", on ? u"1" : u"0", path));
    }
}

}  // namespace

BENCHMARK(ReadAKeyOfTheHeldFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReadAKeyByParsingTheWholeFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(WriteAKey)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
