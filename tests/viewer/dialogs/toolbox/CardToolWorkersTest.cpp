/*
 * Runs the ToolBox's card tools on a real worker thread while the test's own thread acts as the UI
 * thread and pumps its messages. A run is described by Job, which gathers the fixture's objects
 * and a library table, and carried out by RunToFinish, which starts the worker and returns the
 * message it finishes with. The tests then look at what the run left behind: the rewritten flag,
 * the progress bar, the message boxes and the card's files. Refused cards go to the real library;
 * the other runs use a fake table, whose shared state is reset before each test.
 */
#include "CardToolFixture.h"

#include "dialogs/toolbox/CardToolWorkers.h"
#include "dialogs/DialogStringIds.h"
#include "FakeCardTools.h"
#include "dialogs/toolbox/FormatDlg.h"
#include "FirstVolumeTemplate.h"
#include "dialogs/toolbox/FormatTemplate.h"
#include "support/card/SparseCardImage.h"
#include "support/ToolRun.h"

#include "platform/core/CardRootFile.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/Text.h"
#include "platform/ui/MessageBox.h"

#include <filesystem>

using namespace platform;
using namespace cardtool;
using cardtest::SparseCardImage;

namespace {

// The suffix matters: 4 shifted by 30 bits does not fit in 32 bits.
constexpr uint64_t kFourGiB = 4ull << 30;
constexpr uint64_t kTwoGiB = 2ull << 30;
constexpr char16_t kNoSuchDrive[] = u"Q:\\";

// A card image formatted by the card tool, registered as a drive.
class ToolMadeCard {
public:
    // The image file is removed first so that the tool creates the card itself. A constructor
    // cannot use the ASSERT macros, which return from the function, so the result is kept in
    // m_made and a test asserts it before using the card.
    ToolMadeCard() : m_image(kFourGiB)
    {
        std::filesystem::remove(m_image.Path());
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
    // The base class comes first, as it creates the controller, window and bar that Job hands out.
    // The template is registered again for each test because one test replaces it with an empty
    // one.
    void SetUp() override
    {
        CardToolTest::SetUp();
        RegisterFormatTemplate();
        Fake().Reset();
        m_fakeLibrary = cardtools::FakeCardTools::Table(Library());
    }

    // The job holds addresses, not copies: the library table passed in, the worker and the flag
    // must all outlive the run.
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
        // A test may run several tools, and a finish message left from an earlier run would end
        // the wait at once.
        m_log->Clear();
        EXPECT_TRUE(StartCardTool(tool, m_worker, job));
        uint32_t finished = 0;
        EXPECT_TRUE(uitest::PumpUntil([&] {
            for (const uitest::Logged& entry : m_log->All()) {
                // The finish messages are matched as a range from EXIT to IDLE, so ENABLE has to
                // keep a value between them.
                if (entry.hwnd == m_window && entry.message >= CFormatDlg::WM_TOOL_FINISHED_EXIT &&
                    entry.message <= CFormatDlg::WM_TOOL_FINISHED_IDLE) {
                    // The message carries the address of the worker that ended, which ties it to
                    // this run.
                    EXPECT_EQ(entry.wParam, reinterpret_cast<WPARAM>(&m_worker));
                    EXPECT_EQ(entry.thread, std::this_thread::get_id());
                    finished = entry.message;
                }
            }
            return finished != 0;
        }));
        // The message is posted by a worker that may still be running, so the join comes before
        // any test reads its exit code or results.
        EXPECT_TRUE(m_worker.Join(10000));
        return finished;
    }

    // The tools work on another thread, but each box has to be shown by the thread that pumps
    // messages. This goes through every box so far and passes when there are none.
    void ExpectBoxesFromTheUiThread() const
    {
        for (const ShownMessageBox& box : m_backend->MessageBoxes()) {
            EXPECT_EQ(box.thread, std::this_thread::get_id()) << ToUtf8(box.request.text);
            EXPECT_EQ(box.request.caption, u"Pavoviewer");
        }
    }

    static cardtools::FakeCardTools& Fake() { return cardtools::FakeCardTools::Instance(); }

