#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "card/CardLayout.h"
#include "recording/AviFormat.h"
#include "support/TempDir.h"
#include "support/ToolRun.h"
#include "support/card/ImageDifference.h"
#include "support/card/RecordingReadBack.h"
#include "support/card/SparseCardImage.h"

#include "RepairToolRecording.h"

// The repair through ondra-card, as a person runs it on a card image: a whole recording is left
// byte for byte and named; one cut by a power loss gets its index and keeps its G-sensor samples;
// a damaged one loses no frame or sound the player reached, and one the repair cannot mend is
// left as it was with the cause.

namespace {

using cardtest::ChunkAt;
using cardtest::ReadBack;
using cardtest::ReadRecording;
using repairtool::Has;
using repairtool::RunTimed;
using repairtool::Write32;
using repairtool::WriteImage;
using testsupport::RunCommandLine;
using testsupport::ToolRun;

// The G-sensor length ondra-play reports as each recording opens (the last one before the
// recording's WM_WZ_FILE_CHANGED), in the order they opened.
std::vector<int> OpenedGsensorLengths(const ToolRun& play)
{
    std::vector<int> lengths;
    const std::string info = "WM_WZ_GSENSOR_INFO length ";
    int last = -1;
    size_t begin = 0;
    for (size_t end = play.output.find('\n'); end != std::string::npos;
         begin = end + 1, end = play.output.find('\n', begin)) {
        const std::string line = play.output.substr(begin, end - begin);
        if (line.rfind(info, 0) == 0)
            last = std::stoi(line.substr(info.size()));
        else if (line.rfind("WM_WZ_FILE_CHANGED", 0) == 0)
            lengths.push_back(last);
    }
    return lengths;
}

// Copies recording file k's bytes out of the card image into a host file, for FFmpeg.
bool ExtractRecording(const std::string& image, uint64_t fileStart, const std::string& path)
{
    std::ifstream in(image, std::ios::binary);
    std::ofstream out(path, std::ios::binary);
    std::vector<char> bytes(kRecordingFileLength);
    in.seekg(static_cast<std::streamoff>(fileStart));
    return in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) &&
           out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// What FFmpeg makes of a recording's video: the frames it read, and the frames it could not
// decode. Both -1 when it could not read the file.
struct FfmpegReading {
    int frames = -1;
    int undecodable = -1;
};

FfmpegReading ReadWithFfmpeg(const std::string& path)
{
    FfmpegReading reading;
    const ToolRun probe = RunCommandLine("timeout 120 ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                                         "stream=nb_read_frames -of csv=p=0 '" +
                                         path + "' 2>/dev/null");
    const ToolRun decode = RunCommandLine("timeout 120 ffmpeg -nostdin -v error -i '" + path +
                                          "' -f null - 2>&1 | grep -c 'No JPEG data'");
    if (probe.status == 0 && !probe.output.empty()) {
        reading.frames = std::atoi(probe.output.c_str());
        reading.undecodable = std::atoi(decode.output.c_str());
    }
    return reading;
}

bool HaveFfmpeg()
{
    return RunCommandLine("command -v ffprobe >/dev/null && command -v ffmpeg >/dev/null").status == 0;
}

std::set<uint32_t> ChunkOffsets(const std::vector<AviIndexEntry>& index)
{
    std::set<uint32_t> offsets;
    for (const AviIndexEntry& entry : index)
        offsets.insert(entry.offset);
    return offsets;
}

// The sectors that changed between two images outside a recording's header, its index sectors
// behind the movie list and, when `gsensor` is set, its G-sensor block at the default place.
std::vector<cardtest::ByteRange> ChangedElsewhere(const std::string& before, const std::string& after,
                                                  uint64_t fileStart, bool gsensor)
{
    std::ifstream in(before, std::ios::binary);
    uint32_t movieLength = 0;
    in.seekg(static_cast<std::streamoff>(fileStart + kCardAviMovieLengthOffset));
    in.read(reinterpret_cast<char*>(&movieLength), sizeof(movieLength));
    const uint64_t index = fileStart + kCardAviMovieListOffset + movieLength;
    std::vector<cardtest::ByteRange> elsewhere;
    for (const cardtest::ByteRange& range : cardtest::DifferingRanges(before, after)) {
        const bool head = range.begin >= fileStart && range.end <= fileStart + 512;
        const bool indexSectors = range.begin >= index && range.end <= index + 256 * 1024;
        const bool block = gsensor && range.begin >= fileStart + kCardGsensorBlockDefault &&
                           range.end <= fileStart + kCardGsensorBlockDefault + kCardDataBlockSpan;
        if (!head && !indexSectors && !block)
            elsewhere.push_back(range);
    }
    return elsewhere;
}

// Two three-second recordings as ondra-card records them, each with its G-sensor block.
class RepairTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        card = dir.File("card.img");
        ToolRun run = RunTimed("ondra-card", "make " + card + " 4G");
        ASSERT_EQ(run.status, 0) << run.output;
        run = RunTimed("ondra-card", "record " + card + " --count 2 --seconds 3");
        ASSERT_EQ(run.status, 0) << run.output;
    }

    testsupport::TempDir dir;
    std::string card;
};

