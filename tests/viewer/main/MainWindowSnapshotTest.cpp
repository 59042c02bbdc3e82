#include "MainWindowFixture.h"
#include "main/MainStringIds.h"
#include "map/GoogleMapDlgWrap.h"
#include "SnapshotFixture.h"

#include "controls/GridCtrl/GridCtrl.h"

#include "support/ExifReader.h"
#include "support/FifoGuard.h"
#include "support/FileSizeLimit.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace viewermain {
namespace {

using Bytes = std::vector<uint8_t>;
using Calls = std::vector<std::string>;
using Rationals = std::vector<std::pair<uint32_t, uint32_t>>;
constexpr unsigned kWatchdogSeconds = 20;

// The player as the Snapshot command sees it: it plays or not as the test says, writes the
// player's snapshot file to the path asked for (or refuses the request) and notes each call.
struct SnapshotPlayer {
    static inline Calls calls;
    static inline bool playing = false;
    static inline int32_t answer = 1;
    static inline platform::HWND window = nullptr;
    static inline bool windowEnabledAtRequest = true;

    static void Reset()
    {
        calls.clear();
        playing = false;
        answer = 1;
        window = nullptr;
        windowEnabledAtRequest = true;
    }
};

bool PlayerOpen(MediaPlayCtrl*)
{
    return true;
}
bool PlayerPlaying(MediaPlayCtrl*)
{
    return SnapshotPlayer::playing;
}
bool PlayerPlay(MediaPlayCtrl*)
{
    SnapshotPlayer::calls.push_back("Play");
    SnapshotPlayer::playing = true;
    return true;
}
int32_t PlayerPause(MediaPlayCtrl*)
{
    SnapshotPlayer::calls.push_back("Pause");
    SnapshotPlayer::playing = false;
    return 0;
}
int32_t PlayerSeek(MediaPlayCtrl*, int32_t)
{
    return 0;
}
void PlayerVolume(void*, int32_t) {}
void PlayerRefresh(void*)
{
    SnapshotPlayer::calls.push_back("Refresh");
}
int32_t PlayerSnapShot(void*, int32_t notice, int32_t value, uint32_t colour, const char16_t* path)
{
    SnapshotPlayer::calls.push_back("SnapShot " + std::to_string(notice) + " " + std::to_string(value) + " " +
                                    std::to_string(colour) + " " + platform::ToUtf8(path));
    SnapshotPlayer::windowEnabledAtRequest = platform::IsWindowEnabled(SnapshotPlayer::window);
    if (SnapshotPlayer::answer != 0) {
        const Bytes file = PlayerSnapshotFile();
        std::ofstream(platform::ToUtf8(path), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), long(file.size()));
    }
    return SnapshotPlayer::answer;
}

