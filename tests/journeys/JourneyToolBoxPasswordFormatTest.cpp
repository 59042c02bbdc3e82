#include "JourneySteps.h"
#include "ToolBoxRuler.h"
#include "ViewerDriveFixture.h"

#include <algorithm>

namespace gtktest {
namespace {

constexpr int kToolBoxButton = 1014;
constexpr int kOpenButton = 32786;
constexpr int kSaveButton = 1003;
constexpr int kPlayButton = 1002;
constexpr char kOpenTitle[] = "Open";
constexpr char kPasswordTitle[] = "input password";
constexpr char kPassword[] = "road42";
// Half the width of a password edit, so that a look around its centre sees its caret and border.
constexpr int kEditHalfWidth = 75;
// Just over half a password edit's height: a look this far around its centre sees its border
// take the focus colour, and nothing of the edit above it, whose caret blinks.
constexpr int kEditBorderReach = 13;
constexpr char kViewerProgram[] = "OndraViewer";
// The format button where the ToolBox's template places it, in its dialog units.
constexpr platform::Rect kFormatButton{264, 60, 264 + 108, 60 + 16};
// The grid's column titles, drawn once the window is up.
constexpr int kHeadingsHeight = 20;
constexpr double kHeadingsInk = 0.05;
// Long enough for a message of the start-up opening to come up.
constexpr auto kQuietWatch = 4s;
// Inside an edit's border; what a caret covers of it at most.
constexpr int kEditInset = 4;
constexpr double kCaretShare = 0.03;
// A Yes/No message's buttons share its bottom line: Yes on the left half, No on the right.
constexpr int kButtonRowFromBottom = 22;

// A person sets a card's password in the ToolBox and opens the card with it, then formats a
// second card, which the viewer lists empty on its next start.
class JourneyToolBox : public ViewerDrive {
protected:
    JourneyToolBox()
    {
        cardRecordings = 1;
        cardSeconds = 2;
    }
    XScreen& Screen() { return session.Screen(); }
    pid_t Pid() { return session.Viewer()->Pid(); }

    // Opens the ToolBox with its button and reads its ruler off the screen once it is drawn.
    std::optional<ToolBoxRuler> OpenToolBox()
    {
        Click(layout->ButtonCentre(kToolBoxButton));
        const auto box = WaitForTitle(Screen(), Pid(), kToolBoxTitle, kStartLimit);
        if (!box)
            return std::nullopt;
        std::optional<ToolBoxRuler> ruler;
        PollUntil([&] { return (ruler = ToolBoxRuler::Read(Screen().Shot(box->rect), box->rect)).has_value(); },
                  kStartLimit);
        if (!WaitForFocus(box->id))
            return std::nullopt;
        return ruler;
    }
    // The main window's buttons that would start a command, were a click to reach them.
    std::vector<Point> ButtonPlaces() const
    {
        std::vector<Point> places;
        for (int button : {kToolBoxButton, kOpenButton, kSaveButton, kPlayButton})
            places.push_back(layout->ButtonCentre(button));
        return places;
    }
    // The first window of the viewer other than its main window and the ToolBox.
    std::optional<TopWindow> WaitForMessage()
    {
        return Screen().WaitForWindow(
            Pid(), [this](const TopWindow& w) { return w.id != mainWindow && w.title != kToolBoxTitle; }, kStartLimit);
    }
    bool WaitUntilGone(unsigned long window)
    {
        return PollUntil(
            [&] {
                const auto shown = Screen().WindowsOf(Pid());
                return std::none_of(shown.begin(), shown.end(), [&](const TopWindow& w) { return w.id == window; });
            },
            kStartLimit);
    }
    // Answers the message on the screen with Return, its default button.
    void AcceptMessage(const char* what)
    {
        const auto message = WaitForMessage();
        ASSERT_TRUE(message) << "no message " << what << ": " << Titles(Screen().WindowsOf(Pid()));
        Keep(Screen().Shot(message->rect), std::string("journey-toolbox-") + what + ".png");
        ASSERT_TRUE(WaitForFocus(message->id)) << "the message " << what << " does not take the keys";
        Screen().TypeKey("Return");
        ASSERT_TRUE(WaitUntilGone(message->id)) << what;
    }
    Rect Headings() const
    {
        const Rect grid = InShot(layout->Grid());
        return Rect{grid.left, grid.top, grid.right, grid.top + kHeadingsHeight};
    }
    void StartOn(const std::string& image)
    {
        session.StartViewer(image);
        const auto window = session.WaitForMainWindow(client.Width(), client.Height(), kStartLimit);
        ASSERT_TRUE(window) << "no main window; the viewer said:\n" << session.Viewer()->Output();
        client = window->rect;
        mainWindow = window->id;
        layout = std::make_unique<ViewerLayout>(client);
    }
    // Whether the confirmation edit shows what the new password's edit shows: as many dots.
    bool SameText(const ToolBoxRuler& ruler)
    {
        const PixelBuffer shot = Screen().Shot(Screen().Bounds());
        const Rect inside{kEditInset, kEditInset, -kEditInset, -kEditInset};
        const Rect typed = Inset(ruler.ToScreen(ToolBoxRuler::NewPassword()), inside);
        const Rect confirmed = Inset(ruler.ToScreen(ToolBoxRuler::Confirmation()), inside);
        return InkShare(shot, typed) > 0 && ChangedShare(shot, typed, shot, confirmed) < kCaretShare;
    }
    static Rect Inset(const Rect& rect, const Rect& by)
    {
        return Rect{rect.left + by.left, rect.top + by.top, rect.right + by.right, rect.bottom + by.bottom};
    }
    std::string CardTool(const std::string& arguments, bool* ok)
    {
        std::string output;
        *ok = session.RunTool("ondra-card", arguments, &output);
        return output;
    }
};

TEST_F(JourneyToolBox, APasswordSetInTheToolBoxOpensTheCardAndAFormattedCardListsEmptyOnTheNextStart)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card is not listed; the viewer said:\n" << session.Viewer()->Output();
    const auto ruler = OpenToolBox();
    ASSERT_TRUE(ruler) << "no ToolBox with its password edits: " << Titles(Screen().WindowsOf(Pid()));

