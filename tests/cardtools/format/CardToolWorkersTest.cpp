/*
 * Runs the card tools for format, format removal and speed test on a worker thread and checks the
 * finish message, message boxes, progress and settings file they leave. A test fills a job with
 * Job; RunToFinish starts it, pumps the UI thread's messages until the finish message is logged
 * and then joins the worker. Some runs use a copy of the library's export table with fakes that
 * note what they were given in the shared g_fake, while the refused cards go to the real table.
 */
#include "CardToolFixture.h"

#include "CardToolMessages.h"
#include "CardToolWorkers.h"
#include "DialogStringIds.h"
#include "FirstVolumeTemplate.h"
#include "FormatTemplate.h"
#include "card/SparseCardImage.h"
#include "support/ToolRun.h"

#include "platform/core/CardRootFile.h"
#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"

#include <filesystem>
#include <mutex>

using namespace platform;
using namespace cardtool;
using cardtest::SparseCardImage;

namespace {

constexpr uint64_t kFourGiB = 4ull << 30;
constexpr uint64_t kTwoGiB = 2ull << 30;
constexpr char16_t kNoSuchDrive[] = u"Q:\\";

// What the stand-in library exports saw; the exports are plain functions, so it is shared.
struct FakeCalls {
    // Guards the fields below, which the worker writes through FakeFormat and the test thread
    // resets and reads.
    std::mutex lock;
    int formats = 0;
    std::u16string drive;
    std::vector<uint8_t> image;
    // The bar's position just before each progress callback of a format, or -1 when the job has no
    // bar.
    std::vector<int> previousPositions;
    // Picks the answer of FakeFormat: true gives error 0, false gives error -1 and a failed
    // return.
    bool succeed = true;
};
// SetUp resets everything but the drive, so the drive means something only after a format in the
// same test.
FakeCalls g_fake;

// A format that reports its progress as the library does and loses the card's root files, as
// a new first volume does.
bool FakeFormat(WZCtrl*, const char16_t* drive, const uint8_t* image, uint32_t length, ProgressCallback callback,
                uintptr_t user, int32_t* error)
{
    {
        // The inner block must end before the loop: the loop locks the same mutex again on this
        // thread, and a std::mutex held twice by one thread would deadlock.
        std::lock_guard<std::mutex> guard(g_fake.lock);
        ++g_fake.formats;
        g_fake.drive = drive;
        // Copied, because the test compares the bytes after the call is over and the buffer
        // belongs to the caller.
        g_fake.image.assign(image, image + length);
    }
    for (int percent : {5, 40, 100}) {
        // Read before the callback moves the bar, so a bar that stood at 99 gives 99, 5 and 40 for
        // the reports 5, 40 and 100.
        const int before = user ? reinterpret_cast<CTextProgressCtrl*>(user)->GetPos() : -1;
        callback(user, percent);
        std::lock_guard<std::mutex> guard(g_fake.lock);
        g_fake.previousPositions.push_back(before);
    }
    const std::string other = "formatted";
    // Overwrites the settings whether or not the format is to succeed, so a test can tell from the
    // file's content whether the tool wrote the old settings back.
    platform::WriteCardRootFile(static_cast<char>(drive[0]), kCardSettingsFile,
                                reinterpret_cast<const uint8_t*>(other.data()), other.size());
    *error = g_fake.succeed ? 0 : -1;
    return g_fake.succeed;
}

bool FakeRemoveFormat(WZCtrl*, const char16_t*, ProgressCallback callback, uintptr_t user)
{
    callback(user, 100);
    return true;
}

int32_t FakeSpeedTest(WZCtrl*, const char16_t*, ProgressCallback callback, uintptr_t user)
{
    // Reports 1, 34, 67 and 100, so the last step lands exactly on the full bar.
    for (int percent = 1; percent <= 100; percent += 33)
        callback(user, percent);
    return 0;
}

// A card image formatted by the card tool, registered as a drive.
class ToolMadeCard {
public:
    ToolMadeCard() : m_image(kFourGiB)
    {
        // The tool is to make its own image under this path, so the file already there goes first;
        // drive and letter still come from m_image.
        std::filesystem::remove(m_image.Path());
        // A constructor can't use a fatal assertion, so the outcome is kept and each test asserts
        // Made() before it touches the card.
        m_made = testsupport::RunTool("ondra-card", "make " + m_image.Path() + " 4G").status == 0;
    }
    bool Made() const { return m_made; }
    std::u16string Drive() const { return m_image.Drive(); }
    char Letter() const { return m_image.Letter(); }

private:
    SparseCardImage m_image;
    bool m_made = false;
};

class CardToolWorkerTest : public cardtools::CardToolTest {
protected:
    void SetUp() override
    {
        CardToolTest::SetUp();
        // Registered again for every test, since one test replaces the template with an empty one.
        RegisterFormatTemplate();
        std::lock_guard<std::mutex> guard(g_fake.lock);
        g_fake.formats = 0;
        g_fake.image.clear();
        g_fake.previousPositions.clear();
        g_fake.succeed = true;
        // Starts from the real table, so exports other than the three replaced below keep their
        // real functions.
        m_fakeLibrary = Library();
        m_fakeLibrary.WZ_DoFormat_IF = FakeFormat;
        m_fakeLibrary.WZ_DoRmvFormat_IF = FakeRemoveFormat;
        m_fakeLibrary.WZ_SDCardSpeedTest_IF = FakeSpeedTest;
    }

