#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "support/AllocatedBytes.h"
#include "support/card/PartitionedCard.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"

using testsupport::AllocatedBytes;
using testsupport::RunTimedTool;
using testsupport::RunTool;
using testsupport::ToolRun;

namespace {

constexpr std::streamoff kDataBootSector = 0x8000000;

void Poke(const std::string& path, std::streamoff at, const std::vector<uint8_t>& bytes)
{
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(at);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Peek(const std::string& path, std::streamoff at, size_t count)
{
    std::vector<uint8_t> bytes(count);
    std::ifstream file(path, std::ios::binary);
    file.seekg(at);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
    return bytes;
}

uint32_t Le(const std::vector<uint8_t>& bytes, size_t at, size_t count)
{
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value |= uint32_t{bytes[at + i]} << (8 * i);
    return value;
}

std::vector<uint8_t> LeBytes(uint32_t value, size_t count)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    return bytes;
}

// The byte address of the card's data area, where its file table starts: behind the data
// partition's reserved sectors and FATs.
std::streamoff DataArea(const std::string& card)
{
    const std::vector<uint8_t> boot = Peek(card, kDataBootSector, 512);
    return kDataBootSector + (Le(boot, 14, 2) + std::streamoff{boot[16]} * Le(boot, 36, 4)) * 512;
}

// The byte address of cluster `cluster`'s entry in the data partition's first FAT.
std::streamoff FatEntry(const std::string& card, uint32_t cluster)
{
    const std::vector<uint8_t> boot = Peek(card, kDataBootSector, 512);
    return kDataBootSector + std::streamoff{Le(boot, 14, 2)} * 512 + std::streamoff{cluster} * 4;
}

std::vector<uint8_t> RandomBytes(size_t count)
{
    std::mt19937 random(12);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(random());
    return bytes;
}

// A firmware image the card tool takes for the recorder: its mark, then filler.
std::string FirmwareImage(const testsupport::TempDir& dir)
{
    const std::string path = dir.File("firmware.bin");
    std::string image(700000, '\1');
    image.replace(0, 6, "WZBOOT");
    std::ofstream(path, std::ios::binary) << image;
    return path;
}

}  // namespace

// The field report's damages, each one field of the data partition's boot sector on a card with
// three recordings, one locked: every command says what is damaged or refuses, exits non-zero,
// and the image keeps every byte.
TEST(CardToolDamaged, DamagedCardsAreReportedAndNeverWritten)
{
    const struct {
        const char* what;
        std::streamoff at;
        std::vector<uint8_t> bytes;
    } damages[] = {
        {"reserved sectors 0", kDataBootSector + 14, {0, 0}},
        {"FAT count 255", kDataBootSector + 16, {255}},
        {"reserved sectors 0xFFFF", kDataBootSector + 14, {0xFF, 0xFF}},
        {"random bytes at offset 12", kDataBootSector + 12, RandomBytes(24)},
    };
    testsupport::TempDir dir;
    const std::string firmware = FirmwareImage(dir);
    int number = 0;
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        const std::string card = dir.File("card" + std::to_string(++number) + ".img");
        ASSERT_EQ(RunTool("ondra-card", "make " + card + " 4G").status, 0);
        ASSERT_EQ(RunTool("ondra-card", "record " + card + " --count 3 --lock 1").status, 0);
        Poke(card, damage.at, damage.bytes);
        const std::string before = AllocatedBytes(card);

        const ToolRun info = RunTool("ondra-card", "info " + card);
        EXPECT_NE(info.status, 0) << info.output;
        EXPECT_NE(info.output.find("could not be read"), std::string::npos) << info.output;
        EXPECT_NE(info.output.find("is damaged"), std::string::npos) << info.output;
        for (const std::string& command :
             {"timezone " + card + " 9", "passwd " + card + " \"\" secret", "firmware " + card + " " + firmware,
              "speedtest " + card, "delete " + card + " 0", "unlock " + card + " 0", "repair " + card + " 0"}) {
            const ToolRun run = RunTool("ondra-card", command);
            EXPECT_NE(run.status, 0) << command << ": " << run.output;
            EXPECT_NE(run.output.find("is damaged; nothing was written to it"), std::string::npos)
                << command << ": " << run.output;
        }
        EXPECT_TRUE(AllocatedBytes(card) == before) << "the card changed";
    }
}