    LibraryExportTable m_fakeLibrary{};
    platform::Thread m_worker;
    int32_t m_cardRewritten = 0;
};

// The settings file must read the same after the format as before it, although formatting replaces
// the card's contents. The rest follows the success path: exit code 1, the flag set, the bar at
// 100 and a single information box.
TEST_F(CardToolWorkerTest, AFinishedFormatKeepsTheCardSettingsTellsAndAsksForTheEnd)
{
    ToolMadeCard card;
    ASSERT_TRUE(card.Made());
    const std::string settings = "[Folder]\r\nPath=D:\\Backup\r\n";
    ASSERT_TRUE(WriteCardRootFile(card.Letter(), kCardSettingsFile, reinterpret_cast<const uint8_t*>(settings.data()),
                                  settings.size()));
    // An unusual starting position makes it visible below that the first recorded position is the
    // bar's old one.
    m_bar->SetPos(99);

    const ToolJobParam job = Job(card.Drive(), m_fakeLibrary);
    EXPECT_EQ(RunToFinish(CardTool::Format, job), CFormatDlg::WM_TOOL_FINISHED_EXIT);

    EXPECT_EQ(m_worker.ExitCode(), 1u);
    EXPECT_EQ(m_cardRewritten, 1);
    {
        // The worker's calls fill in the fake's record, so it is read under the fake's lock.
        std::lock_guard<std::mutex> guard(Fake().lock);
        EXPECT_EQ(Fake().drive, card.Drive());
        EXPECT_EQ(Fake().image,
                  std::vector<uint8_t>(kFirstVolumeTemplate, kFirstVolumeTemplate + kFirstVolumeTemplateSize))
            << "the generated first volume, resource 168";
        EXPECT_EQ(Fake().previousPositions, (std::vector<int>{99, 5, 40}));
    }
    EXPECT_EQ(m_bar->GetPos(), 100);
    std::vector<uint8_t> kept;
    ASSERT_TRUE(ReadCardRootFile(card.Letter(), kCardSettingsFile, kMaxSettingsFileBytes, kept));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), settings);
    ASSERT_EQ(m_backend->MessageBoxes().size(), 1u);
    EXPECT_EQ(m_backend->MessageBoxes()[0].request.text, u"Format finished and this program will close.");
    EXPECT_EQ(m_backend->MessageBoxes()[0].request.type, MB_ICONINFORMATION);
    ExpectBoxesFromTheUiThread();
}

// The settings are put on the card first, so that a wrong write-back would show.
TEST_F(CardToolWorkerTest, AFailedFormatWritesNoSettingsBack)
{
    ToolMadeCard card;
    ASSERT_TRUE(card.Made());
    const std::string settings = "[Folder]\r\n";
    ASSERT_TRUE(WriteCardRootFile(card.Letter(), kCardSettingsFile, reinterpret_cast<const uint8_t*>(settings.data()),
                                  settings.size()));
    Fake().formatSucceeds = false;

    EXPECT_EQ(RunToFinish(CardTool::Format, Job(card.Drive(), m_fakeLibrary)), CFormatDlg::WM_TOOL_FINISHED_EXIT);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{Text(dialogstrings::kCardLockedMessage)}));
    std::vector<uint8_t> left;
    ASSERT_TRUE(ReadCardRootFile(card.Letter(), kCardSettingsFile, kMaxSettingsFileBytes, left));
    // The file is expected to hold this text and not the settings stored above, which proves that
    // the tool left it alone after the failure.
    EXPECT_EQ(std::string(left.begin(), left.end()), "formatted");
}

