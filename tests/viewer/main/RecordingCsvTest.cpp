/*
 * Checks the list of recordings written as a CSV file, from a single row up to the file on disk.
 * The table kRows holds each recording beside the exact row expected for it, and Shapes and
 * AllRows split it into the input and the expected output, so a new kind of row is added in one
 * place. TableOf turns shapes into a loaded RecordTable; CsvRow, CsvContent, CsvFileName and
 * WriteRecordingCsv are then tested in turn. Rows are compared as UTF-8 text, the whole content
 * byte for byte with its title line. The disk tests work in a temporary folder of their own.
 */
#include "HostStrings.h"
#include "app/LangStrings.h"
#include "main/RecordingCsv.h"
#include "support/TempDir.h"

#include "platform/core/StringTable.h"
#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// The title line in code page 932, byte for byte.
const std::string kTitleBytes = "\x83\x74\x83\x40\x83\x43\x83\x8B"
                                "No.,"
                                "\x98\x5E\x89\xE6\x83\x67\x83\x8A\x83\x4B\x81\x5B,"
                                "\x98\x5E\x89\xE6\x83\x54\x83\x43\x83\x59,"
                                "\x83\x74\x83\x8C\x81\x5B\x83\x80\x83\x8C\x81\x5B\x83\x67,"
                                "\x93\xFA\x95\x74,"
                                "\x8A\x4A\x8E\x6E\x8E\x9E\x8D\x8F,"
                                "\x98\x5E\x89\xE6\x8E\x9E\x8A\xD4,"
                                "\x83\x66\x81\x5B\x83\x5E\x83\x54\x83\x43\x83\x59\r\n";

// A recording as the library lists it, starting on 2024-05-01.
struct Shape {
    // Year and day are fixed in Infos, but the month is free so that a row can carry one that does
    // not exist.
    uint8_t month, hour, minute, second;
    uint32_t frames;
    uint8_t rate;
    uint8_t lock;
    uint8_t resolution;
    uint8_t broken = 0;
    uint16_t size = 10;
};

std::vector<WZFileInfo> Infos(const std::vector<Shape>& shapes)
{
    std::vector<WZFileInfo> infos(shapes.size());
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& s = shapes[i];
        WZFileInfo& info = infos[i];
        info = WZFileInfo{};
        const uint8_t date[6] = {24, s.month, 1, s.hour, s.minute, s.second};
        std::copy(date, date + 6, info.startTime);
        info.totalFrames = s.frames;
        info.framesPerSecond = s.rate;
        info.state = s.lock;
        info.noFrames = s.broken;
        info.sizeMiB = s.size;
        info.resolutionClass = s.resolution;
    }
    return infos;
}

RecordTable TableOf(const std::vector<Shape>& shapes)
{
    // The infos live only in this function, so the table it returns has to stand without them.
    const std::vector<WZFileInfo> infos = Infos(shapes);
    RecordTable table;
    // The load result is dropped here: an empty list simply leaves a table without recordings,
    // which is what the test for NoRecordings wants.
    table.Load(infos.empty() ? nullptr : infos.data(), [&](const WZFileInfo* info) -> const WZFileInfo* {
        const size_t next = static_cast<size_t>(info - infos.data()) + 1;
        return next < infos.size() ? &infos[next] : nullptr;
    });
    return table;
}