LibraryExportTable SnapshotLibrary()
{
    LibraryExportTable table = Library();
    table.WZ_Media_IsOpen_IF = PlayerOpen;
    table.WZ_Media_IsPlaying_IF = PlayerPlaying;
    table.WZ_Media_Play_IF = PlayerPlay;
    table.WZ_Media_Pause_IF = PlayerPause;
    table.WZ_Media_SeekVideo_IF = PlayerSeek;
    table.WZ_Media_SetVolume_IF = PlayerVolume;
    table.WZ_Media_Refresh_IF = PlayerRefresh;
    table.WZ_Media_SnapShot_IF = PlayerSnapShot;
    return table;
}

Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A main window on the snapshot player with five recordings in two groups, at frame 150 of the
// second recording of the first group, with a GPS fix south of the equator. The save chooser
// answers with the proposed name in a folder "clips".
class MainWindowSnapshotTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        SnapshotPlayer::Reset();
        m_dialog = std::make_unique<CWZPLAYDlg>(*m_app, m_library);
        ASSERT_TRUE(m_dialog->Create());
        m_app->m_pMainDlg = m_dialog->Handle();
        SnapshotPlayer::window = m_dialog->Handle();
        platform::ShowWindow(m_dialog->Handle(), platform::SW_SHOWNORMAL);
        Pump();

        CWZPLAYDlg& dialog = *m_dialog;
        RecordTable loaded;
        ASSERT_EQ(LoadSnapshotRecordings(loaded, m_infos), RecordTable::LoadResult::Loaded);
        dialog.Lists().TakeLoaded(loaded);
        dialog.Source().SetFileCount(static_cast<int>(m_infos.size()));
        dialog.Source().SetKind(CWZPLAYDlg::kKindList);
        dialog.Lists().SetCurListRow(0);
        dialog.Lists().SetCurFile(2);
        dialog.Playback().SetPlayPos(150);
        dialog.Playback().SetPaused(true);
        dialog.Grid()->SetRowCount(static_cast<int>(m_infos.size()) + 1);
        dialog.Views().SetGpsCur(_GpsValEntry{150, 1, -35.25, 149.5, 55.57, 12.0});

        std::filesystem::create_directories(m_clips);
        m_backend->SetFileChooserScript(
            [this](const platform::FileChooserRequest& request, platform::FileChooserResult* result) {
                if (!m_chooserAnswers)
                    return false;
                result->path = platform::ToUtf16(m_clips + "/") + request.initialName;
                result->fileName = request.initialName;
                return true;
            });
    }

    void Snapshot()
    {
        SnapshotPlayer::calls.clear();
        platform::SendMessage(m_dialog->Handle(), platform::WM_COMMAND,
                              platform::MakeCommandWParam(CWZPLAYDlg::kSnapshotButton, 0), 0);
    }
    std::string Request() const { return "SnapShot 0 0 255 " + m_target; }

    LibraryExportTable m_library = SnapshotLibrary();
    std::vector<WZFileInfo> m_infos = SnapshotRecordings();
    std::string m_clips = m_dir.File("clips");
    std::string m_target = m_clips + "/clips-001-002-000150.jpg";
    bool m_chooserAnswers = true;
};

// While playing: playback pauses, the chooser proposes the group row, the recording's place in
// its group and the frame, the player writes the file under the folder's name with the window
// disabled, playback resumes and the picture is redrawn. The file then holds the player's
// picture, byte for byte, and one EXIF block with the frame's date and GPS sample.
TEST_F(MainWindowSnapshotTest, SnapshotIsSavedWithTheFramesDateAndPosition)
{
    SnapshotPlayer::playing = true;
    m_dialog->Playback().SetPaused(false);
    Snapshot();

    ASSERT_EQ(m_backend->FileChoosers().size(), 1u);
    EXPECT_EQ(m_backend->FileChoosers()[0].initialName, u"001-002-000150.jpg");
    EXPECT_TRUE(m_backend->FileChoosers()[0].save);
    // One request: nothing else is written beside the snapshot.
    EXPECT_EQ(SnapshotPlayer::calls, (Calls{"Pause", Request(), "Play", "Refresh"}));
    EXPECT_FALSE(SnapshotPlayer::windowEnabledAtRequest);
    EXPECT_TRUE(platform::IsWindowEnabled(m_dialog->Handle()));
    EXPECT_TRUE(Messages().empty());

    const Bytes file = ReadFile(m_target);
    EXPECT_EQ(testsupport::PictureFromScan(file), testsupport::PictureFromScan(PlayerSnapshotFile()));
    const testsupport::ExifContents tags = testsupport::ExifReader::Read(file);
    EXPECT_EQ(tags.blocks, 1);
    ASSERT_TRUE(tags.valid);
    EXPECT_EQ(tags.photo.at(0x9003).Text(), "2024:05:17 08:00:10");
    EXPECT_EQ(tags.image.count(0x0132), 0u);
    EXPECT_EQ(tags.photo.count(0x9004), 0u);
    EXPECT_EQ(tags.gps.at(0x0001).Text(), "S");
    EXPECT_EQ(tags.gps.at(0x0002).Rationals(), (Rationals{{35, 1}, {15, 1}, {0, 100}}));
    EXPECT_EQ(tags.gps.at(0x0003).Text(), "E");
    EXPECT_EQ(tags.gps.at(0x000C).Text(), "K");
    EXPECT_EQ(tags.gps.at(0x000D).Rationals(), (Rationals{{555, 10}}));

    const auto* map = dynamic_cast<const CGoogleMapDlgWrap*>(&m_dialog->Map());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->Calls().FirstGroupFile(), 0);
    EXPECT_EQ(map->Calls().GroupFiles(), 3);
    EXPECT_EQ(map->Calls().State().m_nPosInGroup, 2);
}

