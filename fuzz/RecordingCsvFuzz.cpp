// The recording list's CSV export: the input is the UI language and "now", then the records of a
// recording list as the library hands them to the viewer; the main window's table is loaded from
// them, and the list is written as CSV into a folder, as the export command does.
//
// Input (little endian): bytes 0-1 the UI language id, bytes 2-9 the time "now" (seconds since
// 1970), then 32 bytes per recording: the library's record of it up to its frame count.
//
// Besides the sanitizers, the target checks what the spreadsheet programs rely on: the file is
// the title line and one line per recording, each ended by CR LF, each of eight fields; its name
// is "Dv_", eight digits, "_", six digits and ".csv"; the file written holds exactly the content.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/LangStrings.h"
#include "main/RecordTable.h"
#include "main/RecorderTime.h"
#include "main/RecordingCsv.h"
#include "platform/core/Text.h"
#include "support/FuzzTarget.h"
#include "support/ScratchFolder.h"

namespace {

void Check(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "RecordingCsvFuzz: %s\n", what);
        std::abort();
    }
}

constexpr size_t kHeadBytes = 10;
// A record as the library fills it before the path: the header fields and the frame count.
constexpr size_t kRecordBytes = 32;
constexpr size_t kCsvFields = 8;
constexpr char kNamePattern[] = "Dv_dddddddd_dddddd.csv";

struct Input {
    uint16_t language = kEnglishLanguage;
    int64_t now = 0;
    std::vector<WZFileInfo> records;
};

Input Parse(const uint8_t* data, size_t size)
{
    Input input;
    uint8_t head[kHeadBytes] = {};
    std::memcpy(head, data, std::min(size, kHeadBytes));
    std::memcpy(&input.language, head, sizeof input.language);
    std::memcpy(&input.now, head + sizeof input.language, sizeof input.now);
    for (size_t at = kHeadBytes; at + kRecordBytes <= size; at += kRecordBytes) {
        WZFileInfo info{};
        std::memcpy(&info, data + at, kRecordBytes);
        info.path = u"/card/DCIM/REC.AVI";
        input.records.push_back(info);
    }
    return input;
}

// A recording of the recorder's own kind: 30 frames a second from 2024-05-17 08:15:00.
WZFileInfo Recording(uint8_t minute, uint32_t frames, uint8_t state, uint8_t resolution, uint8_t fps)
{
    WZFileInfo info{};
    info.kind = 1;
    info.width = 1920;
    info.height = 1080;
    info.resolutionClass = resolution;
    info.framesPerSecond = fps;
    const uint8_t start[6] = {24, 5, 17, 8, minute, 0};
    std::memcpy(info.startTime, start, sizeof start);
    info.sizeMiB = static_cast<uint16_t>(frames / 8);
    info.state = state;
    info.totalFrames = frames;
    return info;
}

bool MatchesName(const std::u16string& name)
{
    const std::string text = platform::ToUtf8(name);
    if (text.size() != sizeof kNamePattern - 1)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kNamePattern[i] == 'd' ? !digit : text[i] != kNamePattern[i])
            return false;
    }
    return true;
}

// Code page 932's second bytes never take the values of ',', CR or LF: they count as bytes.
void CheckLines(const std::string& content, int recordings)
{
    int lines = 0;
    size_t start = 0;
    while (start < content.size()) {
        const size_t end = content.find("\r\n", start);
        Check(end != std::string::npos, "a line does not end in CR LF");
        const std::string line = content.substr(start, end - start);
        Check(line.find_first_of("\r\n") == std::string::npos, "a line holds a line break");
        Check(static_cast<size_t>(std::count(line.begin(), line.end(), ',')) == kCsvFields - 1,
              "a line has not its eight fields");
        ++lines;
        start = end + 2;
    }
    Check(lines == recordings + 1, "not one line per recording after the title");
}

struct Folder {
    std::string path = fuzz::MakeScratchFolder();
    ~Folder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
};

std::string Bytes(const std::u16string& path)
{
    std::ifstream in(platform::ToUtf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> Serialize(uint16_t language, int64_t now, const std::vector<WZFileInfo>& records)
{
    std::vector<uint8_t> bytes(kHeadBytes);
    std::memcpy(bytes.data(), &language, sizeof language);
    std::memcpy(bytes.data() + sizeof language, &now, sizeof now);
    for (const WZFileInfo& info : records) {
        const auto* record = reinterpret_cast<const uint8_t*>(&info);
        bytes.insert(bytes.end(), record, record + kRecordBytes);
    }
    return bytes;
}

}  // namespace

bool fuzz::MakeSeeds(const std::string& directory)
{
    constexpr int64_t kMay2024 = 1715933700;
    constexpr uint16_t kJapanese = 1041;
    // A group of three, a locked recording, a parking one and a broken one.
    std::vector<WZFileInfo> card = {Recording(15, 1800, 0, 1, 30),  Recording(16, 1800, 0, 1, 30),
                                    Recording(17, 905, 0, 1, 30),   Recording(30, 600, 0x08, 2, 15),
                                    Recording(40, 300, 0x10, 6, 5), Recording(50, 0, 0, 1, 30)};
    card.back().noFrames = 1;
    std::vector<WZFileInfo> undated = {Recording(15, 1800, 0x02, 3, 30)};
    undated.front().startTime[1] = 13;
    return WriteSeed(directory, "card", Serialize(kEnglishLanguage, kMay2024, card)) &&
           WriteSeed(directory, "card-japanese", Serialize(kJapanese, kMay2024, card)) &&
           WriteSeed(directory, "undated", Serialize(kEnglishLanguage, kMay2024, undated));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Folder folder;
    const Input input = Parse(data, size);
    const Strings strings = [&input](uint32_t id) { return LoadLangStringFor(input.language, id); };
    RecordTable table;
    size_t next = 0;
    const WZFileInfo* first = input.records.empty() ? nullptr : &input.records.front();
    const RecordTable::LoadResult loaded = table.Load(first, [&input, &next](const WZFileInfo*) {
        return ++next < input.records.size() ? &input.records[next] : nullptr;
    });
    if (loaded != RecordTable::LoadResult::Loaded)
        return 0;

    const std::optional<std::string> content = CsvContent(strings, table);
    Check(content.has_value(), "the code page has no converter");
    CheckLines(*content, table.Count());
    Check(table[0].start < 0 || MatchesName(CsvFileName(table[0].start, input.now)),
          "the file's name is not the recorder's pattern");

    const CsvResult written = WriteRecordingCsv(platform::ToUtf16(folder.path + "/"), strings, table, input.now);
    if (written.outcome == CsvOutcome::Written) {
        Check(Bytes(written.path) == *content, "the file written is not the content");
        std::error_code error;
        std::filesystem::remove(platform::ToUtf8(written.path), error);
    }
    return 0;
}