    // The card has no password: the new one and its confirmation, then Enter.
    // The person sees each edit take the caret before typing into it.
    ASSERT_TRUE(ClickAndSeeChange(ruler->Centre(ToolBoxRuler::NewPassword()), kEditHalfWidth))
        << "the new password's edit does not take the caret";
    Screen().TypeText(kPassword);
    ASSERT_TRUE(ClickAndSeeChange(ruler->Centre(ToolBoxRuler::Confirmation()), kEditBorderReach))
        << "the confirmation does not take the caret";
    Screen().TypeText(kPassword);
    EXPECT_TRUE(PollUntil([&] { return SameText(*ruler); }, kStartLimit)) << "the confirmation is not all typed";
    Keep(Shot(), "journey-toolbox.png");
    Screen().TypeKey("Return");
    AcceptMessage("password-set");
    EXPECT_TRUE(PollUntil([&] { return !ShowsTitle(Screen(), Pid(), kToolBoxTitle); }, kStartLimit));
    bool ok = false;
    const std::string checked = CardTool("check " + card + " " + kPassword, &ok);
    EXPECT_TRUE(ok) << "the card does not take the password set:\n" << checked;
    CardTool("info " + card, &ok);
    EXPECT_FALSE(ok) << "the card opens without its password";

    // Open runs by itself: the card chosen as it was, then its password asked for.
    const auto open = WaitForTitle(Screen(), Pid(), kOpenTitle, kStartLimit);
    ASSERT_TRUE(open) << "the source dialog does not come: " << Titles(Screen().WindowsOf(Pid()));
    Keep(Screen().Shot(open->rect), "journey-toolbox-open.png");
    EXPECT_FALSE(layout->ShowsRow(Shot(), 1)) << "the card stays open while its password changes";
    Screen().TypeKey("Return");
    const auto asked = WaitForTitle(Screen(), Pid(), kPasswordTitle, kStartLimit);
    ASSERT_TRUE(asked) << "no password prompt: " << Titles(Screen().WindowsOf(Pid()));
    Keep(Screen().Shot(asked->rect), "journey-toolbox-password.png");
    // While the prompt asks, no click on the main window beside it starts a command.
    const size_t asking = Screen().WindowsOf(Pid()).size();
    EXPECT_GE(ClickUncovered(ButtonPlaces(), {asked->rect}), 2) << "the prompt hides the main window";
    EXPECT_EQ(Screen().WindowsOf(Pid()).size(), asking)
        << "a command ran under the password prompt: " << Titles(Screen().WindowsOf(Pid()));
    Screen().Click(asked->rect.left + asked->rect.Width() / 2, asked->rect.top + asked->rect.Height() / 2);
    Screen().TypeText(kPassword);
    Screen().TypeKey("Return");
    ASSERT_TRUE(WaitUntilGone(asked->id));
    ASSERT_TRUE(PollUntil([&] { return layout->ShowsRow(Shot(), 1); }, kStartLimit))
        << "the card does not open with its password: " << Titles(Screen().WindowsOf(Pid()));
    Keep(Shot(), "journey-toolbox-reopened.png");