// A request the player refuses is told to the person, and there is no file to put tags into;
// the window comes back as after any snapshot.
TEST_F(MainWindowSnapshotTest, RefusedRequestIsTold)
{
    SnapshotPlayer::answer = 0;
    Snapshot();
    EXPECT_EQ(SnapshotPlayer::calls, (Calls{Request(), "Refresh"}));
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{m_app->LoadLangString(MainString::kSnapshotNotTaken)}));
    EXPECT_FALSE(std::filesystem::exists(m_target));
    EXPECT_TRUE(platform::IsWindowEnabled(m_dialog->Handle()));
}

// Cancelling the chooser, or the question whether to overwrite a file of that name, asks the
// player for nothing; only OK to the question takes the picture.
TEST_F(MainWindowSnapshotTest, CancelAsksForNoPicture)
{
    m_chooserAnswers = false;
    Snapshot();
    EXPECT_EQ(SnapshotPlayer::calls, (Calls{"Refresh"}));

    m_chooserAnswers = true;
    const Bytes earlier{'e', 'a', 'r', 'l', 'i', 'e', 'r'};
    std::ofstream(m_target, std::ios::binary).write(reinterpret_cast<const char*>(earlier.data()), 7);
    m_backend->QueueMessageBoxAnswer(platform::IDCANCEL);
    Snapshot();
    EXPECT_EQ(SnapshotPlayer::calls, (Calls{"Refresh"}));
    EXPECT_EQ(ReadFile(m_target), earlier);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"Sure to overwrite?"}));

    m_backend->QueueMessageBoxAnswer(platform::IDOK);
    Snapshot();
    EXPECT_EQ(SnapshotPlayer::calls, (Calls{Request(), "Refresh"}));
    EXPECT_EQ(testsupport::ExifReader::Read(ReadFile(m_target)).blocks, 1);
}

// Without a GPS fix the file stays as the player wrote it.
TEST_F(MainWindowSnapshotTest, WithoutFixTheFileStaysThePlayers)
{
    _GpsValEntry noFix = m_dialog->Views().GpsCur();
    noFix.valid = 0;
    m_dialog->Views().SetGpsCur(noFix);
    Snapshot();
    EXPECT_EQ(ReadFile(m_target), PlayerSnapshotFile());
}

// The library's own snapshot, with a copy of the file it wrote kept beside it.
int32_t KeepingSnapShot(void* player, int32_t notice, int32_t value, uint32_t colour, const char16_t* path)
{
    const int32_t taken = Library().WZ_Media_SnapShot_IF(player, notice, value, colour, path);
    std::error_code ignored;
    std::filesystem::copy_file(platform::ToUtf8(path), platform::ToUtf8(path) + ".player", ignored);
    return taken;
}

LibraryExportTable KeepingLibrary()
{
    LibraryExportTable table = Library();
    table.WZ_Media_SnapShot_IF = KeepingSnapShot;
    return table;
}

// The window on the library itself, whose snapshot keeps a copy of what it wrote, paused at
// frame 45 of the second of two recordings, with its GPS sample; the save chooser answers with
// the proposed name in the folder "clips".
class MainWindowLibrarySnapshotTest : public MainWindowTest {
protected:
    void OpenAtFrame45();
    void Snapshot()
    {
        platform::SendMessage(m_dialog->Handle(), platform::WM_COMMAND,
                              platform::MakeCommandWParam(CWZPLAYDlg::kSnapshotButton, 0), 0);
    }
    std::ptrdiff_t Entries() const
    {
        return std::distance(std::filesystem::directory_iterator(m_clips), std::filesystem::directory_iterator());
    }