namespace {

// A 4 GiB card from the card tool with three recordings, the first locked.
std::string RecordedCard(const testsupport::TempDir& dir, const std::string& name)
{
    const std::string card = dir.File(name);
    EXPECT_EQ(RunTool("ondra-card", "make " + card + " 4G").status, 0);
    EXPECT_EQ(RunTool("ondra-card", "record " + card + " --count 3 --lock 1").status, 0);
    return card;
}

bool Has(const ToolRun& run, const std::string& part)
{
    return run.output.find(part) != std::string::npos;
}

// What every command says of a card damaged in `part` ("boot sector", "file table", "partition
// table").
std::string Damaged(const std::string& part)
{
    return "its " + part + " is damaged; nothing was written to it";
}

// Every command of the card tool that writes a card, run on a card the reader refuses: each
// refuses with the tool's failure status and says why in the reader's words (`says`).
// `recording` is the one that delete and repair are asked for.
void ExpectEveryWriterRefuses(const std::string& card, const std::string& firmware, const std::string& says,
                              const std::string& recording)
{
    for (const std::string& command :
         {"timezone " + card + " 9", "passwd " + card + " \"\" secret", "firmware " + card + " " + firmware,
          "speedtest " + card, "record " + card + " --count 1", "delete " + card + " " + recording,
          "unlock " + card + " 0", "repair " + card + " " + recording}) {
        const ToolRun run = RunTimedTool("ondra-card", command);
        EXPECT_EQ(run.status, 1) << command << ": " << run.output;
        EXPECT_TRUE(Has(run, says)) << command << ": " << run.output;
    }
}

}  // namespace

// A file table whose entries share clusters: PICT0002's entry made to start at PICT0001's first
// cluster, or inside it. The card still lists, with the locked recording, but info names the
// damaged table and fails; record, delete, unlock and repair refuse it as damaged and write
// nothing, so a command asked to write one recording never erases the locked one the other
// entry shares.
TEST(CardToolDamaged, WritesRefuseACrossLinkedFileTable)
{
    testsupport::TempDir dir;
    for (const uint32_t into : {0u, 1u}) {
        SCOPED_TRACE("PICT0002 starting " + std::to_string(into) + " clusters into PICT0001");
        const std::string card = RecordedCard(dir, "linked" + std::to_string(into) + ".img");
        const std::streamoff table = DataArea(card);
        const std::vector<uint8_t> first = Peek(card, table, 32);
        const uint32_t cluster = (Le(first, 20, 2) << 16 | Le(first, 26, 2)) + into;
        Poke(card, table + 32 + 20, LeBytes(cluster >> 16, 2));
        Poke(card, table + 32 + 26, LeBytes(cluster & 0xFFFF, 2));
        const std::string before = AllocatedBytes(card);

        std::vector<std::string> commands = {"record " + card, "record " + card + " --count 1 --lock 1",
                                             "timezone " + card + " 9", "passwd " + card + " \"\" secret"};
        for (const std::string job : {"delete", "unlock", "repair"})
            for (const char* index : {" 0", " 1"})
                commands.push_back(job + " " + card + index);
        for (const std::string& command : commands) {
            const ToolRun run = RunTool("ondra-card", command);
            EXPECT_EQ(run.status, 1) << command << ": " << run.output;
            EXPECT_TRUE(Has(run, "its file table is damaged; nothing was written to it"))
                << command << ": " << run.output;
        }
        const ToolRun record = RunTool("ondra-card", "record " + card);
        EXPECT_TRUE(Has(record, "PICT0002.AVI shares clusters with PICT0001.AVI")) << record.output;
        EXPECT_TRUE(AllocatedBytes(card) == before) << "the card changed";

        const ToolRun info = RunTool("ondra-card", "info " + card);
        EXPECT_EQ(info.status, 1) << info.output;
        EXPECT_TRUE(Has(info, "file table: damaged, PICT0002.AVI shares clusters with PICT0001.AVI")) << info.output;
        EXPECT_TRUE(Has(info, "The card's file table is damaged")) << info.output;
        EXPECT_TRUE(Has(info, "PICT0001.AVI  locked")) << info.output;
    }
}

