/*
 * Checks how tags are read out of user-data records and how a reader takes ownership of the two
 * heap blocks a read hands over. A fake export table stands in for the media library: the tests
 * fill its static index and data, the reader calls it through the table, and a counter of
 * outstanding blocks shows whether each one came back. Records are plain dots with tags laid at
 * fixed byte positions.
 */
#include "gsensor/UserData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// What the fake library hands out for the next read, and how many blocks are still out.
struct FakeLibrary {
    static std::vector<UserDataIndexEntry> index;
    static std::string data;
    static int blocksOut;

    static uint8_t* Copy(const void* bytes, size_t size)
    {
        auto* block = new uint8_t[size];
        std::memcpy(block, bytes, size);
        ++blocksOut;
        return block;
    }
    // With an empty index the read fails and leaves both pointers null and both lengths 0.
    // Otherwise it hands out two separate copies, so a successful read raises blocksOut by 2 and
    // the caller owes two Delete calls.
    static int32_t Read(MediaPlayCtrl*, int32_t, uint8_t** table, int32_t* tableLength, uint8_t** block,
                        int32_t* blockLength)
    {
        *table = nullptr;
        *block = nullptr;
        *tableLength = 0;
        *blockLength = 0;
        if (index.empty())
            return 0;
        *table = Copy(index.data(), index.size() * sizeof(UserDataIndexEntry));
        *tableLength = static_cast<int32_t>(index.size() * sizeof(UserDataIndexEntry));
        *block = Copy(data.data(), data.size());
        *blockLength = static_cast<int32_t>(data.size());
        return 1;
    }
    static void Delete(void* block)
    {
        delete[] static_cast<uint8_t*>(block);
        // Counts calls, not pointers: releasing a block twice or releasing null would also upset
        // the balance the test expects to be 0.
        --blocksOut;
    }
    static LibraryExportTable Table()
    {
        LibraryExportTable table;
        table.WZ_Media_ReadUserData_IF = &Read;
        table.WZ_DeleteArr = &Delete;
        return table;
    }
};
std::vector<UserDataIndexEntry> FakeLibrary::index;
std::string FakeLibrary::data;
int FakeLibrary::blocksOut = 0;

// A record of 67 bytes with the thresholds and the flags the test puts at their positions.
std::string Record(const std::vector<std::pair<size_t, std::string>>& tags, size_t length = 67)
{
    std::string record(length, '.');
    // A tag that would run past the end is left out, because replacing there would make the record
    // longer than the length asked for.
    for (const auto& [position, text] : tags)
        if (position + text.size() <= length)
            record.replace(position, text.size(), text);
    return record;
}

TEST(UserData, ThresholdsFlagsAndTagsComeFromTheirPositions)
{
    const std::string first =
        Record({{3, "GX0307"}, {10, "GY0512"}, {17, "GZ1024"}, {24, "GP2"}, {32, "ML0"}, {56, "EL2"}, {60, "RO1"}});
    const UserDataEntry entry(reinterpret_cast<const uint8_t*>(first.data()), static_cast<int32_t>(first.size()));
    const GThresholds g = ReadGThresholds(entry);
    // The four digits count in 512ths of a g: 307 / 512 = 0.599609375, 512 gives 1.0 and 1024
    // gives 2.0.
    EXPECT_DOUBLE_EQ(g.x, 0.599609375);
    EXPECT_DOUBLE_EQ(g.y, 1.0);
    EXPECT_DOUBLE_EQ(g.z, 2.0);
    EXPECT_TRUE(IsUserDataGP2(entry));
    EXPECT_TRUE(IsUserDataRO1(entry));
    EXPECT_FALSE(entry.HasFlag(UserDataTag::kManualLock, "ML"));  // digit 0: no tag
    EXPECT_TRUE(entry.HasFlag(UserDataTag::kEmergency, "EL"));

    const std::string untagged = Record({{3, "GX0307"}});
    const UserDataEntry plain(reinterpret_cast<const uint8_t*>(untagged.data()), 67);
    // GX0307 stands in its place here, yet x is expected as -1: the other tags of the first record
    // are missing.
    EXPECT_DOUBLE_EQ(ReadGThresholds(plain).x, -1.0);

    // A record shorter than a tag's position has no such tag (nothing is read past it).
    const std::string shortRecord = first.substr(0, 62);
    const UserDataEntry cut(reinterpret_cast<const uint8_t*>(shortRecord.data()), 62);
    EXPECT_FALSE(IsUserDataRO1(cut));
    EXPECT_TRUE(IsUserDataGP2(cut));
    EXPECT_FALSE(cut.HasFlag(UserDataTag::kSpeedOver, "SO"));
}

TEST(UserData, EntriesAreCheckedAgainstTheDataBlockAndBlocksAreReleased)
{
    const LibraryExportTable table = FakeLibrary::Table();
    FakeLibrary::data = Record({{60, "RO1"}}) + Record({});
    // The two records make a block of 134 bytes. Entry 2 would end at 167, past it; entry 4 ends
    // at exactly 124 + 10 = 134 and is still usable.
    FakeLibrary::index = {{0, 0, 67}, {1, 67, 67}, {2, 100, 67}, {3, -4, 10}, {4, 124, 10}};
    {
        CUserData userData(table);
        ASSERT_TRUE(userData.ReadUserData(nullptr, 0));
        EXPECT_EQ(userData.GetCount(), 5);
        EXPECT_TRUE(IsUserDataRO1(userData.GetEntry(0)));
        EXPECT_TRUE(userData.GetEntry(1).Valid());
        EXPECT_FALSE(userData.GetEntry(2).Valid()) << "runs past the block";
        EXPECT_FALSE(userData.GetEntry(3).Valid()) << "negative offset";
        EXPECT_TRUE(userData.GetEntry(4).Valid());
        EXPECT_FALSE(userData.GetEntry(5).Valid()) << "n equal to the count";
        EXPECT_FALSE(userData.GetEntry(-1).Valid());
        // All entries by second, the unusable ones kept in their places.
        std::vector<bool> valid;
        for (const UserDataEntry& entry : userData.Entries())
            valid.push_back(entry.Valid());
        EXPECT_EQ(valid, (std::vector<bool>{true, true, false, false, true}));

        // An empty index makes the next read fail, so a count of 0 blocks can only come from
        // releasing those of the first read.
        FakeLibrary::index.clear();
        EXPECT_FALSE(userData.ReadUserData(nullptr, 1));
        EXPECT_EQ(userData.GetCount(), 0);
        EXPECT_EQ(FakeLibrary::blocksOut, 0) << "the earlier blocks were released before the new read";
        // A further successful read gives the destructor two blocks to release; without it the
        // final check would pass trivially.
        FakeLibrary::index = {{0, 0, 67}};
        ASSERT_TRUE(userData.ReadUserData(nullptr, 0));
    }
    EXPECT_EQ(FakeLibrary::blocksOut, 0) << "the destructor releases both blocks";
}

}  // namespace