    LibraryExportTable m_library = KeepingLibrary();
    std::string m_clips = m_dir.File("clips");
    std::string m_target = m_clips + "/clips-001-002-000045.jpg";
};

void MainWindowLibrarySnapshotTest::OpenAtFrame45()
{
    const LibraryExportTable& library = m_library;
    m_dialog = std::make_unique<CWZPLAYDlg>(*m_app, library);
    ASSERT_TRUE(m_dialog->Create());
    m_app->m_pMainDlg = m_dialog->Handle();
    platform::ShowWindow(m_dialog->Handle(), platform::SW_SHOWNORMAL);
    Pump();
    CWZPLAYDlg& window = *m_dialog;
    const std::string folder = FolderOfRecordings({RecordingAt(3, 30), RecordingAt(3, 30)});
    VectStrComp* list = library.VectStrComp_Create();
    for (int i = 0; i < 2; ++i) {
        const std::u16string path = platform::ToUtf16(folder + "/" + std::to_string(100 + i) + ".avi");
        library.VectStrComp_Append(list, path.c_str(), static_cast<int32_t>((path.size() + 1) * sizeof(char16_t)));
    }
    window.Source().SetKind(CWZPLAYDlg::kKindList);
    window.Source().SetFileCount(library.WZ_Media_LoadFileList_IF2(window.Source().Media(), list));
    library.VectStrComp_Delete(list);
    int32_t index = 0;
    MediaPlayCtrl* media = window.Source().Media();
    const WZFileInfo* first = library.WZ_Media_GetFirstRecord_IF(media, &index);
    RecordTable loaded;
    ASSERT_EQ(
        loaded.Load(first, [&](const WZFileInfo* record) { return library.WZ_Media_GetNextRecord_IF(media, record); }),
        RecordTable::LoadResult::Loaded);
    window.Lists().TakeLoaded(loaded);
    window.Lists().SetCurListRow(0);
    window.Lists().SetCurFile(2);
    window.Playback().SetPaused(true);
    window.Playback().SetPlayPos(45);
    ASSERT_GE(library.WZ_Media_SeekList_IF(media, 1), 0);
    library.WZ_Media_SeekVideo_IF(media, 45);
    ASSERT_TRUE(PumpUntil([&] { return window.Views().GpsCur().valid == 1 && window.Views().GpsCur().time == 45; }));

    std::filesystem::create_directories(m_clips);
    m_backend->SetFileChooserScript(
        [this](const platform::FileChooserRequest& request, platform::FileChooserResult* result) {
            result->path = platform::ToUtf16(m_clips + "/") + request.initialName;
            result->fileName = request.initialName;
            return true;
        });
}

// The library writes the frame on screen, its own EXIF block with the frame's GPS sample in it;
// the window's block takes that block's place and the picture stays the library's, byte for byte.
TEST_F(MainWindowLibrarySnapshotTest, PictureStaysTheLibrarysUnderTheWindowsTags)
{
    ASSERT_NO_FATAL_FAILURE(OpenAtFrame45());
    Snapshot();

    const std::string& target = m_target;
    const Bytes player = ReadFile(target + ".player");
    ASSERT_FALSE(player.empty());
    EXPECT_EQ(testsupport::ExifReader::Read(player).blocks, 1);
    const Bytes file = ReadFile(target);
    ASSERT_FALSE(testsupport::PictureFromScan(file).empty());
    EXPECT_EQ(testsupport::PictureFromScan(file), testsupport::PictureFromScan(player));
    const testsupport::ExifContents tags = testsupport::ExifReader::Read(file);
    EXPECT_EQ(tags.blocks, 1);
    EXPECT_EQ(tags.photo.count(0x9003), 1u);
    EXPECT_EQ(tags.gps.count(0x0011), 1u);
    EXPECT_TRUE(Messages().empty());
}

