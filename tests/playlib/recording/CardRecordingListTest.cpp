/*
 * Checks how MediaRecordList lists and opens recordings found on a recorder card, using a sparse 4
 * GiB card image. CardRecording builds the bytes of a small AVI recording, Lay writes them at the
 * start of a preallocated file's data, and the list reads them back through QDiskSystem. The image
 * is formatted once and shared by the tests, while the disk, the fake engine and the list are new
 * for each of them. A test lays its recordings first, then loads the list and compares the records
 * and the engine's call log with what it expects.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "card/QDiskSystem.h"
#include "base/EventCallbacks.h"
#include "base/LibGlobals.h"
#include "recording/MediaRecordList.h"
#include "support/card/FormattedCard.h"
#include "ListFixtures.h"
#include "platform/core/Text.h"

namespace {

// Stores the value in the host's byte order, which is what AVI wants on a little-endian machine.
// There is no bounds check: at + 4 must not pass the end of bytes.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// Copies exactly four characters and no terminator, so id must hold at least four; "AVI " needs
// its trailing space for that.
void PutId(std::vector<uint8_t>& bytes, size_t at, const char* id)
{
    std::memcpy(bytes.data() + at, id, 4);
}

// The head of a recording as the recorder writes it on the card: the AVI headers of a
// 1280 x 720 video stream, the recorder's fixed fields inside a "JUNK" chunk, the movie list
// at 500 with three frames and its index behind it.
struct CardRecording {
    std::array<uint8_t, 6> start{12, 1, 1, 10, 0, 0};
    const char* container = "RIFF";
    uint16_t vendorId = 0;
    uint32_t indexLength = 0;  // 0: as long as the entries written

    std::vector<uint8_t> Bytes() const
    {
        constexpr uint32_t kFrames = 3;
        constexpr uint32_t kFrameBytes = 1000;
        // The movie list's id, length and type take 12 bytes from 500 on, so the first frame chunk
        // starts at 512. With three frames, the index header and three entries that makes 512 +
        // 3024 + 8 + 48 = 3592 bytes.
        std::vector<uint8_t> bytes(512 + kFrames * (8 + kFrameBytes) + 8 + kFrames * 16, 0);
        PutId(bytes, 0, container);
        // A RIFF length leaves out its own 8-byte chunk header: 3592 bytes are recorded as 3584.
        Put32(bytes, 4, static_cast<uint32_t>(bytes.size() - 8));
        PutId(bytes, 8, "AVI ");
        PutId(bytes, 12, "LIST");
        // Counts from the list type at 20 up to 204, where the "JUNK" chunk starts. The inner list
        // at 88 ends there too, 96 + 108 = 204, so a header field of another size shifts both
        // lengths and that chunk.
        Put32(bytes, 16, 184);
        PutId(bytes, 20, "hdrl");
        PutId(bytes, 24, "avih");
        Put32(bytes, 28, 56);
        Put32(bytes, 32, 1000000 / 30);
        Put32(bytes, 44, kAviFlagHasIndex);
        Put32(bytes, kCardAviTotalFramesOffset, kFrames);
        Put32(bytes, 56, 1);
        Put32(bytes, kCardAviWidthOffset, 1280);
        Put32(bytes, kCardAviHeightOffset, 720);
        PutId(bytes, 88, "LIST");
        Put32(bytes, 92, 108);
        PutId(bytes, 96, "strl");
        PutId(bytes, 100, "strh");
        Put32(bytes, 104, 48);
        PutId(bytes, 108, "vids");
        PutId(bytes, 112, "MJPG");
        Put32(bytes, 128, 1);
        Put32(bytes, kCardAviFpsOffset, 30);
        Put32(bytes, 140, kFrames);
        PutId(bytes, 156, "strf");
        Put32(bytes, 160, 40);
        Put32(bytes, 164, 40);
        Put32(bytes, 168, 1280);
        Put32(bytes, 172, 720);
        PutId(bytes, 180, "MJPG");
        PutId(bytes, 204, "JUNK");
        // The payload starts at 212 and has to end right at the movie list: 500 - 212 = 288 bytes.
        Put32(bytes, 208, kCardAviMovieListOffset - 212);
        std::memcpy(bytes.data() + kCardAviStartTimeOffset, start.data(), 6);
        bytes[kCardAviRecorderByteOffset] = 0x42;
        std::memcpy(bytes.data() + kCardAviVendorIdOffset, &vendorId, 2);

        // Four bytes of list type and three chunks of 1008 make 3028. Counted from the type at
        // 508, the index lands at 3536, and its 56 bytes fill the buffer to the end.
        const uint32_t movieLength = 4 + kFrames * (8 + kFrameBytes);
        PutId(bytes, kCardAviMovieListOffset, "LIST");
        Put32(bytes, kCardAviMovieLengthOffset, movieLength);
        PutId(bytes, kCardAviMovieTypeOffset, "movi");
        const size_t indexAt = kCardAviMovieTypeOffset + movieLength;
        PutId(bytes, indexAt, "idx1");
        // An explicit length changes just the declared size, not the three entries, so a test can
        // claim an index far longer than the file.
        Put32(bytes, indexAt + 4, indexLength ? indexLength : kFrames * 16);
        for (uint32_t f = 0; f < kFrames; ++f) {
            // Counts from the "movi" type, not from the start of the file: 4, 1012 and 2020. The
            // chunk and its index entry must use the same value.
            const uint32_t offset = 4 + f * (8 + kFrameBytes);
            PutId(bytes, kCardAviMovieTypeOffset + offset, "00dc");
            Put32(bytes, kCardAviMovieTypeOffset + offset + 4, kFrameBytes);
            const size_t entry = indexAt + 8 + f * 16;
            PutId(bytes, entry, "00dc");
            Put32(bytes, entry + 4, 0x10);
            Put32(bytes, entry + 8, offset);
            Put32(bytes, entry + 12, kFrameBytes);
        }
        return bytes;
    }
};

class CardRecordingListTest : public ::testing::Test {
protected:
    // What a test writes to the image stays there for the next one, so SetUp has to blank it
    // again.
    static void SetUpTestSuite()
    {
        s_card = std::make_unique<cardtest::SparseCardImage>(cardtest::kFourGiB);
        ASSERT_TRUE(cardtest::FormatRecorderCard(*s_card));
    }
    static void TearDownTestSuite() { s_card.reset(); }

    void SetUp() override
    {
        // The card has to be open before the writes below: FileStart looks up directory entries,
        // and the lock map address comes from the disk as well.
        ASSERT_EQ(disk.Init(s_card->Letter(), 1), kDiskInitOk);
        ASSERT_GE(disk.GetFileEntryList().size(), 4u);
        // Every test lays its own recordings and locks over blank ones.
        for (size_t k = 0; k < 4; ++k)
            s_card->Write(FileStart(k), std::vector<uint8_t>(16384, 0));
        s_card->Write(disk.GetLockMapAddr(), std::vector<uint8_t>(512, 0));
        list.SetMediaSourceMode(kSourceCard);
        // Cleared last, so a test sees just the engine calls its own steps cause.
        engine.calls.clear();
    }
    void TearDown() override
    {
        // The filter is registered through a free function, not on the list, so it is taken out
        // here in case a test set one. TearDown runs after a failed assertion too.
        SetEventCallback(kEventKeyRecordFilter, nullptr, 0);
        disk.Release();
    }

    uint64_t FileStart(size_t k) const
    {
        const DirFileEntry& entry = disk.GetFileEntryList()[k];
        // FAT numbers its data clusters from 2: cluster 2 lies at the very start of the data area,
        // cluster 5 three cluster sizes further. The cast makes the product 64 bits wide, so it
        // does not wrap on a large card.
        return cardtest::DataAreaOf(*s_card) + static_cast<uint64_t>(FirstCluster(entry) - 2) * kCardClusterSize;
    }

    void Lay(size_t k, const CardRecording& recording) { s_card->Write(FileStart(k), recording.Bytes()); }

    // Lock bytes are read when the card opens.
    void LockAndReopen(const std::vector<uint8_t>& states)
    {
        // Two bytes per directory entry, the state in the second: {0x02, 0x00, 0x08} goes to bytes
        // 1, 3 and 5. No more than 256 states fit.
        std::vector<uint8_t> map(512, 0);
        for (size_t k = 0; k < states.size(); ++k)
            map[2 * k + 1] = states[k];
        s_card->Write(disk.GetLockMapAddr(), map);
        disk.Release();
        ASSERT_EQ(disk.Init(s_card->Letter(), 1), kDiskInitOk);
    }

    std::vector<std::u16string> Paths()
    {
        std::vector<std::u16string> paths;
        for (WZFileInfo* record = list.GetFirstRecord(nullptr); record; record = list.GetNextRecord(record)) {
            // emplace_back takes its argument by reference; the local pointer keeps that reference
            // off the record's own field.
            const char16_t* path = record->path;
            paths.emplace_back(path);
        }
        return paths;
    }

    static std::unique_ptr<cardtest::SparseCardImage> s_card;
    // The list is built from the engine and the disk, so it must be declared after both, which
    // also destroys it before them.
    QDiskSystem disk;
    listtest::FakeEngine engine;
    MediaRecordList list{engine, &disk};
};

std::unique_ptr<cardtest::SparseCardImage> CardRecordingListTest::s_card;

// Card order and time order differ: entries 0, 1 and 2 end their start times in 2, 0 and 4, so the
// list runs 1, 0, 2. The fourth lock byte belongs to a file without a recording and must not bring
// it into the list.
TEST_F(CardRecordingListTest, CardRecordingsAreListedByStartTimeWithTheirLockStates)
{
    CardRecording later;
    later.start = {12, 1, 1, 10, 0, 2};
    CardRecording earlier;
    CardRecording last;
    last.start = {12, 1, 1, 10, 0, 4};
    Lay(0, later);
    Lay(1, earlier);
    Lay(2, last);
    // PICT0004 and the rest of the preallocated files hold no recording.
    LockAndReopen({0x02, 0x00, 0x08, 0x02});

    // A lambda without captures converts to a plain function pointer but cannot use ordinary
    // locals, so this is static. It is cleared because a repeated run in the same process would
    // find the old copies.
    static std::vector<std::vector<uint8_t>> copies;
    copies.clear();
    SetEventCallback(
        kEventKeyRecordFilter,
        [](int32_t, void* data, uintptr_t) {
            const uint8_t* bytes = static_cast<const uint8_t*>(data);
            // Copies the header during the call, so the checks after loading do not depend on the
            // buffer staying unchanged.
            copies.emplace_back(bytes, bytes + kWZAviHeaderSize);
            return 1;
        },
        0);

    ASSERT_EQ(list.LoadFileList(static_cast<const char16_t*>(nullptr)), 3);
    EXPECT_EQ(Paths(), (std::vector<std::u16string>{u"PICT0002AVI", u"PICT0001AVI", u"PICT0003AVI"}));
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"CloseAll", "SetPlayList"}));
    ASSERT_EQ(engine.playList.size(), 3u);
    EXPECT_EQ(engine.playList[1].path, u"PICT0001AVI");
    EXPECT_EQ(engine.playList[1].fileSize, kRecordingFileLength);

    struct Expected {
        uint8_t index;
        uint8_t lock;
    };
    const Expected expected[] = {{1, 0x00}, {0, 0x02}, {2, 0x08}};
    WZFileInfo* record = list.GetFirstRecord(nullptr);
    for (const Expected& e : expected) {
        ASSERT_NE(record, nullptr);
        SCOPED_TRACE(platform::ToUtf8(record->path));
        // The unary plus passes a promoted copy, so byte fields print as numbers and no reference
        // binds to the record's field.
        EXPECT_EQ(+record->entryIndex, e.index);
        EXPECT_EQ(+record->state, e.lock);
        EXPECT_EQ(+record->fileSize, kRecordingFileLength);
        EXPECT_EQ(+record->attributes, 0);
        EXPECT_EQ(+record->width, 1280);
        EXPECT_EQ(+record->resolutionClass, 1);
        EXPECT_EQ(+record->framesPerSecond, 30);
        EXPECT_EQ(+record->totalFrames, 3u);
        EXPECT_EQ(+record->noFrames, 0);
        EXPECT_EQ(+record->extra[0], 0x42) << "the recorder byte comes from the header";
        record = list.GetNextRecord(record);
    }
    // The filter saw the entry's index and lock byte in the header.
    ASSERT_EQ(copies.size(), 3u);
    // The copies are in card order, not list order: the first is entry 0, although that recording
    // comes second in the list.
    EXPECT_EQ(copies[0][16], 0);
    EXPECT_EQ(copies[0][26], 0x02);
    EXPECT_EQ(copies[2][16], 2);
    EXPECT_EQ(copies[2][26], 0x08);
}

// Both recordings carry vendor id 0x2000 and differ in the container id. Without a filter just the
// "RIFF" one is listed; with 0x2000 set both are; with 0x2001 neither is, so a filter applies to
// plain recordings too.
TEST_F(CardRecordingListTest, VendorOnlyRecordingsNeedTheVendorFilter)
{
    CardRecording vendorOnly;
    vendorOnly.container = "QIFF";
    vendorOnly.vendorId = 0x2000;
    CardRecording plain;
    plain.vendorId = 0x2000;
    plain.start = {12, 1, 1, 11, 0, 0};
    Lay(0, vendorOnly);
    Lay(1, plain);
    ASSERT_EQ(list.LoadFileList(static_cast<const char16_t*>(nullptr)), 1);
    EXPECT_EQ(Paths(), std::vector<std::u16string>{u"PICT0002AVI"});

    // The statement below runs in a child process, so the vendor filter it sets does not carry
    // over to later tests. In this style the child starts the program afresh and runs this test
    // again up to that statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            LibGlobals::Get().SetVendorFilter(0x2000, 1);
            const int both = list.LoadFileList(static_cast<const char16_t*>(nullptr));
            LibGlobals::Get().SetVendorFilter(0x2001, 1);
            const int none = list.LoadFileList(static_cast<const char16_t*>(nullptr));
            std::fprintf(stderr, "%d with the vendor, %d with another\n", both, none);
            std::_Exit(both == 2 && none == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// A single load keeps the name as it was passed, without "AVI" at the end, and leaves size and
// state at 0, while the frame count still comes from the recording's header.
TEST_F(CardRecordingListTest, SingleCardFileIsListedButNotOpened)
{
    Lay(0, CardRecording());
    ASSERT_EQ(list.LoadFile(u"PICT0001"), 1);
    EXPECT_TRUE(engine.calls.empty());
    const WZFileInfo* record = list.GetFirstRecord(nullptr);
    EXPECT_EQ(std::u16string(record->path), u"PICT0001");
    EXPECT_EQ(+record->fileSize, 0u);
    EXPECT_EQ(+record->state, 0);
    EXPECT_EQ(+record->totalFrames, 3u);

    EXPECT_EQ(list.LoadFile(u"PICT0002"), 0) << "a blank file is not a recording";
    EXPECT_EQ(list.LoadFile(u"NOSUCH01"), 0);
}

TEST_F(CardRecordingListTest, DamagedCardRecordingsAreHandledCleanly)
{
    CardRecording badIndex;
    badIndex.indexLength = 0xFFFFFFF0u;
    Lay(0, badIndex);
    CardRecording damaged;
    damaged.start = {12, 1, 1, 10, 0, 5};
    std::vector<uint8_t> garbage = damaged.Bytes();
    // Wipes bytes 12 to 203, the whole "hdrl" list, and stops where the "JUNK" chunk starts. The
    // container ids in front and the recorder's fields behind survive.
    std::memset(garbage.data() + 12, 0xFF, 192);
    s_card->Write(FileStart(1), garbage);

    // The list reads only the recorder's fields, which both still have.
    ASSERT_EQ(list.LoadFileList(static_cast<const char16_t*>(nullptr)), 2);
    EXPECT_EQ(Paths(), (std::vector<std::u16string>{u"PICT0001AVI", u"PICT0002AVI"}));
    EXPECT_EQ(+list.GetFirstRecord(nullptr)->totalFrames, 3u);
    // The index is the position in the sorted list: the wiped recording starts later, so it is
    // number 1.
    EXPECT_EQ(list.OpenDecoderByIndex(1, nullptr, nullptr, nullptr), nullptr)
        << "headers that do not parse do not open for playing";
    EXPECT_EQ(list.LoadFile(u"PICT0002"), 0);
    // A declared index length of 0xFFFFFFF0 over 48 bytes of entries does not keep the file from
    // loading.
    EXPECT_EQ(list.LoadFile(u"PICT0001"), 1);
}

TEST_F(CardRecordingListTest, AuxiliaryCardCodecOpensAnEntry)
{
    Lay(0, CardRecording());
    ASSERT_EQ(list.LoadFileList(static_cast<const char16_t*>(nullptr)), 1);
    WZCodecInstance* recorder = nullptr;
    MediaDecoderInstance* decoder = list.OpenDecoderByIndex(0, nullptr, nullptr, &recorder);
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(decoder->GetTotalFrames(), 3);
    // Asking for the recorder side yields a codec apart from the list's current one, and the
    // caller closes it.
    EXPECT_NE(recorder, list.CurrentRecorderData());
    list.CloseCodecInstance(recorder);
    // The decoder is still used after the close, so the object has to outlive CloseCodecInstance.
    // Closing through the recorder pointer closes the decoder side as well.
    EXPECT_FALSE(decoder->IsOpen());
}

TEST_F(CardRecordingListTest, CardThatIsNotOpenListsNothing)
{
    Lay(0, CardRecording());
    QDiskSystem closed;
    listtest::FakeEngine other;
    MediaRecordList unopened(other, &closed);
    unopened.SetMediaSourceMode(kSourceCard);
    other.calls.clear();
    EXPECT_EQ(unopened.LoadFileList(static_cast<const char16_t*>(nullptr)), 0);
    // With nothing to list, the engine is still told to close and its play list is emptied rather
    // than replaced.
    EXPECT_EQ(other.calls, (std::vector<std::string>{"CloseAll", "ClearPlayList"}));
}

}  // namespace