// A recording's chain in the data partition's FAT that leaves the run its entry names, while the
// entries themselves keep apart: a loop back into the recording, a cluster naming itself, a
// last cluster running on into the next recording and a chain ending early. Other systems read
// the recordings by these chains, so the file table is damaged: info names the fault and fails,
// and every command that writes refuses the card and leaves every byte of it.
TEST(CardToolDamaged, AFatChainLeavingItsRecordingsRunIsADamagedFileTable)
{
    // The format lays PICT0001 on clusters 3 to 4098 and PICT0002 from 4099 on.
    constexpr uint32_t kEnd = 0x0FFFFFFF;
    const struct {
        const char* what;
        uint32_t cluster;
        uint32_t next;
        const char* says;
    } damages[] = {
        {"a loop back", 4200, 4100, "the FAT chain of PICT0002.AVI leaves its clusters at cluster 4200"},
        {"a cluster naming itself", 100, 100, "the FAT chain of PICT0001.AVI leaves its clusters at cluster 100"},
        {"running on into the next recording", 4098, 4099,
         "the FAT chain of PICT0001.AVI leaves its clusters at cluster 4098"},
        {"ending early", 50, kEnd, "the FAT chain of PICT0001.AVI leaves its clusters at cluster 50"},
    };
    testsupport::TempDir dir;
    const std::string firmware = FirmwareImage(dir);
    int number = 0;
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.what);
        const std::string card = RecordedCard(dir, "chain" + std::to_string(++number) + ".img");
        const std::vector<uint8_t> entries = Peek(card, DataArea(card), 64);
        ASSERT_EQ(Le(entries, 26, 2), 3u);
        ASSERT_EQ(Le(entries, 32 + 26, 2), 4099u);
        Poke(card, FatEntry(card, damage.cluster), LeBytes(damage.next, 4));
        const std::string before = AllocatedBytes(card);

        const ToolRun info = RunTimedTool("ondra-card", "info " + card);
        EXPECT_EQ(info.status, 1) << info.output;
        EXPECT_TRUE(Has(info, std::string("file table: damaged, ") + damage.says)) << info.output;
        EXPECT_TRUE(Has(info, "nothing will be written to the card")) << info.output;
        EXPECT_TRUE(Has(info, "PICT0001.AVI  locked")) << info.output;
        ExpectEveryWriterRefuses(card, firmware, Damaged("file table"), "1");
        const ToolRun record = RunTimedTool("ondra-card", "record " + card);
        EXPECT_TRUE(Has(record, damage.says)) << record.output;
        EXPECT_TRUE(AllocatedBytes(card) == before) << "the card changed";
    }
}

// A data partition consistent in itself, with one cluster more of reserved sectors and its file
// table, lock map, mark and settings sectors moved along, is not where the format puts it on a
// card of this size: the card is damaged, every command says so and none writes.
TEST(CardToolDamaged, ADataAreaElsewhereThanTheFormatPutsItIsDamaged)
{
    testsupport::TempDir dir;
    const std::string card = RecordedCard(dir, "moved.img");
    const std::string firmware = FirmwareImage(dir);
    const std::streamoff table = DataArea(card);
    const std::vector<uint8_t> boot = Peek(card, kDataBootSector, 512);
    const std::vector<uint8_t> area = Peek(card, table, 0x2600);
    Poke(card, kDataBootSector + 14, LeBytes(Le(boot, 14, 2) + 64, 2));
    Poke(card, table + 32768, area);
    const std::string before = AllocatedBytes(card);

    const ToolRun info = RunTool("ondra-card", "info " + card);
    EXPECT_NE(info.status, 0) << info.output;
    EXPECT_TRUE(Has(info, "could not be read: its boot sector is damaged")) << info.output;
    ExpectEveryWriterRefuses(card, firmware, Damaged("boot sector"), "0");
    EXPECT_TRUE(AllocatedBytes(card) == before) << "the card changed";
}

