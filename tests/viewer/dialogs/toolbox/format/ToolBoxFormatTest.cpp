#include "DataPartitionReport.h"
#include "viewer/main/MainWindowFixture.h"

#include "dialogs/toolbox/FormatDlg.h"

#include "controls/TextProgressCtrl/TextProgressCtrl.h"
#include "platform/controls/ComboBox.h"
#include "platform/core/CardRootFile.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/WriteFaultInjection.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Timer.h"

#include <algorithm>

namespace {

using namespace platform;
using cardtest::SparseCardImage;
using viewermain::MainWindowTest;

constexpr uint64_t kFourGiB = 4ull << 30;
constexpr uint64_t kTwoGiB = 2ull << 30;
constexpr uintptr_t kSampleTimer = 1;
constexpr char kSettingsFile[] = "Default_Folder.ini";

// What a person saw of a format started from the ToolBox.
struct FormatRun {
    bool toolBoxShown = false;
    // The progress bar's positions, each change once, from the press of the format button on.
    std::vector<int> positions;
};

class ToolBoxFormatTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        WriteFaultInjection::Disarm();
        MainWindowTest::TearDown();
    }

    // Opens the ToolBox from the main window's tool button, chooses the drive, presses Format
    // and answers the question with `answer`; the boxes after it are answered with OK, and a
    // ToolBox that a format gives back is closed. A helper window, reached from inside the
    // ToolBox's modal run, does what the person does and reads the bar on the UI thread while
    // the format runs.
    FormatRun FormatFromToolBox(const std::u16string& root, int answer = IDYES)
    {
        FormatRun run;
        HWND bar = nullptr;
        HWND toolBox = nullptr;
        bool formatRan = false;
        m_looks = 0;
        // The question takes `answer`; the boxes after it are answered by the helper.
        size_t answered = m_backend->MessageBoxes().size() + 1;
        const HWND helper =
            Make(nullptr, {0, 0, 10, 10}, WS_POPUP, [&](HWND self, uint32_t message, WPARAM, LPARAM, LRESULT*) {
                if (message == WM_APP) {
                    const HWND box = GetActiveWindow();
                    if (box == m_dialog->Handle() || !GetDlgItem(box, CFormatDlg::kFormatButton)) {
                        // Not up yet: the main window pauses its playback first.
                        if (++m_looks < kLooksAtMost)
                            PostMessage(self, WM_APP, 0, 0);
                        return true;
                    }
                    run.toolBoxShown = true;
                    toolBox = box;
                    if (auto* drives = Control::Get<ComboBox>(GetDlgItem(box, CFormatDlg::kDriveCombo)))
                        drives->SetCurSel(drives->FindStringExact(-1, root));
                    bar = GetDlgItem(box, CFormatDlg::kProgress);
                    SetTimer(self, kSampleTimer, 1);
                    PostMessage(box, WM_COMMAND, MakeCommandWParam(CFormatDlg::kFormatButton, BN_CLICKED),
                                reinterpret_cast<LPARAM>(GetDlgItem(box, CFormatDlg::kFormatButton)));
                    // The caption's close once the question is answered: refused while the format
                    // runs, taken when none runs.
                    PostMessage(box, WM_CLOSE, 0, 0);
                    return true;
                }
                if (message == WM_TIMER) {
                    CTextProgressCtrl* progress = IsWindow(bar) ? Control::Get<CTextProgressCtrl>(bar) : nullptr;
                    if (!progress) {
                        KillTimer(self, kSampleTimer);
                        return true;
                    }
                    if (run.positions.empty() || run.positions.back() != progress->GetPos())
                        run.positions.push_back(progress->GetPos());
                    // The format button is disabled while a format runs; enabled again, the
                    // ToolBox is given back and the person closes it.
                    const bool formatEnabled = IsWindowEnabled(GetDlgItem(toolBox, CFormatDlg::kFormatButton));
                    if (!formatEnabled)
                        formatRan = true;
                    else if (formatRan) {
                        formatRan = false;
                        PostMessage(toolBox, WM_CLOSE, 0, 0);
                    }
                    // A box the worker raised stays up, its bar still there to read, until
                    // answered here.
                    if (m_backend->MessageBoxes().size() > answered) {
                        ++answered;
                        m_backend->QueueMessageBoxAnswer(IDOK);
                    }
                    return true;
                }
                return false;
            });
        m_backend->SetWaitForAnswers(true);
        m_backend->QueueMessageBoxAnswer(answer);
        PostMessage(helper, WM_APP, 0, 0);
        SendMessage(m_dialog->Handle(), WM_COMMAND, MakeCommandWParam(CWZPLAYDlg::kToolBoxButton, BN_CLICKED), 0);
        KillTimer(helper, kSampleTimer);
        m_backend->SetWaitForAnswers(false);
        return run;
    }
    // How the main window's run ended once it did; 0 when it goes on.
    intptr_t MainWindowEnd()
    {
        return PumpUntil([this] { return !IsWindowVisible(m_dialog->Handle()); }) ? m_dialog->RunModalLoop() : 0;
    }

    static constexpr int kLooksAtMost = 100000;
    int m_looks = 0;

    // The message boxes shown so far, with their icons.
    std::vector<std::pair<std::u16string, uint32_t>> Boxes() const
    {
        std::vector<std::pair<std::u16string, uint32_t>> boxes;
        for (const ShownMessageBox& box : m_backend->MessageBoxes())
            boxes.emplace_back(box.request.text, box.request.type & MB_ICONMASK);
        return boxes;
    }
};