TEST_F(RepairTool, AWholeRecordingIsLeftByteForByteAndNamed)
{
    const ReadBack before = ReadRecording(card, 0);
    ASSERT_FALSE(before.gsensor.empty());
    const std::string image = cardtest::ImageSnapshot(card);

    const ToolRun run = RunTimed("ondra-card", "repair " + card + " 0");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run, "PICT0001.AVI needed no repair: its index is whole, and it was left as it was")) << run.output;
    EXPECT_EQ(cardtest::ImageSnapshot(card), image) << "not one byte of the card changes";
    const ToolRun play = RunTimed("ondra-play", card + " --headless --verbose");
    EXPECT_EQ(play.status, 0) << play.output;
    const std::vector<int> lengths = OpenedGsensorLengths(play);
    ASSERT_FALSE(lengths.empty()) << play.output;
    EXPECT_EQ(lengths.front(), static_cast<int>(before.gsensor.size())) << play.output;
}

// The recorder's power went mid-recording: the movie list is written part of the way, the index
// never came. The repair writes the index and the header's counts, nothing else of the card.
TEST_F(RepairTool, ARecordingCutByAPowerLossPlaysAgainWithItsGsensorSamples)
{
    const ReadBack whole = ReadRecording(card, 1);
    ASSERT_FALSE(whole.gsensor.empty());
    const std::string original = dir.File("original.avi");
    ASSERT_TRUE(ExtractRecording(card, whole.fileStart, original));
    std::string error;
    ASSERT_TRUE(cardtest::CutAsPowerLoss(card, whole.fileStart, 0.6, &error)) << error;
    const std::string before = dir.File("before.img");
    ASSERT_TRUE(cardtest::CopyImage(card, before));
    const ToolRun listed = RunTimed("ondra-play", card + " --headless --seconds 1");
    EXPECT_TRUE(Has(listed, "PICT0002.AVI  broken")) << listed.output;

    const ToolRun run = RunTimed("ondra-card", "repair " + card + " 1");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(Has(run, "Repair complete!!")) << run.output;
    EXPECT_FALSE(Has(run, "needed no repair")) << run.output;

    const ReadBack repaired = ReadRecording(card, 1);
    EXPECT_EQ(repaired.gsensor, whole.gsensor) << "the G-sensor samples read back as they were recorded";
    ASSERT_FALSE(repaired.index.empty());
    const size_t video = static_cast<size_t>(std::count_if(repaired.index.begin(), repaired.index.end(),
                                                           [](const AviIndexEntry& e) { return e.id == kFcc00dc; }));
    EXPECT_EQ(repaired.headerFrames, video) << "the header counts the frames the index has";
    EXPECT_LT(video, static_cast<size_t>(whole.headerFrames));
    // The header's sector, and the sectors from the movie list's end on (the index): nothing else.
    const std::vector<cardtest::ByteRange> changed = cardtest::DifferingRanges(before, card);
    ASSERT_FALSE(changed.empty());
    EXPECT_EQ(changed.front(), (cardtest::ByteRange{whole.fileStart, whole.fileStart + 512}));
    for (const cardtest::ByteRange& range : changed) {
        EXPECT_GE(range.begin, whole.fileStart);
        EXPECT_LE(range.end, whole.fileStart + kCardGsensorBlockDefault) << "the data blocks stay";
    }

    if (HaveFfmpeg()) {
        // FFmpeg reads the recorder's layout with some packets it cannot decode, the recording
        // as it was recorded too; the repaired one reads, with no more of those.
        const std::string mended = dir.File("repaired.avi");
        ASSERT_TRUE(ExtractRecording(card, whole.fileStart, mended));
        const FfmpegReading read = ReadWithFfmpeg(mended);
        const FfmpegReading recorded = ReadWithFfmpeg(original);
        EXPECT_GT(read.frames, 0) << mended;
        EXPECT_LE(read.undecodable, recorded.undecodable) << mended;
    }

    const ToolRun play = RunTimed("ondra-play", card + " --headless --verbose");
    EXPECT_EQ(play.status, 0) << play.output;
    EXPECT_TRUE(Has(play, "WM_WZ_PLAY_NEXT 1")) << play.output;
    EXPECT_TRUE(Has(play, "WM_WZ_PLAY_STOPPED")) << play.output;
    const std::vector<int> lengths = OpenedGsensorLengths(play);
    const int samples = static_cast<int>(whole.gsensor.size());
    EXPECT_EQ(lengths, (std::vector<int>{samples, samples})) << "each recording opens with its samples\n"
                                                             << play.output;
}

