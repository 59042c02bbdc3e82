/*
 * Checks how HostRecorderData writes and reads the recorder chunks behind the movie data, using
 * two files in memory. The fixture's recorder reads from one MemoryFile and writes to the other;
 * the round-trip test copies the written bytes into the reading file. Other tests build their
 * input with Riff and AppendChunk, which allow lengths that don't match the data. They cover short
 * headers, vendor ids, search order, the file position, bad lengths and a full disk.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "recording/HostRecorderData.h"
#include "base/LibGlobals.h"
#include "MemoryFile.h"

using rectest::MemoryFile;

namespace {

void Append32(std::vector<uint8_t>& bytes, uint32_t value)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + 4);
}

// The length is written as given and not checked against the data, so a test can declare more than
// it stores. No padding byte follows data of odd size.
void AppendChunk(std::vector<uint8_t>& bytes, uint32_t id, const std::vector<uint8_t>& data, uint32_t length)
{
    Append32(bytes, id);
    Append32(bytes, length);
    bytes.insert(bytes.end(), data.begin(), data.end());
}

void AppendChunk(std::vector<uint8_t>& bytes, uint32_t id, const std::vector<uint8_t>& data)
{
    AppendChunk(bytes, id, data, static_cast<uint32_t>(data.size()));
}

// A small RIFF standing for the movie data; recorder chunks follow it.
std::vector<uint8_t> Riff(uint32_t first = kFccRIFF)
{
    // The RIFF is 20 bytes long: 8 of header, then the 12 it declares, made of the form type and
    // an empty JUNK chunk. Recorder chunks therefore start at offset 20.
    std::vector<uint8_t> bytes;
    Append32(bytes, first);
    Append32(bytes, 12);
    Append32(bytes, kFccAVI);
    Append32(bytes, kFccJUNK);
    Append32(bytes, 0);
    return bytes;
}

// The values wrap at 256, and different seeds give different bytes at the same place, so data from
// the wrong chunk are noticed.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 3);
    return bytes;
}

class RecorderChunksTest : public ::testing::Test {
protected:
    // A closed MemoryFile writes nothing and returns 0, so the output file has to be open before a
    // test starts.
    void SetUp() override { ASSERT_NE(written.Open(u"out.avi", u"w+b"), nullptr); }

    // Puts the bytes into the reading file and opens it.
    void Read(const std::vector<uint8_t>& bytes)
    {
        // Opening for reading keeps these contents and sets the position to 0.
        reading.SetContents(bytes);
        ASSERT_NE(reading.Open(u"in.avi", u"rb"), nullptr);
    }

    std::vector<uint8_t> Take(uint8_t* data, int32_t length)
    {
        // The buffer came from the recorder and goes back through its FreeData, so the bytes are
        // copied first. The caller checks for null before.
        std::vector<uint8_t> bytes(data, data + length);
        recorder.FreeData(data);
        return bytes;
    }

    MemoryFile reading;
    MemoryFile written;
    // Declared last, because it is built from the addresses of the two files above.
    HostRecorderData recorder{&reading, &written};
};

}  // namespace

TEST_F(RecorderChunksTest, WrittenChunksReadBack)
{
    const std::vector<uint8_t> gps = Pattern(64, 1);
    const std::vector<uint8_t> gsensor = Pattern(24, 2);
    const std::vector<uint8_t> iq = Pattern(48, 3);
    const GsensorChunkHeader gsrh{24, {5, 6, 7}};
    const uint8_t iqdh[kIqHeaderSize] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    uint32_t values[16];
    for (uint32_t i = 0; i < 16; ++i)
        values[i] = 0x01010101u * i;

    written.SetContents(Riff());
    // SetContents leaves the position where it was, at 0 here, so without this seek the chunks
    // would overwrite the RIFF.
    written.Seek(0, kFileSeekEnd);
    ASSERT_EQ(recorder.WriteGPSChunk(gps.data(), 64), 0);
    ASSERT_EQ(recorder.WriteGSensorChunk(gsensor.data(), 24, &gsrh), 0);
    ASSERT_EQ(recorder.WriteIQChunk(iq.data(), 48, iqdh), 0);
    ASSERT_EQ(recorder.WriteHeaderChunk(values, 0x1122334455667788ull, 0), 0);
    // The export order, each chunk right after the one before.
    const std::vector<uint8_t> file = written.Contents();
    // The RIFF, then each chunk with its 8-byte header: 8 + 64, 8 + 7, 8 + 24, 8 + 12, 8 + 48 and
    // 8 + 72. The 15-byte chunk puts the next one at the odd offset 107, so chunks are not padded
    // to even positions.
    ASSERT_EQ(file.size(), 20u + 72 + 15 + 32 + 20 + 56 + 80);
    EXPECT_EQ(std::string(file.begin() + 20, file.begin() + 24), "gps1");
    EXPECT_EQ(std::string(file.begin() + 92, file.begin() + 96), "gsrh");
    EXPECT_EQ(std::string(file.begin() + 107, file.begin() + 111), "gsr1");
    EXPECT_EQ(std::string(file.begin() + 139, file.begin() + 143), "iqdh");
    EXPECT_EQ(std::string(file.begin() + 159, file.begin() + 163), "iqd1");
    EXPECT_EQ(std::string(file.begin() + 215, file.begin() + 219), "wzh1");

    Read(file);
    int32_t length = 0;
    uint8_t* data = recorder.ReadGPSData(&length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Take(data, length), gps);

    GsensorChunkHeader header{};
    data = recorder.ReadGSensorData(&length, &header);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Take(data, length), gsensor);
    // The unary plus makes a copy. EXPECT_EQ takes references, which can't bind to a field of a
    // packed struct, and this one has 7 bytes with a 32-bit field in it.
    EXPECT_EQ(+header.dataLength, 24u);
    EXPECT_EQ(header.params[2], 7);

    uint8_t iqHeader[kIqHeaderSize] = {};
    data = recorder.ReadIQData(&length, iqHeader);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Take(data, length), iq);
    EXPECT_EQ(std::memcmp(iqHeader, iqdh, kIqHeaderSize), 0);

    data = recorder.ReadHeaderData(&length);
    ASSERT_NE(data, nullptr);
    // 72 bytes are the 16 words, 64 bytes, and the 64-bit value behind them.
    ASSERT_EQ(length, 72);
    const std::vector<uint8_t> wzh1 = Take(data, length);
    EXPECT_EQ(std::memcmp(wzh1.data(), values, 64), 0);
    uint64_t last = 0;
    std::memcpy(&last, wzh1.data() + 64, 8);
    EXPECT_EQ(last, 0x1122334455667788ull);
}

TEST_F(RecorderChunksTest, ShortHeadersAreZeroFilled)
{
    std::vector<uint8_t> file = Riff();
    // Only 5 of the header's 7 bytes are stored: the first four read as 0x04030201, the fifth is
    // params[0], and the other two must come back as zeros.
    AppendChunk(file, kFccGsrh, {1, 2, 3, 4, 5});
    AppendChunk(file, kFccGsr1, Pattern(8, 0));
    Read(file);
    GsensorChunkHeader header;
    // Filled with ones beforehand, so a zero afterwards was written by the read and was not there
    // by chance.
    std::memset(&header, 0xFF, sizeof(header));
    int32_t length = 0;
    uint8_t* data = recorder.ReadGSensorData(&length, &header);
    ASSERT_NE(data, nullptr);
    recorder.FreeData(data);
    EXPECT_EQ(+header.dataLength, 0x04030201u);
    EXPECT_EQ(header.params[0], 5);
    EXPECT_EQ(header.params[1], 0);
    EXPECT_EQ(header.params[2], 0);
    // Without an "iqdh" chunk the header is all zeros and the data are still found.
    uint8_t iqHeader[kIqHeaderSize];
    // This file has no IQ chunk at all, so the call returns null, yet it must still clear the
    // header.
    std::memset(iqHeader, 0xFF, sizeof(iqHeader));
    EXPECT_EQ(recorder.ReadIQData(&length, iqHeader), nullptr);
    EXPECT_EQ(iqHeader[0], 0);
    EXPECT_EQ(iqHeader[11], 0);
}

TEST_F(RecorderChunksTest, VendorHeaderIsFoundOnlyForTheLibrarysVendor)
{
    std::vector<uint8_t> file = Riff();
    AppendChunk(file, VendorHeaderChunkId(0x2000), Pattern(72, 9));
    Read(file);
    int32_t length = 0;
    // The chunk is in the file, but this process has set no vendor filter, so it must not be
    // found.
    EXPECT_EQ(recorder.ReadHeaderData(&length), nullptr);

    // The filter stays set for the rest of the process, so it is set in a child of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LibGlobals::Get().SetVendorFilter(0x2000, 0);
            uint8_t* data = recorder.ReadHeaderData(&length);
            std::fprintf(stderr, "%s, %d bytes\n", data ? "found" : "not found", length);
            std::_Exit(data != nullptr && length == 72 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");

    // Writing with a vendor id gives that chunk id: 0x0102 is "wzi3".
    written.SetContents(Riff());
    written.Seek(0, kFileSeekEnd);
    uint32_t values[16] = {};
    ASSERT_EQ(recorder.WriteHeaderChunk(values, 0, 0x0102), 0);
    // The vector that Bytes returns lives until the end of the full expression, long enough for
    // the string to copy its 4 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(written.Bytes(20, 4).data()), 4), "wzi3");
}

TEST_F(RecorderChunksTest, FirstMatchIsTakenAndTheSearchEndsAtAnEmptyChunk)
{
    std::vector<uint8_t> file = Riff();
    AppendChunk(file, kFccGps1, Pattern(32, 1));
    AppendChunk(file, kFccGps1, Pattern(64, 2));
    // This empty chunk ends the search, so the IQ data behind it are not found. The GPS chunks lie
    // in front of it and are not affected.
    AppendChunk(file, kFccIqdh, {});
    AppendChunk(file, kFccIqd1, Pattern(24, 3));
    Read(file);
    int32_t length = 0;
    uint8_t* data = recorder.ReadGPSData(&length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Take(data, length), Pattern(32, 1));
    EXPECT_EQ(recorder.ReadIQData(&length, nullptr), nullptr);
}

TEST_F(RecorderChunksTest, ReadingKeepsTheFilePosition)
{
    std::vector<uint8_t> file = Riff();
    AppendChunk(file, kFccGps1, Pattern(32, 1));
    Read(file);
    // Offset 13 is neither the start of the file nor of a chunk, so a read that leaves the
    // position elsewhere is noticed.
    reading.Seek(13, kFileSeekSet);
    int32_t length = 0;
    recorder.FreeData(recorder.ReadGPSData(&length));
    EXPECT_EQ(reading.Tell(), 13);
}

TEST_F(RecorderChunksTest, FilesWithoutRecorderChunksGiveNone)
{
    std::vector<uint8_t> qiff = Riff(kFccQIFF);
    AppendChunk(qiff, kFccGps1, Pattern(32, 1));
    std::vector<uint8_t> riffPastEnd = Riff();
    // Changes the low byte of the RIFF length from 12 to 240, while the whole file has only 60
    // bytes.
    riffPastEnd[4] = 0xF0;
    AppendChunk(riffPastEnd, kFccGps1, Pattern(32, 1));
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"vendor-only file", qiff},
        {"RIFF length past the end", riffPastEnd},
        {"shorter than a chunk header", {'R', 'I', 'F', 'F'}},
        {"empty file", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Read(c.bytes);
        // A length of -3 can't come from a read, so finding it unchanged shows that a failed read
        // leaves the caller's value alone.
        int32_t length = -3;
        EXPECT_EQ(recorder.ReadGPSData(&length), nullptr);
        EXPECT_EQ(length, -3);
    }
}

TEST_F(RecorderChunksTest, HostileLengthsEndTheSearchCleanly)
{
    // In the first three cases the JUNK length is true and the search reaches the GPS chunk at
    // offset 32. In the last, the JUNK data start at 28, and 28 + 0xFFFFFFF8 is 20 in 32 bits: the
    // JUNK chunk itself, so a wrapping position would loop for ever.
    const struct {
        const char* name;
        uint32_t skippedLength;  // of a chunk before the wanted one
        uint32_t wantedLength;
    } cases[] = {
        {"wanted chunk longer than the file", 4, 1000},
        {"wanted chunk of 4 GiB", 4, 0xFFFFFFFF},
        {"wanted chunk of 2 GiB", 4, 0x80000000},
        {"chunk before it longer than the file", 0x7FFFFFF0, 32},
        {"chunk before it wrapping the position", 0xFFFFFFF8, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = Riff();
        AppendChunk(file, kFccJUNK, Pattern(4, 0), c.skippedLength);
        AppendChunk(file, kFccGps1, Pattern(32, 1), c.wantedLength);
        Read(file);
        int32_t length = -3;
        EXPECT_EQ(recorder.ReadGPSData(&length), nullptr);
        EXPECT_EQ(length, -3);
    }
}

TEST_F(RecorderChunksTest, FailedWritesAreReported)
{
    const std::vector<uint8_t> gps = Pattern(64, 1);
    // The chunk needs 8 + 64 = 72 bytes, more than the 40 allowed.
    written.capacity = 40;
    EXPECT_EQ(recorder.WriteGPSChunk(gps.data(), 64), -1);
    // Empties the file, but the capacity stays at 40. The "gsrh" chunk takes 15 bytes and the next
    // chunk's header ends at 23, so the 64 data bytes would reach 87.
    written.SetContents({});
    written.Seek(0, kFileSeekSet);
    const GsensorChunkHeader gsrh{64, {}};
    // The header fits, the data do not.
    EXPECT_EQ(recorder.WriteGSensorChunk(gps.data(), 64, &gsrh), -1);
}