    // The job points at the table and at members of the fixture instead of copying them, so they
    // must live until the worker is done; RunToFinish joins it before returning.
    ToolJobParam Job(const std::u16string& drive, const LibraryExportTable& library)
    {
        ToolJobParam job;
        job.app = &m_app;
        job.library = &library;
        job.controller = m_controller;
        job.drive = drive;
        job.dialog = m_window;
        job.progress = m_bar;
        job.cardRewritten = &m_cardRewritten;
        job.worker = &m_worker;
        return job;
    }

    // Runs the tool on its worker as the ToolBox does and handles the UI thread's messages
    // until its finish message came; that message.
    uint32_t RunToFinish(CardTool tool, const ToolJobParam& job)
    {
        // Without this, the finish message of an earlier run in the same test would end the wait
        // at once.
        m_log->Clear();
        EXPECT_TRUE(StartCardTool(tool, m_worker, job));
        uint32_t finished = 0;
        EXPECT_TRUE(uitest::PumpUntil([&] {
            for (const uitest::Logged& entry : m_log->All()) {
                // Any message in this range ends the wait; which one it was goes back to the
                // caller, and 0 means that none came.
                if (entry.hwnd == m_window && entry.message >= WM_TOOL_FINISHED_EXIT &&
                    entry.message <= WM_TOOL_FINISHED_IDLE) {
                    // The message carries the address of the worker that finished, and it must be
                    // handled on this thread, not on the worker.
                    EXPECT_EQ(entry.wParam, reinterpret_cast<WPARAM>(&m_worker));
                    EXPECT_EQ(entry.thread, std::this_thread::get_id());
                    finished = entry.message;
                }
            }
            return finished != 0;
        }));
        // The finish message comes from a worker that may still be running, so it is joined before
        // its exit code is read or the next run starts it again.
        EXPECT_TRUE(m_worker.Join(10000));
        return finished;
    }

    void ExpectBoxesFromTheUiThread() const
    {
        for (const ShownMessageBox& box : m_backend->MessageBoxes()) {
            EXPECT_EQ(box.thread, std::this_thread::get_id()) << ToUtf8(box.request.text);
            EXPECT_EQ(box.request.caption, u"Pavoviewer");
        }
    }