// Recordings of every kind of row, each with the row it is written as (English texts).
struct Row {
    Shape shape;
    const char* text;
};
// The spans follow from frames and rate: 90000 at 30 is 3000 s or 00:50:00, and 50 at 5 is 10 s.
// The third recording follows the second at once, but it is locked and so opens group 02; the
// broken one gets a group of its own, and the rest start long after their predecessors. The broken
// row keeps its trigger text, where the grid would say Broken, and loses its span and size.
// Resolution 7 has no name, which leaves an empty field.
const std::vector<Row> kRows = {
    {{5, 10, 0, 0, 300, 30, 0x00, 1}, "01-001,,HD,30fps,2024/05/01,10:00:00,00:00:10,10MB\r\n"},
    {{5, 10, 0, 10, 300, 30, 0x00, 2}, "01-002,,VGA,30fps,2024/05/01,10:00:10,00:00:10,10MB\r\n"},
    {{5, 10, 0, 20, 90000, 30, 0x0A, 7}, "02-001,Shock+Manual,,30fps,2024/05/01,10:00:20,00:50:00,10MB\r\n"},
    {{5, 11, 0, 0, 0, 5, 0x08, 6, 1}, "03-001,Parking watch,SD,5fps,2024/05/01,11:00:00,--:--:--,0MB\r\n"},
    {{5, 12, 0, 0, 50, 5, 0x00, 5}, "04-001,Parking Normal,2CH,5fps,2024/05/01,12:00:00,00:00:10,10MB\r\n"},
    // The recorder's month 13 forms no time: the row is written with dashes and the list goes on.
    {{13, 12, 30, 0, 300, 30, 0x02, 3}, "05-001,Manual,NTSC,30fps,----/--/--,--:--:--,00:00:10,10MB\r\n"},
    {{5, 13, 0, 0, 3600, 30, 0x00, 4}, "06-001,,PAL,30fps,2024/05/01,13:00:00,00:02:00,10MB\r\n"},
};

std::vector<Shape> Shapes()
{
    std::vector<Shape> shapes;
    for (const Row& row : kRows)
        shapes.push_back(row.shape);
    return shapes;
}

std::string AllRows()
{
    std::string rows;
    for (const Row& row : kRows)
        rows += row.text;
    return rows;
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the carriage returns and code page bytes as they are on disk. A file that
    // cannot be opened reads as an empty string, which fails the comparisons.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class RecordingCsvTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Dates and times in the rows are local, so the zone is fixed to match the ones spelled
        // out in kRows.
        setenv("TZ", "UTC", 1);
        platform::StringTable::Instance().Clear();
        RegisterHostStringTables();
    }
    void TearDown() override { platform::StringTable::Instance().Clear(); }

    static std::u16string English(uint32_t id) { return LoadLangStringFor(kEnglishLanguage, id); }
    const Strings m_english = English;
};

TEST_F(RecordingCsvTest, EachRecordingIsOneRowNumberedWithinItsGroup)
{
    const RecordTable table = TableOf(Shapes());
    // The loop below runs over the table, so a short load would otherwise pass with rows left
    // untested.
    ASSERT_EQ(table.Count(), static_cast<int>(kRows.size()));
    const std::vector<std::u16string> numbers = FileNumbers(table);
    for (int i = 0; i < table.Count(); ++i)
        EXPECT_EQ(platform::ToUtf8(CsvRow(m_english, table[i], numbers[static_cast<size_t>(i)])),
                  kRows[static_cast<size_t>(i)].text);
}

TEST_F(RecordingCsvTest, TheFileIsTheCodePage932TitleAndTheRows)
{
    const std::optional<std::string> content = CsvContent(m_english, TableOf(Shapes()));
    ASSERT_TRUE(content);
    // A hex escape takes in every hex digit after it, so a slip in the literal could change its
    // length unseen. The count checks the expected title before the content is held against it.
    ASSERT_EQ(kTitleBytes.size(), 88u);
    EXPECT_EQ(*content, kTitleBytes + AllRows());
}

TEST_F(RecordingCsvTest, ARowLongerThan260BytesIsWrittenWhole)
{
    // Each of these characters takes two bytes in code page 932, so the trigger alone comes to 400
    // bytes.
    const std::u16string longTrigger(200, u'録');
    // Only text 234, the trigger of row 02-001, is replaced; other ids still give English, so the
    // remaining rows stay as listed in kRows.
    const Strings strings = [&](uint32_t id) { return id == 234 ? longTrigger : English(id); };
    const std::optional<std::string> content = CsvContent(strings, TableOf(Shapes()));
    ASSERT_TRUE(content);
    std::string triggerBytes;
    for (int i = 0; i < 200; ++i)
        triggerBytes += "\x98\x5E";
    const std::string longRow = "02-001," + triggerBytes + ",,30fps,2024/05/01,10:00:20,00:50:00,10MB\r\n";
    // Makes sure the row really is over the length this test is about.
    EXPECT_GT(longRow.size(), 260u);
    EXPECT_NE(content->find(longRow), std::string::npos);
    EXPECT_NE(content->find(kRows.back().text), std::string::npos);  // and the rows after it
}