// A card made by the card tool, with recordings, two of them locked, and the recorder's
// settings file at its root.
class RecordedCardWithSettings {
public:
    RecordedCardWithSettings() : m_card(3, 1, 2)
    {
        m_ok = m_card.Ok() && WriteCardRootFile(m_card.Image().Letter(), kSettingsFile,
                                                reinterpret_cast<const uint8_t*>(kSettings), sizeof kSettings - 1);
    }
    bool Ok() const { return m_ok; }
    const SparseCardImage& Image() const { return m_card.Image(); }
    std::string Settings() const
    {
        std::vector<uint8_t> bytes;
        return ReadCardRootFile(m_card.Image().Letter(), kSettingsFile, kMaxSettingsFileBytes, bytes)
                   ? std::string(bytes.begin(), bytes.end())
                   : std::string("(none)");
    }
    static constexpr char kSettings[] = "[Folder]\r\nDefault=D:\\Pavo\\Backup\r\n[System]\r\nLanguageID=1041\r\n";

private:
    viewermain::RecordedCard m_card;
    bool m_ok = false;
};

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST_F(ToolBoxFormatTest, AFormattedCardKeepsItsSettingsAndTheProgramEnds)
{
    RecordedCardWithSettings card;
    ASSERT_TRUE(card.Ok());
    CreateMainWindow();

    const FormatRun run = FormatFromToolBox(card.Image().Drive());

    EXPECT_TRUE(run.toolBoxShown);
    EXPECT_EQ(Boxes(), (std::vector<std::pair<std::u16string, uint32_t>>{
                           {u"Format this SD card?", 0u},
                           {u"Format finished and this program will close.", MB_ICONINFORMATION}}));
    ASSERT_FALSE(run.positions.empty());
    // The bar counts to 99 before the question; the library then reports from 5 up to 100.
    const auto reported = std::find_if(run.positions.begin(), run.positions.end(), [](int p) { return p != 99; });
    ASSERT_NE(reported, run.positions.end());
    EXPECT_GE(*reported, 5);
    EXPECT_TRUE(std::is_sorted(reported, run.positions.end()));
    EXPECT_EQ(run.positions.back(), 100);
    EXPECT_EQ(MainWindowEnd(), IDOK);

    EXPECT_EQ(card.Settings(), RecordedCardWithSettings::kSettings);
    const testsupport::ToolRun info = testsupport::RunTool("ondra-card", "info " + card.Image().Path());
    EXPECT_EQ(info.status, 0) << info.output;
    EXPECT_TRUE(Has(info.output, "recordings: 30 files, 0 recorded, 0 of them locked")) << info.output;

    testsupport::TempDir made;
    ASSERT_EQ(testsupport::RunTool("ondra-card", "make " + made.File("made.img") + " 4G").status, 0);
    const std::string report = cardformat::DataPartitionReport(card.Image().Path());
    EXPECT_TRUE(Has(report, "fsck.fat")) << report;
    EXPECT_EQ(report, cardformat::DataPartitionReport(made.File("made.img")));
}