// A picture's closing marker, and the byte a damaged one holds instead; where an ADPCM block's
// step index stands, and a value beyond the decoder's table.
const std::vector<uint8_t> kPictureEnd = {0xFF, 0xD9};
constexpr uint8_t kPictureStartMarker = 0xD8;
constexpr size_t kAdpcmStepIndexByte = 2;
constexpr uint8_t kStepIndexOutOfRange = 0x7F;

// Changes the data of the first chunk of `id` from a quarter of the recording on, as `damage`
// says: one bad byte inside a chunk whose header stands.
bool DamageFirstChunk(const std::string& card, const ReadBack& whole, uint32_t id,
                      const std::function<bool(std::vector<uint8_t>&)>& damage)
{
    const auto chunk = std::find_if(whole.index.begin() + static_cast<std::ptrdiff_t>(whole.index.size() / 4),
                                    whole.index.end(), [id](const AviIndexEntry& entry) { return entry.id == id; });
    if (chunk == whole.index.end())
        return false;
    const uint64_t data = ChunkAt(whole, *chunk) + sizeof(AviChunkHeader);
    std::vector<uint8_t> bytes(chunk->length);
    std::ifstream in(card, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(data));
    return in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) &&
           damage(bytes) && WriteImage(card, data, bytes.data(), bytes.size());
}