    // A second card, in a viewer started anew, is formatted from the ToolBox.
    Screen().AskToClose(mainWindow);
    ASSERT_EQ(session.Viewer()->WaitForExit(kStartLimit), 0) << session.Viewer()->Output();
    std::string error;
    const std::string spare = session.MakeCard(1, 2, "", &error);
    ASSERT_FALSE(spare.empty()) << error;
    StartOn(spare);
    ASSERT_TRUE(WaitForListedGrid()) << "the spare card is not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    const auto again = OpenToolBox();
    ASSERT_TRUE(again) << "no ToolBox: " << Titles(Screen().WindowsOf(Pid()));
    Click(again->Centre(kFormatButton));
    const auto confirm = WaitForMessage();
    ASSERT_TRUE(confirm) << "no question before the format: " << Titles(Screen().WindowsOf(Pid()));
    Keep(Screen().Shot(confirm->rect), "journey-toolbox-format-question.png");
    Screen().Click(confirm->rect.left + confirm->rect.Width() / 4, confirm->rect.bottom - kButtonRowFromBottom);
    ASSERT_TRUE(WaitUntilGone(confirm->id));
    // While the format tells its end, its job still running, no click on the main window beside
    // the ToolBox starts another command: no second ToolBox, source dialog, backup or playback.
    const auto finished = WaitForMessage();
    const auto toolBox = WaitForTitle(Screen(), Pid(), kToolBoxTitle, kStartLimit);
    ASSERT_TRUE(finished && toolBox) << Titles(Screen().WindowsOf(Pid()));
    const size_t shown = Screen().WindowsOf(Pid()).size();
    EXPECT_GE(ClickUncovered(ButtonPlaces(), {toolBox->rect, finished->rect}), 2)
        << "the ToolBox hides the main window";
    EXPECT_EQ(Screen().WindowsOf(Pid()).size(), shown)
        << "a command joined the format: " << Titles(Screen().WindowsOf(Pid()));
    AcceptMessage("format-finished");
    ASSERT_TRUE(PollUntil([&] { return !session.Viewer()->Running(); }, kStartLimit))
        << "the viewer goes on after the format: " << Titles(Screen().WindowsOf(Pid()));

    // The card tool sees the recorder's empty slots and the program on the first volume.
    const std::string formatted = CardTool("info " + spare, &ok);
    EXPECT_TRUE(ok) << formatted;
    EXPECT_NE(formatted.find(" 0 recorded"), std::string::npos) << formatted;
    EXPECT_NE(formatted.find(kViewerProgram), std::string::npos) << "the program is copied onto the card\n"
                                                                 << formatted;

    // The next start opens the card without a word; it has no recording to list yet.
    StartOn(spare);
    ASSERT_TRUE(PollUntil([&] { return InkShare(Shot(), Headings()) > kHeadingsInk; }, kStartLimit));
    const bool message = PollUntil([&] { return Screen().WindowsOf(Pid()).size() > 1; }, kQuietWatch);
    Keep(Shot(), "journey-toolbox-formatted-card.png");
    EXPECT_FALSE(message) << "a message came up: " << Titles(Screen().WindowsOf(Pid()));
    EXPECT_FALSE(layout->ShowsRow(Shot(), 1));
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

}  // namespace
}  // namespace gtktest