// A FIFO at the snapshot's name, which the person agrees to overwrite, is refused by the
// library at once and left as it was: the window does not wait for a reader of it. Were it to
// wait, the guard would read the FIFO after its deadline and the test would fail.
TEST_F(MainWindowLibrarySnapshotTest, AFifoAtTheNameDoesNotHoldTheWindowUp)
{
    m_library = Library();
    ASSERT_NO_FATAL_FAILURE(OpenAtFrame45());
    {
        const testsupport::FifoGuard guard(m_target, kWatchdogSeconds);
        ASSERT_TRUE(guard.Made());
        m_backend->QueueMessageBoxAnswer(platform::IDOK);
        Snapshot();
        EXPECT_FALSE(guard.SteppedIn()) << "the window waited for a reader of the FIFO";
        EXPECT_EQ(guard.BytesTaken(), 0u);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(m_target));
    EXPECT_TRUE(platform::IsWindowEnabled(m_dialog->Handle()));
}

// A name the player cannot write the picture to (a FIFO, a device, a folder) or a disk without room
// for it: the person is told in a message box which path and why, the window comes back, no
// cut-off picture stays at the name, and a picture that was there before stays byte for byte.
TEST_F(MainWindowLibrarySnapshotTest, ANameThePlayerCannotWriteIsToldWithThePathAndTheReason)
{
    m_library = Library();
    ASSERT_NO_FATAL_FAILURE(OpenAtFrame45());
    const std::string earlier = "an earlier picture";
    const struct {
        const char* what;
        std::function<void()> make;
        bool full;
        std::string reason;
    } cases[] = {
        {"FIFO", [&] { ASSERT_EQ(mkfifo(m_target.c_str(), 0600), 0); }, false, "a FIFO, not a regular file"},
        {"device", [&] { std::filesystem::create_symlink("/dev/null", m_target); }, false,
         "a character device, not a regular file"},
        {"folder", [&] { std::filesystem::create_directory(m_target); }, false, "a folder, not a regular file"},
        {"no room", [] {}, true, "File too large"},
        {"no room over an earlier picture", [&] { std::ofstream(m_target, std::ios::binary) << earlier; }, true,
         "File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const bool there = std::filesystem::exists(std::filesystem::symlink_status(m_target));
        const bool regular = std::filesystem::is_regular_file(std::filesystem::symlink_status(m_target));
        if (there)
            m_backend->QueueMessageBoxAnswer(platform::IDOK);
        const size_t shown = Messages().size();
        const std::ptrdiff_t entries = Entries();
        {
            // The disk's room ends at the file-size limit, with the signal that would end the
            // process ignored, as the viewer ignores it.
            const testsupport::FileSizeLimit full(c.full ? 0 : UINT64_MAX);
            ASSERT_TRUE(full.Set());
            Snapshot();
        }
        const std::vector<std::u16string> messages = Messages();
        ASSERT_EQ(messages.size(), shown + (there ? 2u : 1u));
        const std::u16string& told = messages.back();
        std::u16string expected = m_app->LoadLangString(MainString::kSnapshotNotSaved);
        expected.replace(expected.find(u"%s"), 2, platform::ToUtf16(m_target));
        EXPECT_EQ(told, expected + u"\n(" + platform::ToUtf16(c.reason) + u")");
        EXPECT_TRUE(platform::IsWindowEnabled(m_dialog->Handle()));
        if (regular) {
            std::ifstream in(m_target, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), earlier);
        } else if (there) {
            EXPECT_NE(std::filesystem::symlink_status(m_target).type(), std::filesystem::file_type::regular);
        } else {
            EXPECT_FALSE(std::filesystem::exists(m_target)) << "a cut-off picture stays";
        }
        EXPECT_EQ(Entries(), entries) << "something was left beside the picture";
        std::filesystem::remove(m_target);
    }
}

}  // namespace
}  // namespace viewermain