// Damaged recordings, each on its own card, repaired through ondra-card. Only the repaired
// recording's header, index and (where the player could not read it) G-sensor block change; no
// frame or sound the player reached before is lost, and a second repair finds nothing to do.
TEST(RepairToolDamage, EachDamagedRecordingIsRepairedWithoutLosingWhatPlayed)
{
    struct Case {
        const char* what;
        bool cut;  // cut by a power loss first, at 60 % of its chunks
        // Damages recording 1 of the card, given as the reader read it whole.
        std::function<bool(const std::string& card, const ReadBack& whole)> damage;
        // The chunks of the whole recording that the repaired index must name.
        std::function<size_t(const ReadBack& whole)> keeps;
    };
    const auto everyChunk = [](const ReadBack& whole) { return whole.index.size(); };
    const Case cases[] = {
        {"a chunk id changed to 00dd", false,
         [](const std::string& card, const ReadBack& whole) {
             return Write32(card, ChunkAt(whole, whole.index[5]), MakeFourCC('0', '0', 'd', 'd'));
         },
         everyChunk},
        {"a bit flipped in a chunk's length", false,
         [](const std::string& card, const ReadBack& whole) {
             const AviIndexEntry& chunk = whole.index[whole.index.size() / 2];
             return Write32(card, ChunkAt(whole, chunk) + 4, chunk.length ^ 0x100000);
         },
         everyChunk},
        {"readable junk over a chunk in an interrupted recording: it ends there", true,
         [](const std::string& card, const ReadBack& whole) {
             const std::vector<uint8_t> garbage(512, 0xA5);
             return WriteImage(card, ChunkAt(whole, whole.index[whole.index.size() / 4]), garbage.data(),
                               garbage.size());
         },
         [](const ReadBack& whole) { return whole.index.size() / 4; }},
        {"a picture's end marker damaged in an interrupted recording: only that frame goes", true,
         [](const std::string& card, const ReadBack& whole) {
             return DamageFirstChunk(card, whole, kFcc00dc, [](std::vector<uint8_t>& data) {
                 const auto end = std::find_end(data.begin(), data.end(), kPictureEnd.begin(), kPictureEnd.end());
                 if (end == data.end())
                     return false;
                 end[1] = kPictureStartMarker;
                 return true;
             });
         },
         [](const ReadBack& whole) { return whole.index.size() * 6 / 10 - 3; }},
        {"a sound block's step index out of range in an interrupted recording: only that second's sound goes", true,
         [](const std::string& card, const ReadBack& whole) {
             return DamageFirstChunk(card, whole, kFcc01wb, [](std::vector<uint8_t>& data) {
                 data[kAdpcmStepIndexByte] = kStepIndexOutOfRange;
                 return true;
             });
         },
         [](const ReadBack& whole) { return whole.index.size() * 6 / 10 - 3; }},
        {"the G-sensor block named inside the movie data", true,
         [](const std::string& card, const ReadBack& whole) { return Write32(card, whole.fileStart + 326, 0x200); },
         [](const ReadBack& whole) { return whole.index.size() * 6 / 10 - 2; }},
        {"the G-sensor block named on the GPS block", true,
         [](const std::string& card, const ReadBack& whole) {
             return Write32(card, whole.fileStart + 326, kCardGpsBlockDefault);
         },
         [](const ReadBack& whole) { return whole.index.size() * 6 / 10 - 2; }},
        {"a RIFF length of 0", true,
         [](const std::string& card, const ReadBack& whole) { return Write32(card, whole.fileStart + 4, 0); },
         [](const ReadBack& whole) { return whole.index.size() * 6 / 10 - 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const std::string card = dir.File("card.img");
        ASSERT_EQ(RunTimed("ondra-card", "make " + card + " 4G").status, 0);
        ASSERT_EQ(RunTimed("ondra-card", "record " + card + " --count 3 --seconds 3").status, 0);
        const ReadBack whole = ReadRecording(card, 1);
        ASSERT_GT(whole.index.size(), 40u);
        ASSERT_EQ(whole.index[5].id, kFcc00dc);
        std::string error;
        if (c.cut) {
            ASSERT_TRUE(cardtest::CutAsPowerLoss(card, whole.fileStart, 0.6, &error)) << error;
        }
        ASSERT_TRUE(c.damage(card, whole));
        const ReadBack damaged = ReadRecording(card, 1);
        const std::string before = dir.File("before.img");
        ASSERT_TRUE(cardtest::CopyImage(card, before));

        ToolRun run = RunTimed("ondra-card", "repair " + card + " 1");
        ASSERT_EQ(run.status, 0) << run.output;
        EXPECT_TRUE(Has(run, "Repair complete!!\nRepair done\n")) << run.output;
        const ReadBack repaired = ReadRecording(card, 1);
        const std::set<uint32_t> kept = ChunkOffsets(repaired.index);
        const std::set<uint32_t> played = ChunkOffsets(damaged.index);
        EXPECT_TRUE(std::includes(kept.begin(), kept.end(), played.begin(), played.end()))
            << "every chunk the player reached before";
        size_t named = 0;
        for (const AviIndexEntry& entry : whole.index)
            named += kept.count(entry.offset);
        EXPECT_GE(named, c.keeps(whole)) << "of " << whole.index.size();
        // Where the header names another place, the samples are not read, but stay on the card.
        if (std::string(c.what).find("G-sensor") == std::string::npos) {
            EXPECT_EQ(repaired.gsensor, whole.gsensor);
        }
        EXPECT_TRUE(ChangedElsewhere(before, card, whole.fileStart, false).empty());

        const std::string once = cardtest::ImageSnapshot(card);
        run = RunTimed("ondra-card", "repair " + card + " 1");
        EXPECT_EQ(run.status, 0) << run.output;
        // A recording whose index still names its damaged chunk is not called whole.
        const std::string unneeded = c.cut ? "needed no repair: its index is whole, and it was left as it was"
                                           : "was left as it was: its rebuilt index is the one it already has, so "
                                             "nothing needed writing";
        EXPECT_TRUE(Has(run, "PICT0002.AVI " + unneeded + "\nRepair done\n")) << run.output;
        EXPECT_FALSE(Has(run, "Repair complete!!")) << "nothing was repaired\n" << run.output;
        EXPECT_EQ(cardtest::ImageSnapshot(card), once);
    }
}

// A cut recording the library's reader cannot open even with a new index (its video stream gives
// no frame rate): ondra-card names it and the cause, exits 1, and the card stays as it was.
TEST_F(RepairTool, ARecordingThatWouldNotOpenIsLeftAsItWasWithTheCause)
{
    const ReadBack whole = ReadRecording(card, 1);
    std::string error;
    ASSERT_TRUE(cardtest::CutAsPowerLoss(card, whole.fileStart, 0.6, &error)) << error;
    ASSERT_TRUE(Write32(card, whole.fileStart + 128, 0));
    const std::string before = dir.File("before.img");
    ASSERT_TRUE(cardtest::CopyImage(card, before));

    const ToolRun run = RunTimed("ondra-card", "repair " + card + " 1");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_TRUE(Has(run, "ondra-card: PICT0002.AVI was not repaired, and was left as it was: the library's reader "
                         "does not open it whole even with a new index\n"))
        << run.output;
    EXPECT_FALSE(Has(run, "Repair complete!!")) << run.output;
    EXPECT_FALSE(Has(run, "code -")) << "one line for one cause\n" << run.output;
    EXPECT_TRUE(cardtest::DifferingRanges(before, card).empty());
}

// An index entry's chunk: id, offset and length, for comparing indexes.
using Named = std::tuple<uint32_t, uint32_t, uint32_t>;

std::vector<Named> Chunks(std::vector<AviIndexEntry>::const_iterator begin,
                          std::vector<AviIndexEntry>::const_iterator end)
{
    std::vector<Named> chunks;
    for (auto entry = begin; entry != end; ++entry)
        chunks.emplace_back(entry->id, entry->offset, entry->length);
    return chunks;
}

// Copies [from, to) of one image into another at the same place: what the recorder wrote of a
// newer recording before its power went.
bool CopyRange(const std::string& source, const std::string& target, uint64_t from, uint64_t to)
{
    std::ifstream in(source, std::ios::binary);
    std::vector<char> bytes(static_cast<size_t>(to - from));
    in.seekg(static_cast<std::streamoff>(from));
    return in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) &&
           WriteImage(target, from, bytes.data(), bytes.size());
}

uint64_t SectorDown(uint64_t at)
{
    return at / 512 * 512;
}

uint64_t SectorUp(uint64_t at)
{
    return (at + 511) / 512 * 512;
}

// A card whose first recording file holds an older recording (720p, sound at 16,160 Hz, so its
// chunks lie elsewhere and its frames are told apart), and a newer recording (480p, 8,080 Hz) of
// four seconds made on another card, whose bytes are then copied over the older one up to a cut.
class RepairToolLeftovers : public ::testing::Test {
protected:
    void SetUp() override
    {
        newerCard = dir.File("newer.img");
        ASSERT_EQ(RunTimed("ondra-card", "make " + newerCard + " 4G").status, 0);
        ASSERT_EQ(RunTimed("ondra-card", "record " + newerCard + " --count 1 --seconds 4").status, 0);
        newer = ReadRecording(newerCard, 0);
        ASSERT_GT(newer.index.size(), 100u);
        card = dir.File("card.img");
    }
    // The older recording of `seconds`, cut by a power loss itself when `cut`.
    void LayOlder(int seconds, bool cut)
    {
        std::filesystem::remove(card);
        ASSERT_EQ(RunTimed("ondra-card", "make " + card + " 4G").status, 0);
        ASSERT_EQ(RunTimed("ondra-card", "record " + card + " --count 1 --size 1280x720 --sound-rate 16160 --seconds " +
                                             std::to_string(seconds))
                      .status,
                  0);
        older = ReadRecording(card, 0);
        ASSERT_EQ(older.fileStart, newer.fileStart);
        std::string error;
        if (cut) {
            ASSERT_TRUE(cardtest::CutAsPowerLoss(card, older.fileStart, 0.8, &error)) << error;
        }
    }
    // The newer recording written over the older one up to `end` (a file offset), its header
    // without frame counts, as the recorder leaves it when its power goes.
    void WriteNewerUpTo(uint64_t end)
    {
        ASSERT_TRUE(CopyRange(newerCard, card, newer.fileStart, newer.fileStart + end));
        ASSERT_TRUE(Write32(card, newer.fileStart + 48, 0));
        ASSERT_TRUE(Write32(card, newer.fileStart + 140, 0));
    }
    uint64_t EndOf(const AviIndexEntry& entry) const
    {
        return kCardAviMovieTypeOffset + entry.offset + 8 + entry.length;
    }
    uint32_t NewerMovieLength() const
    {
        std::ifstream in(newerCard, std::ios::binary);
        uint32_t length = 0;
        in.seekg(static_cast<std::streamoff>(newer.fileStart + kCardAviMovieLengthOffset));
        in.read(reinterpret_cast<char*>(&length), sizeof(length));
        return length;
    }

    testsupport::TempDir dir;
    std::string newerCard;
    std::string card;
    ReadBack newer;
    ReadBack older;
};

TEST_F(RepairToolLeftovers, ACutRecordingKeepsOnlyItsOwnFramesWhateverAnOlderOneLeftBehind)
{
    struct Case {
        const char* what;
        int olderSeconds;
        bool olderCut;
        bool cutInsideAChunk;  // else between two chunks
    };
    const Case cases[] = {
        {"over a shorter complete recording", 2, false, true},
        {"over a complete recording longer than its movie list", 5, false, true},
        {"over a recording that was itself cut", 5, true, true},
        {"cut between two chunks", 5, false, false},
    };
    const uint64_t indexSector = kCardAviMovieListOffset + uint64_t{NewerMovieLength()};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayOlder(c.olderSeconds, c.olderCut);
        // The power went inside, or right after, a frame at 60 % of the recording.
        size_t cut = newer.index.size() * 6 / 10;
        while (newer.index[cut].id != kFcc00dc)
            ++cut;
        const AviIndexEntry& last = newer.index[cut];
        const uint64_t chunkAt = kCardAviMovieTypeOffset + last.offset;
        WriteNewerUpTo(c.cutInsideAChunk ? SectorDown(chunkAt + 8 + last.length / 2) : SectorUp(EndOf(last)));
        const uint64_t olderEnd = EndOf(older.index.back());
        EXPECT_GT(olderEnd, SectorUp(EndOf(last))) << "the older recording's chunks lie behind the cut";
        if (c.olderSeconds == 2)
            EXPECT_LT(olderEnd, indexSector) << "shorter than the newer one's movie list";
        else
            EXPECT_GT(olderEnd, indexSector) << "longer than the newer one's movie list";
        const std::string before = dir.File("before.img");
        ASSERT_TRUE(cardtest::CopyImage(card, before));

        const ToolRun run = RunTimed("ondra-card", "repair " + card + " 0");
        EXPECT_EQ(run.status, 0) << run.output;
        const size_t own = cut + (c.cutInsideAChunk ? 0 : 1);
        const ReadBack repaired = ReadRecording(card, 0);
        EXPECT_EQ(Chunks(repaired.index.begin(), repaired.index.end()),
                  Chunks(newer.index.begin(), newer.index.begin() + static_cast<ptrdiff_t>(own)))
            << "its own chunks before the cut, each as recorded, and no other";
        const auto frames = static_cast<uint32_t>(std::count_if(
            repaired.index.begin(), repaired.index.end(), [](const AviIndexEntry& e) { return e.id == kFcc00dc; }));
        EXPECT_EQ(repaired.headerFrames, frames);
        const auto sound = static_cast<size_t>(std::count_if(repaired.index.begin(), repaired.index.end(),
                                                             [](const AviIndexEntry& e) { return e.id == kFcc01wb; }));
        // The recording's own chain ends where its next chunk would have begun, behind the last
        // kept chunk's user data or log block.
        const uint64_t chainEnd = kCardAviMovieTypeOffset + newer.index[own].offset;
        char said[200];
        std::snprintf(said, sizeof(said), "PICT0001.AVI: repaired, keeping %zu frames (%.2f s) and %zu s of sound; ",
                      own - sound, frames / 30.0, sound);
        const uint64_t sectors = (indexSector - chainEnd) / 512;
        std::string sectorsText = std::to_string(sectors);
        if (sectors >= 1000)
            sectorsText.insert(sectorsText.size() - 3, ",");
        EXPECT_TRUE(Has(run, std::string(said) + sectorsText + " sectors behind byte " + std::to_string(chainEnd) +
                                 " were not added: they are not this recording's chunks\nRepair complete!!\n"))
            << run.output;
        EXPECT_TRUE(ChangedElsewhere(before, card, newer.fileStart, false).empty()) << "the bytes behind stay";
    }
}