// A card partitioned by a computer whose partition table names sector 63 for the first volume,
// which lies behind the record at sector 1 where the reader takes it, or names sector 1 but for
// 64 sectors, fewer than the volume there holds: the card lists, plays and backs up, but every
// command that writes says that its partition table is damaged and none writes a byte.
TEST(CardToolDamaged, APartitionTableNotHoldingTheFirstVolumeIsReadButNeverWritten)
{
    const struct {
        const char* what;
        uint32_t start;
        uint32_t sectors;  // 0: up to the first firmware slot
        const char* infoSays;
    } tables[] = {
        {"naming sector 63", 63, 0, "partition table: names another first volume; the card is not written"},
        {"64 sectors at sector 1", 1, 64,
         "partition table: its first partition is shorter than the first volume; the card is not written"},
    };
    testsupport::TempDir dir;
    const std::string firmware = FirmwareImage(dir);
    for (const auto& table : tables) {
        SCOPED_TRACE(table.what);
        const std::string card = RecordedCard(dir, "partitioned" + std::to_string(table.start) + ".img");
        cardtest::PartitionFirstVolume(card, table.start);
        if (table.sectors != 0)
            Poke(card, 446 + 12, LeBytes(table.sectors, 4));
        const std::string before = AllocatedBytes(card);

        const ToolRun info = RunTimedTool("ondra-card", "info " + card);
        EXPECT_EQ(info.status, 0) << info.output;
        EXPECT_TRUE(Has(info, "sector 0: master boot record (first volume at sector 1)")) << info.output;
        EXPECT_TRUE(Has(info, table.infoSays)) << info.output;
        EXPECT_TRUE(Has(info, "PICT0001.AVI  locked")) << info.output;
        const ToolRun play = RunTimedTool("ondra-play", card + " --headless");
        EXPECT_EQ(play.status, 0) << play.output;
        EXPECT_TRUE(Has(play, "WM_WZ_PLAY_STOPPED")) << play.output;
        const ToolRun backup =
            RunTimedTool("ondra-card", "backup " + card + " 0 3 " + dir.File("trip" + std::to_string(table.start)));
        EXPECT_EQ(backup.status, 0) << backup.output;
        ExpectEveryWriterRefuses(card, firmware, Damaged("partition table"), "0");
        EXPECT_TRUE(AllocatedBytes(card) == before) << "the card changed";
    }
}

// A card not in the recorder's format: one byte of its first volume's label changed, or the
// user's everyday card, one plain FAT32 volume after the format's removal (the recorder's old
// sectors left in its free space). The reader refuses it, and every command that writes refuses
// it in the reader's words and leaves every byte of it.
TEST(CardToolDamaged, ACardNotInTheRecordersFormatTakesNoWrite)
{
    testsupport::TempDir dir;
    const std::string firmware = FirmwareImage(dir);
    const std::string label = RecordedCard(dir, "label.img");
    Poke(label, 43, {'X'});
    const std::string plain = RecordedCard(dir, "plain.img");
    ASSERT_EQ(RunTool("ondra-card", "unformat " + plain).status, 0);
    const std::string says = "Disk not formatted !! (code -5)";
    for (const std::string& card : {label, plain}) {
        SCOPED_TRACE(card);
        const std::string before = AllocatedBytes(card);
        for (const std::string& reader : {"info " + card, "check " + card + " abc"}) {
            const ToolRun run = RunTimedTool("ondra-card", reader);
            EXPECT_EQ(run.status, 1) << reader;
            EXPECT_EQ(run.output, "ondra-card: " + says + "\n") << reader;
        }
        // The group jobs' line goes on with what the drive letter stands for.
        ExpectEveryWriterRefuses(card, firmware, says.substr(0, says.size() - 1), "0");
        EXPECT_TRUE(AllocatedBytes(card) == before) << "the card changed";
    }
}