    LibraryExportTable m_fakeLibrary{};
    platform::Thread m_worker;
    int32_t m_cardRewritten = 0;
};

TEST_F(CardToolWorkerTest, AFinishedFormatKeepsTheCardSettingsTellsAndAsksForTheEnd)
{
    ToolMadeCard card;
    ASSERT_TRUE(card.Made());
    const std::string settings = "[Folder]\r\nPath=D:\\Backup\r\n";
    // FakeFormat writes over this file, so finding this text at the end proves that the tool read
    // it before the format and restored it afterwards.
    ASSERT_TRUE(WriteCardRootFile(card.Letter(), kCardSettingsFile, reinterpret_cast<const uint8_t*>(settings.data()),
                                  settings.size()));
    // A value that the fake doesn't report, so the first recorded position shows that nothing
    // moved the bar before the first callback.
    m_bar->SetPos(99);

    const ToolJobParam job = Job(card.Drive(), m_fakeLibrary);
    EXPECT_EQ(RunToFinish(CardTool::Format, job), WM_TOOL_FINISHED_EXIT);

    EXPECT_EQ(m_worker.ExitCode(), 1u);
    EXPECT_EQ(m_cardRewritten, 1);
    {
        std::lock_guard<std::mutex> guard(g_fake.lock);
        EXPECT_EQ(g_fake.drive, card.Drive());
        EXPECT_EQ(g_fake.image,
                  std::vector<uint8_t>(kFirstVolumeTemplate, kFirstVolumeTemplate + kFirstVolumeTemplateSize))
            << "the generated first volume, resource 168";
        // The positions before the reports 5, 40 and 100; the effect of the last report is checked
        // on the bar itself below.
        EXPECT_EQ(g_fake.previousPositions, (std::vector<int>{99, 5, 40}));
    }
    EXPECT_EQ(m_bar->GetPos(), 100);
    std::vector<uint8_t> kept;
    ASSERT_TRUE(ReadCardRootFile(card.Letter(), kCardSettingsFile, kept));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), settings);
    // Fatal, because the next lines index the first box.
    ASSERT_EQ(m_backend->MessageBoxes().size(), 1u);
    EXPECT_EQ(m_backend->MessageBoxes()[0].request.text, u"Format finished and this program will close.");
    EXPECT_EQ(m_backend->MessageBoxes()[0].request.type, MB_ICONINFORMATION);
    ExpectBoxesFromTheUiThread();
}

TEST_F(CardToolWorkerTest, AFailedFormatWritesNoSettingsBack)
{
    ToolMadeCard card;
    ASSERT_TRUE(card.Made());
    const std::string settings = "[Folder]\r\n";
    ASSERT_TRUE(WriteCardRootFile(card.Letter(), kCardSettingsFile, reinterpret_cast<const uint8_t*>(settings.data()),
                                  settings.size()));
    // Set after SetUp, which turns success on again for each test.
    g_fake.succeed = false;

    // A failed format still asks for the end of the program, just as a finished one does.
    EXPECT_EQ(RunToFinish(CardTool::Format, Job(card.Drive(), m_fakeLibrary)), WM_TOOL_FINISHED_EXIT);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{Text(dialogstrings::kCardLockedMessage)}));
    std::vector<uint8_t> left;
    ASSERT_TRUE(ReadCardRootFile(card.Letter(), kCardSettingsFile, left));
    // The text FakeFormat left behind: after a failure the settings read earlier stay off the
    // card.
    EXPECT_EQ(std::string(left.begin(), left.end()), "formatted");
}