// The real library's answers for cards it refuses, each turned into the tool's messages.
TEST_F(CardToolWorkerTest, RefusedCardsGiveTheirMessagesAndFinishMessages)
{
    // Half the size of the cards made elsewhere in these tests, and small enough for the library
    // to refuse: the format then shows two boxes, first that the card is too small and then the
    // general failure.
    SparseCardImage small(kTwoGiB);
    const struct {
        const char* what;
        CardTool tool;
        std::u16string drive;
        std::vector<uint32_t> messages;
        uint32_t icon;
        uint32_t finished;
        // The flag is expected to be 1 for a format or removal even when it fails, and 0 for the
        // speed test.
        int32_t rewritten;
    } cases[] = {
        {"format of 2 GiB",
         CardTool::Format,
         small.Drive(),
         {dialogstrings::kCardTooSmallMessage, dialogstrings::kCardLockedMessage},
         MB_ICONERROR,
         CFormatDlg::WM_TOOL_FINISHED_EXIT,
         1},
        {"format of no card",
         CardTool::Format,
         kNoSuchDrive,
         {dialogstrings::kCardLockedMessage},
         MB_ICONERROR,
         CFormatDlg::WM_TOOL_FINISHED_EXIT,
         1},
        {"format removal of no card",
         CardTool::RemoveFormat,
         kNoSuchDrive,
         {dialogstrings::kRemoveFormatFailedMessage},
         MB_ICONEXCLAMATION,
         CFormatDlg::WM_TOOL_FINISHED_EXIT,
         1},
        {"speed test of no card",
         CardTool::SpeedTest,
         kNoSuchDrive,
         {dialogstrings::kCheckDiskMessage},
         MB_ICONEXCLAMATION,
         CFormatDlg::WM_TOOL_FINISHED_IDLE,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes pile up over the cases, so each case looks only at those added after this count.
        const size_t before = m_backend->MessageBoxes().size();
        // The cases share one flag. Without the reset the speed test, which comes last, would
        // still see the 1 of the case before it.
        m_cardRewritten = 0;
        EXPECT_EQ(RunToFinish(c.tool, Job(c.drive, Library())), c.finished);
        EXPECT_EQ(m_cardRewritten, c.rewritten);
        const std::vector<ShownMessageBox> boxes = m_backend->MessageBoxes();
        // This has to stop the test on a mismatch, because the loop below indexes the boxes by the
        // expected count.
        ASSERT_EQ(boxes.size() - before, c.messages.size());
        for (size_t k = 0; k < c.messages.size(); ++k) {
            std::u16string expected = Text(c.messages[k]);
            // This message is shown with the drive filled in, so the text from the string table
            // cannot be compared as it is.
            if (c.messages[k] == dialogstrings::kCheckDiskMessage)
                expected = u"Please make sure your disk is Q:\\ .";
            EXPECT_EQ(boxes[before + k].request.text, expected);
            EXPECT_EQ(boxes[before + k].request.type, c.icon);
        }
    }
    ExpectBoxesFromTheUiThread();
}

// The speed test runs first, while the flag is still 0 and no box has been shown; after the
// removal neither check could hold.
TEST_F(CardToolWorkerTest, FormatRemovalAndSpeedTestThatWorkTellTheirWay)
{
    ToolMadeCard card;
    ASSERT_TRUE(card.Made());
    EXPECT_EQ(RunToFinish(CardTool::SpeedTest, Job(card.Drive(), m_fakeLibrary)), CFormatDlg::WM_TOOL_FINISHED_IDLE);
    EXPECT_TRUE(Messages().empty()) << "the library shows the speeds itself";
    EXPECT_EQ(m_cardRewritten, 0);

    EXPECT_EQ(RunToFinish(CardTool::RemoveFormat, Job(card.Drive(), m_fakeLibrary)), CFormatDlg::WM_TOOL_FINISHED_EXIT);
    EXPECT_EQ(m_cardRewritten, 1);
    EXPECT_EQ(m_bar->GetPos(), 100);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"Remove format finished and this program will close.\n\n"
                                                       u"Please remove the SD card, and then re-plug in."}));
}

TEST_F(CardToolWorkerTest, AMissingVolumeTemplateLeavesTheCardAloneAndGivesTheControlsBack)
{
    ToolMadeCard card;
    ASSERT_TRUE(card.Made());
    // Registering empty data under the template's id makes the format find nothing to write.
    platform::RegisterResource(platform::ResourceKind::Raw, kFormatTemplateId, {});

    // The tool gives up before it calls the library, so the program need not close: the finish
    // message is ENABLE instead of EXIT, and the exit code is 0.
    EXPECT_EQ(RunToFinish(CardTool::Format, Job(card.Drive(), m_fakeLibrary)), CFormatDlg::WM_TOOL_FINISHED_ENABLE);
    EXPECT_EQ(m_worker.ExitCode(), 0u);
    EXPECT_EQ(Fake().formats, 0);
    EXPECT_EQ(m_cardRewritten, 0);
    EXPECT_TRUE(Messages().empty());
}

// The bar travels as an integer, with 0 for none. The first call only has to return without
// touching a bar; the second shows that a real address still reaches its bar.
TEST_F(CardToolWorkerTest, ProgressWithoutABarGoesNowhere)
{
    ReportProgress(0, 50);
    ReportProgress(reinterpret_cast<uintptr_t>(m_bar), 42);
    EXPECT_EQ(m_bar->GetPos(), 42);
}

}  // namespace
