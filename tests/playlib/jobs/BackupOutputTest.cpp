// The bytes of a backup file are pinned: the backup's reading and writing may be rearranged
// for speed, but what it writes must not change by a single byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "recording/WZAVICodec.h"
#include "jobs/CardBackup.h"
#include "jobs/CardRecordingJobs.h"
#include "support/jobs/JobCard.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

namespace {

using namespace jobtest;

constexpr uint32_t kSector = 512;

uint64_t Fnv1a(const std::vector<uint8_t>& bytes)
{
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Where the first sound chunk's data of a recording laid by JobCard ends: behind the first
// second's video chunks, each taking whole sectors.
uint64_t FirstSoundEnd(const JobCard& card, int k, const RecordingShape& shape)
{
    uint64_t at = card.FileStart(k) + kSector;
    for (int n = 0; n < shape.framesPerSecond; ++n)
        at += (8 + FrameBytes(k, n, shape.frameBytes).size() + kSector - 1) / kSector * kSector;
    return at + 8 + shape.audioBytes;
}

// A "USR1" block of user data behind a sound chunk, as the recorder leaves it.
std::vector<uint8_t> UserData(uint16_t length)
{
    std::vector<uint8_t> block(6 + length);
    std::memcpy(block.data(), "USR1", 4);
    std::memcpy(block.data() + 4, &length, 2);
    for (uint16_t i = 0; i < length; ++i)
        block[6 + i] = static_cast<uint8_t>(0x40 + i);
    return block;
}

// Three recordings that take every path of the copy: frames of many sectors and of lengths
// that are no multiple of 4, sound decoded to PCM with and without user data behind it, a
// repaired recording whose repeated index entries become dummy frames, and a sound chunk too
// long to decode that becomes silence.
TEST(BackupOutputTest, BackupFileKeepsItsBytes)
{
    JobCard card;
    RecordingShape large;
    large.framesPerSecond = 10;
    large.seconds = 2;
    large.frameBytes = 20001;
    card.Lay(1, large);
    card.Write(FirstSoundEnd(card, 1, large), UserData(40));

    RecordingShape repaired;
    repaired.framesPerSecond = 30;
    repaired.recordedPerSecond = 27;
    repaired.indexed = false;
    repaired.frameBytes = 3001;
    card.Lay(2, repaired);

    RecordingShape silent;
    silent.audioBytes = 3 * 8192;
    silent.frameBytes = 513;
    card.Lay(3, silent);

    const std::vector<DirFileEntry>& list = card.Open();
    ASSERT_EQ(RepairCardRecordings(card.Disk(), list, {1, 1}, GroupJobCallbacks()), GroupJobResult::Done);
    card.Open();

    testsupport::TempDir dir;
    const std::string target = dir.File("pinned");
    int steps = 0;
    GroupJobCallbacks callbacks;
    callbacks.progress = [&steps] { ++steps; };
    CardBackup backup(card.Disk(), nullptr, callbacks, BackupPictures());
    ASSERT_EQ(backup.Run(list, {0, 3}, platform::ToUtf16(target)), GroupJobResult::Done);
    EXPECT_EQ(steps, 4) << "one step per sound chunk";

    WZAVICodec reader;
    const std::u16string wide = platform::ToUtf16(target + ".avi");
    ASSERT_EQ(reader.AVIDec::Open(wide.c_str(), true), 0);
    const std::vector<AviIndexEntry>& index = reader.GetContext()->index;
    int repeated = 0;
    for (size_t i = 1; i < index.size(); ++i)
        repeated += index[i].id == kFcc00db && index[i].offset == index[i - 1].offset ? 1 : 0;
    EXPECT_EQ(repeated, 3) << "the repaired recording's repeated entries are in the file";
    reader.AVIDec::Close();

    const std::vector<uint8_t> bytes = FileBytes(target + ".avi");
    const std::vector<uint8_t> user = UserData(40);
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), user.begin(), user.end()), bytes.end())
        << "the user data goes with its sound";
    EXPECT_EQ(bytes.size(), 635141u) << "with the repaired recording's three G-sensor records, which the repair keeps";
    EXPECT_EQ(Fnv1a(bytes), 0x94b3e964e68b73ebull) << std::hex << Fnv1a(bytes);
}

}  // namespace