// A cut recording whose own chunks hold no whole frame: the card stays as it was, the recording
// is named with the cause, and the repair does not say it is done.
TEST_F(RepairToolLeftovers, ARecordingWithNoWholeFrameIsNamedAndLeftAsItWas)
{
    struct Case {
        const char* what;
        bool damageIds;  // else cut inside its first chunk
    };
    for (const Case& c : {Case{"cut inside its first chunk", false}, Case{"every video chunk id damaged", true}}) {
        SCOPED_TRACE(c.what);
        LayOlder(2, false);
        if (c.damageIds) {
            WriteNewerUpTo(SectorUp(EndOf(newer.index[newer.index.size() / 2])));
            for (size_t i = 0; i <= newer.index.size() / 2; ++i) {
                if (newer.index[i].id == kFcc00dc) {
                    ASSERT_TRUE(Write32(card, ChunkAt(newer, newer.index[i]), MakeFourCC('0', '0', 'd', 'd')));
                }
            }
        } else {
            WriteNewerUpTo(SectorDown(EndOf(newer.index[0]) - newer.index[0].length / 2));
        }
        const std::string before = cardtest::ImageSnapshot(card);

        const ToolRun run = RunTimed("ondra-card", "repair " + card + " 0");
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_TRUE(Has(run, "ondra-card: PICT0001.AVI was not repaired, and was left as it was: it holds no whole "
                             "frame\n"))
            << run.output;
        EXPECT_FALSE(Has(run, "Repair complete!!")) << run.output;
        EXPECT_EQ(cardtest::ImageSnapshot(card), before);
    }
}

}  // namespace