TEST_F(ToolBoxFormatTest, ACardOfTwoGiBIsRefusedAndTheProgramEnds)
{
    SparseCardImage small(kTwoGiB);
    const std::string before = small.Snapshot();
    CreateMainWindow();

    EXPECT_TRUE(FormatFromToolBox(small.Drive()).toolBoxShown);

    // The start names the card as one it cannot open, and why; the format then refuses it.
    EXPECT_EQ(Boxes(),
              (std::vector<std::pair<std::u16string, uint32_t>>{
                  {ToUtf16(small.Path()) + u" cannot be opened as a card:\nThe card capacity can't be less than 2G !!",
                   MB_ICONEXCLAMATION},
                  {u"Format this SD card?", 0u},
                  {u"The card capacity can't be less than 2G !!", MB_ICONERROR},
                  {u"Please make sure your SD Card is UNLocked !! This program will close.", MB_ICONERROR}}));
    EXPECT_EQ(MainWindowEnd(), IDOK);
    EXPECT_EQ(small.Snapshot(), before);
}

TEST_F(ToolBoxFormatTest, DecliningTheQuestionChangesNothing)
{
    RecordedCardWithSettings card;
    ASSERT_TRUE(card.Ok());
    const std::string before = card.Image().Snapshot();
    CreateMainWindow();

    const FormatRun run = FormatFromToolBox(card.Image().Drive(), IDNO);

    EXPECT_TRUE(run.toolBoxShown);
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(card.Image().Snapshot(), before);
    EXPECT_TRUE(IsWindowVisible(m_dialog->Handle())) << "the program goes on";
}

// A card opened for reading only (as with --read-only-card-image): the format says that the card
// is read-only, as the other tools do, writes nothing and gives the ToolBox back; the program
// goes on.
TEST_F(ToolBoxFormatTest, AReadOnlyCardIsToldSoAndTheProgramGoesOn)
{
    SparseCardImage card(kFourGiB);
    ASSERT_TRUE(viewermain::FormatWithCardTool(card));
    card.RegisterReadOnly(true);
    const std::string before = card.Snapshot();
    CreateMainWindow();

    EXPECT_TRUE(FormatFromToolBox(card.Drive()).toolBoxShown);

    EXPECT_EQ(Boxes(), (std::vector<std::pair<std::u16string, uint32_t>>{
                           {u"Format this SD card?", 0u},
                           {u"The card is read-only: its recordings can be listed and played, but nothing can be "
                            u"written to it.",
                            MB_ICONEXCLAMATION}}));
    EXPECT_TRUE(IsWindowVisible(m_dialog->Handle())) << "the program goes on";
    EXPECT_EQ(card.Snapshot(), before);
    card.RegisterReadOnly(false);
}

// A write that fails part way: the program still ends, and the card is either refused by the
// reader or lists what it listed before, never a half-made layout.
TEST_F(ToolBoxFormatTest, AFailedWriteEndsTheProgramAndLeavesNoHalfFormattedCard)
{
    // The first failure comes before the card is touched; the later ones part way through.
    int refused = 0;
    for (uint64_t failing : {1ull, 8ull, 40ull}) {
        SCOPED_TRACE(failing);
        RecordedCardWithSettings card;
        ASSERT_TRUE(card.Ok());
        const testsupport::ToolRun before = testsupport::RunTool("ondra-card", "info " + card.Image().Path());
        ASSERT_EQ(before.status, 0) << before.output;
        const size_t boxesBefore = m_backend->MessageBoxes().size();
        CreateMainWindow();

        WriteFaultInjection::Arm(WriteFaultInjection::Fault::DeviceGone, failing);
        EXPECT_TRUE(FormatFromToolBox(card.Image().Drive()).toolBoxShown);
        WriteFaultInjection::Disarm();

        EXPECT_GT(Boxes().size(), boxesBefore);
        EXPECT_EQ(Boxes().back(),
                  (std::pair<std::u16string, uint32_t>{
                      u"Please make sure your SD Card is UNLocked !! This program will close.", MB_ICONERROR}));
        EXPECT_EQ(MainWindowEnd(), IDOK);
        const testsupport::ToolRun after = testsupport::RunTool("ondra-card", "info " + card.Image().Path());
        if (after.status == 0) {
            EXPECT_EQ(after.output, before.output);
        } else {
            EXPECT_TRUE(Has(after.output, "nothing was written")) << after.output;
            ++refused;
        }
        m_dialog.reset();
        Pump();
    }
    EXPECT_EQ(refused, 2);
}

}  // namespace