// The real library's answers for cards it refuses, each turned into the tool's messages.
TEST_F(CardToolWorkerTest, RefusedCardsGiveTheirMessagesAndFinishMessages)
{
    SparseCardImage small(kTwoGiB);
    const struct {
        const char* what;
        CardTool tool;
        std::u16string drive;
        // String ids of the expected boxes, in the order they must appear; a format of the 2 GiB
        // card gives the specific reason first and then the general failure.
        std::vector<uint32_t> messages;
        uint32_t icon;
        uint32_t finished;
        int32_t rewritten;
    } cases[] = {
        {"format of 2 GiB",
         CardTool::Format,
         small.Drive(),
         {dialogstrings::kCardTooSmallMessage, dialogstrings::kCardLockedMessage},
         MB_ICONERROR,
         WM_TOOL_FINISHED_EXIT,
         1},
        {"format of no card",
         CardTool::Format,
         kNoSuchDrive,
         {dialogstrings::kCardLockedMessage},
         MB_ICONERROR,
         WM_TOOL_FINISHED_EXIT,
         1},
        {"format removal of no card",
         CardTool::RemoveFormat,
         kNoSuchDrive,
         {dialogstrings::kRemoveFormatFailedMessage},
         MB_ICONEXCLAMATION,
         WM_TOOL_FINISHED_EXIT,
         1},
        {"speed test of no card",
         CardTool::SpeedTest,
         kNoSuchDrive,
         {dialogstrings::kCheckDiskMessage},
         MB_ICONEXCLAMATION,
         WM_TOOL_FINISHED_IDLE,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The backend keeps the boxes of all cases, so each case looks from this index on: the
        // first case adds two, and the second therefore starts at index 2.
        const size_t before = m_backend->MessageBoxes().size();
        // An earlier case leaves 1 here, which would hide a missing write or fail the speed test,
        // which expects 0.
        m_cardRewritten = 0;
        EXPECT_EQ(RunToFinish(c.tool, Job(c.drive, Library())), c.finished);
        EXPECT_EQ(m_cardRewritten, c.rewritten);
        const std::vector<ShownMessageBox> boxes = m_backend->MessageBoxes();
        ASSERT_EQ(boxes.size() - before, c.messages.size());
        for (size_t k = 0; k < c.messages.size(); ++k) {
            std::u16string expected = Text(c.messages[k]);
            // The box for this id names the drive, so the finished sentence is compared instead of
            // the stored string.
            if (c.messages[k] == dialogstrings::kCheckDiskMessage)
                expected = u"Please make sure your disk is Q:\\ .";
            EXPECT_EQ(boxes[before + k].request.text, expected);
            EXPECT_EQ(boxes[before + k].request.type, c.icon);
        }
    }
    ExpectBoxesFromTheUiThread();
}

TEST_F(CardToolWorkerTest, FormatRemovalAndSpeedTestThatWorkTellTheirWay)
{
    ToolMadeCard card;
    ASSERT_TRUE(card.Made());
    // The speed test goes first, while m_cardRewritten is still 0 from the fixture; the format
    // removal then sets it to 1.
    EXPECT_EQ(RunToFinish(CardTool::SpeedTest, Job(card.Drive(), m_fakeLibrary)), WM_TOOL_FINISHED_IDLE);
    EXPECT_TRUE(Messages().empty()) << "the library shows the speeds itself";
    EXPECT_EQ(m_cardRewritten, 0);

    EXPECT_EQ(RunToFinish(CardTool::RemoveFormat, Job(card.Drive(), m_fakeLibrary)), WM_TOOL_FINISHED_EXIT);
    EXPECT_EQ(m_cardRewritten, 1);
    EXPECT_EQ(m_bar->GetPos(), 100);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"Remove format finished and this program will close.\n\n"
                                                       u"Please remove the SD card, and then re-plug in."}));
}

TEST_F(CardToolWorkerTest, AMissingVolumeTemplateLeavesTheCardAloneAndGivesTheControlsBack)
{
    ToolMadeCard card;
    ASSERT_TRUE(card.Made());
    // Replaces the template registered in SetUp with an empty one, so the tool has no first volume
    // to hand to the library.
    platform::RegisterResource(platform::ResourceKind::Raw, kFormatTemplateId, {});

    // Unlike a failed format, this ends with the enable message, exit code 0 and no box, and the
    // library's format isn't called at all.
    EXPECT_EQ(RunToFinish(CardTool::Format, Job(card.Drive(), m_fakeLibrary)), WM_TOOL_FINISHED_ENABLE);
    EXPECT_EQ(m_worker.ExitCode(), 0u);
    EXPECT_EQ(g_fake.formats, 0);
    EXPECT_EQ(m_cardRewritten, 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(CardToolWorkerTest, ProgressWithoutABarGoesNowhere)
{
    // A user value of 0 stands for no bar and must be ignored; the second call shows that a real
    // bar's address, passed the same way, does move it.
    ReportProgress(0, 50);
    ReportProgress(reinterpret_cast<uintptr_t>(m_bar), 42);
    EXPECT_EQ(m_bar->GetPos(), 42);
}

}  // namespace