TEST_F(RecordingCsvTest, TheFileIsNamedByTheFirstStartOrElseByNow)
{
    const RecordTable table = TableOf(Shapes());
    constexpr int64_t kNow = 1700000000;  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(CsvFileName(table[0].start, kNow), u"Dv_20240501_100000.csv");
    // Recording 5 is the one with month 13: its start is no time, so the name falls back to the
    // moment passed in.
    EXPECT_EQ(CsvFileName(table[5].start, kNow), u"Dv_20231114_221320.csv");
}

TEST_F(RecordingCsvTest, WritingPutsTheFileInTheFolderOrSaysWhyNot)
{
    testsupport::TempDir dir;
    // The folder has to end in a slash, since the file name is put straight after it.
    const std::u16string folder = platform::ToUtf16(dir.Path() + "/");
    const RecordTable table = TableOf(Shapes());

    // The current time is given as 0 because the first recording has a valid start, so it plays no
    // part in the name.
    const CsvResult written = WriteRecordingCsv(folder, m_english, table, 0);
    EXPECT_EQ(written.outcome, CsvOutcome::Written);
    EXPECT_EQ(written.path, folder + u"Dv_20240501_100000.csv");
    EXPECT_EQ(ReadFile(dir.File("Dv_20240501_100000.csv")), kTitleBytes + AllRows());
    // Written again, the file is replaced rather than added to.
    EXPECT_EQ(WriteRecordingCsv(folder, m_english, table, 0).outcome, CsvOutcome::Written);
    EXPECT_EQ(ReadFile(dir.File("Dv_20240501_100000.csv")), kTitleBytes + AllRows());

    // A missing folder is not created. The result still carries the path that was tried, so a
    // message can name it.
    const CsvResult missing = WriteRecordingCsv(folder + u"gone/", m_english, table, 0);
    EXPECT_EQ(missing.outcome, CsvOutcome::NotWritten);
    EXPECT_EQ(missing.path, folder + u"gone/Dv_20240501_100000.csv");

    // The earlier file is removed first, so that an empty folder at the end proves that a table
    // without recordings leaves no file behind.
    std::filesystem::remove(dir.File("Dv_20240501_100000.csv"));
    EXPECT_EQ(WriteRecordingCsv(folder, m_english, TableOf({}), 0).outcome, CsvOutcome::NoRecordings);
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(RecordingCsvTest, AFifoAtTheNameIsLeftAloneAndALinkKeptAsALink)
{
    testsupport::TempDir dir;
    const std::u16string folder = platform::ToUtf16(dir.Path() + "/");
    const RecordTable table = TableOf(Shapes());
    const std::string name = "Dv_20240501_100000.csv";

    // Nobody reads the FIFO: opening it for writing would wait for ever.
    ASSERT_EQ(mkfifo(dir.File(name).c_str(), 0600), 0);
    // The call must come back at once and report failure instead of waiting for a reader, and the
    // FIFO must still be there afterwards.
    EXPECT_EQ(WriteRecordingCsv(folder, m_english, table, 0).outcome, CsvOutcome::NotWritten);
    EXPECT_TRUE(std::filesystem::is_fifo(dir.File(name)));
    std::filesystem::remove(dir.File(name));

    // A link at the name still names the file it named, which now holds the list.
    std::filesystem::create_directory(dir.File("kept"));
    const std::string target = dir.File("kept/lists.csv");
    // The stream is a temporary, closed at the end of the statement, so the old text is on disk
    // before the list is written.
    std::ofstream(target) << "old";
    std::filesystem::create_symlink(target, dir.File(name));
    EXPECT_EQ(WriteRecordingCsv(folder, m_english, table, 0).outcome, CsvOutcome::Written);
    // is_symlink looks at the link itself, so writing a new file and renaming it over the name
    // would fail here.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File(name)));
    // The content matches exactly, so nothing of the old text is left.
    EXPECT_EQ(ReadFile(target), kTitleBytes + AllRows());
}

}  // namespace
