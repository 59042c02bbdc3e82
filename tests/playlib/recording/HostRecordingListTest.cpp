/*
 * Runs MediaRecordList against real files in a temporary folder, with a fake engine that notes the
 * calls and play lists it receives. Recordings are written with chosen header values, then loaded
 * as a folder, as a list of paths or as a single file. After that the tests compare the records
 * found by iterating the list with what the engine was given. They also cover files that must be
 * left out, old headers, long paths and large files, and they switch the media source and open the
 * auxiliary codec.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/EventCallbacks.h"
#include "recording/MediaRecordList.h"
#include "ListFixtures.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

namespace {

using listtest::MakeHeader;
using listtest::WriteRecording;
using platform::ToUtf16;
using platform::ToUtf8;

// The two start times differ only in the last byte, so that byte alone decides the sorted order.
constexpr std::array<uint8_t, 6> kEarlier{12, 1, 1, 10, 0, 0};
constexpr std::array<uint8_t, 6> kLater{12, 1, 1, 10, 0, 2};

class HostRecordingListTest : public ::testing::Test {
protected:
    // The callback is registered outside the fixture and would otherwise stay in force for the
    // tests that follow.
    void TearDown() override { SetEventCallback(kEventKeyRecordFilter, nullptr, 0); }

    // Writes a recording that can be listed and returns its full path, which tests compare with
    // the paths in the records.
    std::string Add(const std::string& name, const std::array<uint8_t, 6>& start)
    {
        const std::string path = dir.File(name);
        WriteRecording(path, MakeHeader(start));
        return path;
    }

    // Collects the paths in list order by stepping from record to record until null. Each step
    // passes the previous record back, as a caller of the library would.
    std::vector<std::string> Walk()
    {
        std::vector<std::string> paths;
        int32_t index = -1;
        for (WZFileInfo* record = list.GetFirstRecord(&index); record; record = list.GetNextRecord(record))
            paths.push_back(ToUtf8(record->path));
        return paths;
    }

    // The play list is kept by the engine, apart from the records. Comparing both shows that they
    // agree on content and order.
    std::vector<std::string> PlayListPaths() const
    {
        std::vector<std::string> paths;
        for (const ListFileInfo& entry : engine.playList)
            paths.push_back(ToUtf8(entry.path));
        return paths;
    }

    // The temporary UTF-16 string lives until the call returns, so the list must not keep this
    // pointer.
    int LoadFolder(const std::string& folder) { return list.LoadFileList(ToUtf16(folder).c_str()); }

    testsupport::TempDir dir;
    // Must be declared before list, which is constructed from it. Members are also destroyed in
    // reverse order, so the engine outlives the list.
    listtest::FakeEngine engine;
    MediaRecordList list{engine};
};

TEST_F(HostRecordingListTest, FolderListsItsRecordingsByStartTime)
{
    // The later recording is created first, so the order of creation cannot pass for the order by
    // start time.
    const std::string later = Add("later.avi", kLater);
    const std::string earlier = Add("earlier.avi", kEarlier);
    ASSERT_EQ(chmod(earlier.c_str(), 0444), 0);

    ASSERT_EQ(LoadFolder(dir.Path()), 2);
    EXPECT_EQ(Walk(), (std::vector<std::string>{earlier, later}));
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"CloseAll", "SetPlayList"}))
        << "the engine is closed before its play list is replaced";
    EXPECT_EQ(PlayListPaths(), (std::vector<std::string>{earlier, later}));

    int32_t index = -1;
    const WZFileInfo* first = list.GetFirstRecord(&index);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(index, 0);
    // The unary plus hands the macro a plain value instead of a reference to the field, and turns
    // one-byte fields into int so that they are printed as numbers.
    EXPECT_EQ(+first->width, 640);
    EXPECT_EQ(+first->height, 480);
    EXPECT_EQ(+first->resolutionClass, 2);
    EXPECT_EQ(+first->framesPerSecond, 15);
    EXPECT_EQ(std::memcmp(first->startTime, kEarlier.data(), 6), 0);
    EXPECT_EQ(+first->totalFrames, 15u);
    EXPECT_EQ(+first->entryIndex, 0x16) << "header byte 16 is kept";
    EXPECT_EQ(+first->sizeMiB, 0) << "the size comes from the file, not the header";
    // Mode 0444 from the chmod above must appear as the read-only flag both here and in
    // attributes.
    EXPECT_EQ(+first->state, kFileAttrReadOnly);
    EXPECT_EQ(+first->attributes, kFileAttrReadOnly);
    EXPECT_EQ(+first->extra[0], 0);
    EXPECT_EQ(+first->extra[1], 0);
    EXPECT_EQ(+first->fileSize, static_cast<uint64_t>(std::filesystem::file_size(earlier)));
    EXPECT_EQ(engine.playList.front().fileSize, +first->fileSize);
    EXPECT_EQ(engine.playList.front().attributes, kFileAttrReadOnly);
}

TEST_F(HostRecordingListTest, FolderWithoutListableRecordings)
{
    // Nothing found: the play list stays as it was.
    EXPECT_EQ(LoadFolder(dir.Path()), 0);
    EXPECT_EQ(LoadFolder(dir.File("missing")), 0);
    // LoadFileList also accepts a vector of paths; the cast makes clear that the folder version is
    // meant.
    EXPECT_EQ(list.LoadFileList(static_cast<const char16_t*>(nullptr)), 0);
    EXPECT_TRUE(engine.calls.empty());

    // Files found but none listed: the play list is emptied.
    WZAviHeader wide = MakeHeader(kEarlier);
    // A header can be read correctly and still be refused for a resolution class the list does not
    // take. The file counts as found, which is why the engine is closed and its list cleared this
    // time.
    wide.resolutionClass = 5;
    WriteRecording(dir.File("wide.avi"), wide);
    EXPECT_EQ(LoadFolder(dir.Path()), 0);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"CloseAll", "ClearPlayList"}));
    EXPECT_EQ(list.GetFirstRecord(nullptr), nullptr);
}

TEST_F(HostRecordingListTest, PathListSortsOnlyWhenAsked)
{
    const std::string later = Add("later.avi", kLater);
    const std::string earlier = Add("earlier.avi", kEarlier);
    // The paths are given out of order with a missing file between them. The missing one is
    // dropped without ending the load, so both calls return 2.
    const std::vector<std::u16string> paths{ToUtf16(later), ToUtf16(dir.File("missing.avi")), ToUtf16(earlier)};

    ASSERT_EQ(list.LoadFileList(paths, false), 2);
    EXPECT_EQ(Walk(), (std::vector<std::string>{later, earlier}));
    EXPECT_EQ(PlayListPaths(), (std::vector<std::string>{later, earlier}));

    ASSERT_EQ(list.LoadFileList(paths, true), 2);
    EXPECT_EQ(Walk(), (std::vector<std::string>{earlier, later}));
    EXPECT_EQ(PlayListPaths(), (std::vector<std::string>{earlier, later}));

    const WZFileInfo* first = list.GetFirstRecord(nullptr);
    EXPECT_EQ(+first->fileSize, static_cast<uint64_t>(std::filesystem::file_size(earlier)));
    EXPECT_EQ(+first->attributes, 0) << "the path list keeps no attribute flags at the end of the record";
}

TEST_F(HostRecordingListTest, PathListOfOneFolderLoadsTheFolder)
{
    std::filesystem::create_directory(dir.File("rec"));
    const std::string inside = dir.File("rec/a.avi");
    WriteRecording(inside, MakeHeader(kEarlier));
    const std::string beside = Add("b.avi", kLater);

    // A trailing slash must make no difference. Only the recording inside the folder is expected,
    // not b.avi next to it.
    for (const std::string& folder : {dir.File("rec"), dir.File("rec") + "/"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(list.LoadFileList(std::vector<std::u16string>{ToUtf16(folder)}, true), 1);
        EXPECT_EQ(Walk(), std::vector<std::string>{inside});
    }
    // Among other paths a folder is passed over.
    EXPECT_EQ(list.LoadFileList(std::vector<std::u16string>{ToUtf16(dir.File("rec")), ToUtf16(beside)}, true), 1);
    EXPECT_EQ(Walk(), std::vector<std::string>{beside});
}

TEST_F(HostRecordingListTest, SingleFileIsListedAndOpenedForPlaying)
{
    const std::string path = Add("one.avi", kEarlier);
    // Unlike the other loads, this one hands the file to the engine to be opened, so OpenFile is
    // the only call noted.
    ASSERT_EQ(list.LoadFile(ToUtf16(path).c_str()), 1);
    EXPECT_EQ(engine.calls, std::vector<std::string>{"OpenFile"}) << "the play list is not changed";
    EXPECT_EQ(ToUtf8(engine.opened), path);
    const WZFileInfo* record = list.GetFirstRecord(nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(ToUtf8(record->path), path);
    EXPECT_EQ(+record->state, 0);
    EXPECT_EQ(+record->extra[0], 0x28) << "header bytes 28, 29 are kept";
    EXPECT_EQ(+record->extra[1], 0x29);
    EXPECT_EQ(+record->fileSize, static_cast<uint64_t>(std::filesystem::file_size(path)));
    EXPECT_EQ(list.GetNextRecord(record), nullptr);
}

TEST_F(HostRecordingListTest, SingleFileRefusedByTheCallbackIsStillOpened)
{
    const std::string path = Add("one.avi", kEarlier);
    SetEventCallback(
        kEventKeyRecordFilter, [](int32_t, void*, uintptr_t) { return 0; }, 0);
    EXPECT_EQ(list.LoadFile(ToUtf16(path).c_str()), 0);
    EXPECT_EQ(ToUtf8(engine.opened), path);

    // LoadFile returns 0 in both halves of this test, so the opened path is what tells them apart
    // and has to be cleared in between.
    engine.opened.clear();
    listtest::WriteBytes(dir.File("text.avi"), std::vector<uint8_t>(100, 'x'));
    EXPECT_EQ(list.LoadFile(ToUtf16(dir.File("text.avi")).c_str()), 0);
    EXPECT_TRUE(engine.opened.empty()) << "what is not a recording is not opened";
}

TEST_F(HostRecordingListTest, UnusableFilesAreLeftOutCleanly)
{
    const std::string good = Add("good.avi", kEarlier);
    const std::vector<uint8_t> recording = listtest::ReadBytes(good);
    WZAviHeader header = MakeHeader(kLater);
    // The header as raw bytes, so that the files below can carry all of it, a part of it, or a
    // size that does not match it.
    std::vector<uint8_t> headerBytes(sizeof(header));
    std::memcpy(headerBytes.data(), &header, sizeof(header));

    listtest::WriteBytes(dir.File("text.avi"), std::vector<uint8_t>(5000, 'x'));
    listtest::WriteBytes(dir.File("empty.avi"), {});
    // A RIFF file starts with 12 bytes of tag, size and form type; 11 bytes stop just short of
    // that.
    listtest::WriteBytes(dir.File("head.avi"), std::vector<uint8_t>(recording.begin(), recording.begin() + 11));
    listtest::WriteBytes(dir.File("truncated.avi"),
                         std::vector<uint8_t>(recording.begin(), recording.begin() + recording.size() / 2));
    listtest::WriteRecordingWithChunk(dir.File("noheader.avi"), {}, 0);
    // huge.avi and zero.avi hold the whole header but are written with the sizes 0xFFFFFFF0 and 0.
    // Neither number may be used to read or allocate before it has been checked.
    listtest::WriteRecordingWithChunk(dir.File("huge.avi"), headerBytes, 0xFFFFFFF0u);
    listtest::WriteRecordingWithChunk(dir.File("zero.avi"), headerBytes, 0);
    listtest::WriteRecordingWithChunk(dir.File("short.avi"),
                                      std::vector<uint8_t>(headerBytes.begin(), headerBytes.begin() + 20), 20);
    // An "0400" header of 40 bytes is refused, while the same version is accepted at
    // kWZAviHeaderOldSize bytes in OldHeaderIsListedAndNeverRewritten.
    std::vector<uint8_t> old40(headerBytes.begin(), headerBytes.begin() + 40);
    std::memcpy(old40.data(), "0400", 4);
    listtest::WriteRecordingWithChunk(dir.File("old40.avi"), old40, 40);
    std::filesystem::create_directory(dir.File("folder.avi"));
    // Opening a pipe for reading normally waits for a writer. The loader has to notice that this
    // is not a regular file, or the test would hang here.
    ASSERT_EQ(mkfifo(dir.File("pipe.avi").c_str(), 0644), 0);
    std::filesystem::create_symlink(dir.File("gone"), dir.File("dangling.avi"));

    EXPECT_EQ(LoadFolder(dir.Path()), 1);
    EXPECT_EQ(Walk(), std::vector<std::string>{good});

    std::vector<std::u16string> paths;
    // The folder gives its entries in no fixed order, which does not matter because just one of
    // them can be listed.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        paths.push_back(ToUtf16(entry.path().string()));
    EXPECT_EQ(list.LoadFileList(paths, true), 1);
    EXPECT_EQ(Walk(), std::vector<std::string>{good});

    // The folder and path loads have already left entries, so the calls are cleared to count only
    // those made by LoadFile.
    engine.calls.clear();
    for (const std::u16string& path : paths) {
        SCOPED_TRACE(ToUtf8(path));
        EXPECT_EQ(list.LoadFile(path.c_str()), ToUtf8(path) == good ? 1 : 0);
    }
    EXPECT_EQ(engine.calls, std::vector<std::string>{"OpenFile"}) << "only the recording is opened for playing";
}

TEST_F(HostRecordingListTest, OldHeaderIsListedAndNeverRewritten)
{
    WZAviHeader header = MakeHeader(kEarlier);
    std::memcpy(header.version, kWZAviHeaderVersionOld, 4);
    // Only the front of the header is stored, cut at the old size, as the older format has no
    // fields after it.
    std::vector<uint8_t> old(kWZAviHeaderOldSize);
    std::memcpy(old.data(), &header, old.size());
    const std::string path = dir.File("old.avi");
    listtest::WriteRecordingWithChunk(path, old, kWZAviHeaderOldSize);
    const std::vector<uint8_t> before = listtest::ReadBytes(path);

    // The callback is a lambda without captures and can reach this vector only because it is
    // static. A static keeps its content when the test is repeated in one process, so it is
    // emptied first.
    static std::vector<uint8_t> seen;
    seen.clear();
    SetEventCallback(
        kEventKeyRecordFilter,
        [](int32_t, void* data, uintptr_t) {
            const uint8_t* bytes = static_cast<const uint8_t*>(data);
            // The callback is given a header of the full current size even for an old file, so
            // copying kWZAviHeaderSize bytes is valid here.
            seen.assign(bytes, bytes + kWZAviHeaderSize);
            return 1;
        },
        0);
    ASSERT_EQ(LoadFolder(dir.Path()), 1);
    const WZFileInfo* record = list.GetFirstRecord(nullptr);
    // The record begins with the header's fields after the 4-byte version, so record byte 0 is
    // header byte 4.
    EXPECT_EQ(std::memcmp(record, old.data() + 4, 20), 0) << "bytes 0..19 come from the header";
    EXPECT_EQ(+record->sizeMiB, 0);
    EXPECT_EQ(+record->totalFrames, 15u);
    ASSERT_EQ(seen.size(), kWZAviHeaderSize);
    EXPECT_EQ(std::memcmp(seen.data(), "0400", 4), 0);
    // The size checked above is 72, so this compares bytes 36 to 71, which must be zero and not
    // whatever follows the short header in the file.
    EXPECT_EQ(std::vector<uint8_t>(seen.begin() + 36, seen.end()), std::vector<uint8_t>(36, 0))
        << "an old header has no vendor id or flags";
    // Reading the file back shows that loading did not upgrade the old header on disk.
    EXPECT_EQ(listtest::ReadBytes(path), before);
}

TEST_F(HostRecordingListTest, ExtensionsMatchWithoutRegardToCase)
{
    // Start times one step apart give the three names a fixed order that does not depend on how
    // upper and lower case sort.
    const std::string upper = Add("A.AVI", {12, 1, 1, 10, 0, 0});
    const std::string mixed = Add("b.Avi", {12, 1, 1, 10, 0, 1});
    const std::string lower = Add("c.avi", {12, 1, 1, 10, 0, 2});
    // Three near misses: avi is not the last extension, the extension is a different one, and the
    // name has no dot at all. Each file holds a valid recording, so only the name can keep it out.
    Add("d.avi.bak", kEarlier);
    Add("e.mp4", kEarlier);
    Add("avi", kEarlier);
    ASSERT_EQ(LoadFolder(dir.Path()), 3);
    EXPECT_EQ(Walk(), (std::vector<std::string>{upper, mixed, lower}));
}

TEST_F(HostRecordingListTest, PathsLongerThan260CharactersAreKeptWhole)
{
    std::string folder = dir.Path();
    // Each folder name has 100 characters, below the usual limit of 255 for one name, and three of
    // them push the whole path past 260.
    for (int i = 0; i < 3; ++i)
        folder += "/" + std::string(100, static_cast<char>('p' + i));
    std::filesystem::create_directories(folder);
    ASSERT_GT(folder.size(), 300u);
    const std::string first = folder + "/first.avi";
    const std::string second = folder + "/second.avi";
    WriteRecording(first, MakeHeader(kEarlier));
    WriteRecording(second, MakeHeader(kLater));

    ASSERT_EQ(LoadFolder(folder), 2);
    EXPECT_EQ(Walk(), (std::vector<std::string>{first, second}));
    // The path list and the single file are loaded as well, because each way of loading has to
    // keep the long path uncut.
    ASSERT_EQ(list.LoadFileList(std::vector<std::u16string>{ToUtf16(second), ToUtf16(first)}, false), 2);
    EXPECT_EQ(Walk(), (std::vector<std::string>{second, first}));
    ASSERT_EQ(list.LoadFile(ToUtf16(second).c_str()), 1);
    EXPECT_EQ(Walk(), std::vector<std::string>{second});
}

TEST_F(HostRecordingListTest, FileSizesKeep64Bits)
{
    const std::string path = Add("big.avi", kEarlier);
    // The recorder chunks stand right after the RIFF; the rest of the file is a sparse tail.
    constexpr uint64_t kSize = (5ull << 30) + 123;
    // Growing the file adds a hole and not written data, so the test needs little disk space on
    // file systems that support this.
    std::filesystem::resize_file(path, kSize);

    ASSERT_EQ(LoadFolder(dir.Path()), 1);
    EXPECT_EQ(+list.GetFirstRecord(nullptr)->fileSize, kSize);
    EXPECT_EQ(+list.GetFirstRecord(nullptr)->sizeMiB, 5120);
    EXPECT_EQ(engine.playList.front().fileSize, kSize);
    // The same path given twice makes two records; duplicates are not merged.
    ASSERT_EQ(list.LoadFileList(std::vector<std::u16string>{ToUtf16(path), ToUtf16(path)}, false), 2);
    EXPECT_EQ(+list.GetFirstRecord(nullptr)->fileSize, kSize);
    EXPECT_EQ(+list.GetFirstRecord(nullptr)->sizeMiB, 5120);
    ASSERT_EQ(list.LoadFile(ToUtf16(path).c_str()), 1);
    EXPECT_EQ(+list.GetFirstRecord(nullptr)->fileSize, kSize);
    EXPECT_EQ(+list.GetFirstRecord(nullptr)->sizeMiB, 5120);
}

TEST_F(HostRecordingListTest, IteratorFollowsTheListAndEndsOnForeignPointers)
{
    // The odd start value shows whether an empty list writes to the index.
    int32_t index = -7;
    EXPECT_EQ(list.GetFirstRecord(&index), nullptr);
    EXPECT_EQ(index, -7) << "an empty list leaves the index alone";
    // A record that is not part of the list has no next one, whether the list is empty, as here,
    // or filled, as at the end of the test.
    WZFileInfo foreign{};
    EXPECT_EQ(list.GetNextRecord(&foreign), nullptr);

    const std::string a = Add("a.avi", {12, 1, 1, 10, 0, 0});
    const std::string b = Add("b.avi", {12, 1, 1, 10, 0, 1});
    const std::string c = Add("c.avi", {12, 1, 1, 10, 0, 2});
    ASSERT_EQ(LoadFolder(dir.Path()), 3);
    WZFileInfo* first = list.GetFirstRecord(&index);
    WZFileInfo* second = list.GetNextRecord(first);
    EXPECT_EQ(ToUtf8(second->path), b);

    EXPECT_EQ(list.GetFileNameList(), (std::vector<std::u16string>{ToUtf16(a), ToUtf16(b), ToUtf16(c)}));
    // The names walked the cursor to the end; the next step still finds its place.
    WZFileInfo* third = list.GetNextRecord(second);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(ToUtf8(third->path), c);
    EXPECT_EQ(list.GetNextRecord(third), nullptr);
    EXPECT_EQ(ToUtf8(list.GetNextRecord(first)->path), b) << "an earlier record re-finds its place";
    EXPECT_EQ(list.GetNextRecord(&foreign), nullptr);
}

TEST_F(HostRecordingListTest, SourceModeSwitchRebindsTheEngineAndEmptiesTheList)
{
    Add("a.avi", kEarlier);
    ASSERT_EQ(LoadFolder(dir.Path()), 1);
    engine.calls.clear();

    // Changing the source replaces the decoders, so the engine must close before it is bound to
    // the new pair. The records are dropped because they belong to the old source.
    EXPECT_EQ(list.SetMediaSourceMode(kSourceCard), 0);
    EXPECT_EQ(list.GetMediaSourceMode(), kSourceCard);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"CloseAll", "BindDecoders"}));
    EXPECT_EQ(engine.bound[0], list.CurrentDecoder());
    EXPECT_EQ(engine.bound[1], list.NextDecoder());
    EXPECT_NE(engine.bound[0], engine.bound[1]);
    // Each bound decoder leads back to its recorder data, and the first of the pair belongs to the
    // current one.
    EXPECT_EQ(list.RecorderDataOf(engine.bound[0]), list.CurrentRecorderData());
    EXPECT_EQ(list.GetFirstRecord(nullptr), nullptr);
    EXPECT_EQ(engine.playList.size(), 1u) << "the play list stays";
    EXPECT_EQ(list.LoadFileList(std::vector<std::u16string>{ToUtf16(dir.File("a.avi"))}, true), 0)
        << "path lists are host files only";

    // Kept only to compare addresses after the next switch; it must not be used as a decoder then.
    MediaDecoderInstance* card = engine.bound[0];
    // A mode the list does not know falls back to host files and still returns 0.
    EXPECT_EQ(list.SetMediaSourceMode(7), 0);
    EXPECT_EQ(list.GetMediaSourceMode(), kSourceHostFiles);
    EXPECT_NE(engine.bound[0], card);
    EXPECT_NE(list.RecorderDataOf(engine.bound[1]), nullptr);
    EXPECT_EQ(list.RecorderDataOf(nullptr), nullptr);
}

TEST_F(HostRecordingListTest, AuxiliaryCodecOpensOneEntry)
{
    Add("a.avi", {12, 1, 1, 10, 0, 0});
    const std::string b = Add("b.avi", {12, 1, 1, 10, 0, 1});
    ASSERT_EQ(LoadFolder(dir.Path()), 2);

    MediaDecoderInstance* decoder = nullptr;
    MediaEncoderInstance* encoder = nullptr;
    WZCodecInstance* recorder = nullptr;
    // Opens the second entry in a codec apart from the pair that plays, and fills the three output
    // pointers with its parts.
    MediaDecoderInstance* opened = list.OpenDecoderByIndex(1, &decoder, &encoder, &recorder);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(decoder, opened);
    EXPECT_NE(encoder, nullptr);
    ASSERT_NE(recorder, nullptr);
    EXPECT_EQ(ToUtf8(opened->GetPath()), b);
    EXPECT_EQ(opened->GetTotalFrames(), 15);
    int32_t length = 0;
    uint8_t* header = recorder->ReadHeaderData(&length);
    EXPECT_EQ(length, 72);
    // The buffer goes back through the recorder that handed it out.
    recorder->FreeData(header);

    // Valid indexes run from 0 to 1 here, so 2 is the first one past the end.
    EXPECT_EQ(list.OpenCodecInstanceByIndex(2), nullptr);
    EXPECT_EQ(list.OpenCodecInstanceByIndex(-1), nullptr);
    // There is one auxiliary codec: opening another entry returns the same recorder, and opened
    // now stands for entry 0.
    EXPECT_EQ(list.OpenCodecInstanceByIndex(0), recorder);
    // Passing the current recorder data, which belongs to playback, must change nothing.
    list.CloseCodecInstance(list.CurrentRecorderData());
    EXPECT_TRUE(opened->IsOpen()) << "only the auxiliary codec is closed";
    list.CloseCodecInstance(recorder);
    EXPECT_FALSE(opened->IsOpen());

    // The entry is still in the list but its file is gone, so opening fails. The null output
    // pointers show that the caller may leave them out.
    std::filesystem::remove(b);
    EXPECT_EQ(list.OpenDecoderByIndex(1, nullptr, nullptr, nullptr), nullptr);
}

}  // namespace
