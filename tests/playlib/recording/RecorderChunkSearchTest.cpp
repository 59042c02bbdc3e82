/*
 * Checks FindRecorderChunk on AVI files built in memory with chosen chunks after the movie. Find
 * writes the bytes to a temporary file, opens it and runs the search, so each check goes through
 * DiskFileIO. The tests cover which chunk is found, its length and data position, and what ends
 * the search early.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording/AviFormat.h"
#include "card/DiskFileIO.h"
#include "recording/RecorderChunks.h"
#include "support/recording/AviFixture.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

namespace {

using namespace avitest;

class RecorderChunkSearchTest : public ::testing::Test {
protected:
    std::optional<RecorderChunk> Find(const std::vector<uint8_t>& bytes, uint32_t id)
    {
        // The counter gives each call a file of its own, so the one m_file opened last is not
        // overwritten.
        const std::string path = m_dir.File("chunks" + std::to_string(m_count++) + ".avi");
        EXPECT_TRUE(WriteFile(path, bytes));
        m_file.Open(platform::ToUtf16(path).c_str(), u"rb");
        return FindRecorderChunk(m_file, id);
    }

    // Members are destroyed in reverse order, so m_file goes before the directory that holds its
    // file.
    testsupport::TempDir m_dir;
    int m_count = 0;
    DiskFileIO m_file;
};

std::vector<uint8_t> Bytes(const char* text)
{
    // The terminating zero is left out, so "first" makes a chunk of 5 bytes.
    return std::vector<uint8_t>(text, text + std::strlen(text));
}

TEST_F(RecorderChunkSearchTest, FindsTheFirstChunkOfAnIdPastContinuationParts)
{
    AviFixtureOptions options;
    options.secondFrames = {2};
    options.rate = 2;
    options.avixFrames = 2;
    options.trailing = {
        {kFccGps1, Bytes("first")}, {VendorHeaderChunkId(0x2000), Bytes("vendor header")}, {kFccGps1, Bytes("second")}};
    const AviFixture fixture = BuildAvi(options);
    const auto gps = Find(fixture.bytes, kFccGps1);
    ASSERT_TRUE(gps);
    EXPECT_EQ(gps->length, 5u);
    EXPECT_EQ(std::string(fixture.bytes.begin() + gps->dataPosition, fixture.bytes.begin() + gps->dataPosition + 5),
              "first");
    const auto header = Find(fixture.bytes, VendorHeaderChunkId(0x2000));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->length, 13u);
    EXPECT_FALSE(Find(fixture.bytes, kFccWzh1));
    // The movi list lies inside the RIFF, and the search must not report it as a recorder chunk.
    EXPECT_FALSE(Find(fixture.bytes, kFccMovi));
}

TEST_F(RecorderChunkSearchTest, ZeroLengthOrLengthPastTheEndEndsTheSearch)
{
    AviFixtureOptions options;
    options.secondFrames = {2};
    options.rate = 2;
    // The empty chunk stands in front, so the GPS chunk behind it stays out of reach although it
    // is intact.
    options.trailing = {{kFccGsrh, {}}, {kFccGps1, Bytes("behind")}};
    EXPECT_FALSE(Find(BuildAvi(options).bytes, kFccGps1));

    options.trailing = {{kFccGps1, Bytes("cut short")}};
    std::vector<uint8_t> bytes = BuildAvi(options).bytes;
    bytes.pop_back();
    EXPECT_FALSE(Find(bytes, kFccGps1));

    // A RIFF length that points past the file finds nothing.
    bytes = BuildAvi(options).bytes;
    // Offset 4 holds the length of the first RIFF, which the search needs to find where the
    // recorder chunks begin.
    Poke<uint32_t>(bytes, 4, 0xFFFFFFF0);
    EXPECT_FALSE(Find(bytes, kFccGps1));
    EXPECT_FALSE(Find({}, kFccGps1));
}

}  // namespace
