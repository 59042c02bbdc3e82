#include "JourneySteps.h"
#include "JourneyTrip.h"
#include "ViewerDriveFixture.h"
#include "support/display/XDropSource.h"

namespace gtktest {
namespace {

constexpr int kPlayButton = 1002;
// Long enough for several probes of the library's card monitor.
constexpr auto kQuietWatch = 4s;

// A person plays a card, pulls it out while it plays, and goes on with a folder of recordings.
class JourneyCardTakenAway : public ViewerDrive {
protected:
    JourneyCardTakenAway()
    {
        cardRecordings = 2;
        cardSeconds = 8;
    }
    void PlayFirstRow(const char* shotName)
    {
        Click(Point{layout->Grid().left + layout->Grid().Width() / 3, layout->GridRowMiddle(1)});
        Click(layout->ButtonCentre(kPlayButton));
        EXPECT_TRUE(WaitForVideo(Motion::Moving)) << "the picture does not move while playing; the viewer said:\n"
                                                  << session.Viewer()->Output();
        Keep(Shot(), shotName);
    }
};

TEST_F(JourneyCardTakenAway, TheCardGoesWhilePlayingTheSourceClosesWithoutAMessageAndAFolderThenPlays)
{
    std::string error;
    const std::string trip = MakeTripFolder(session, "trip", &error);
    ASSERT_FALSE(trip.empty()) << error;
    ASSERT_TRUE(WaitForListedGrid()) << "the card is not listed; the viewer said:\n" << session.Viewer()->Output();
    PlayFirstRow("journey-card-playing.png");

    // The card image goes as a card leaves its reader: the reads of it fail from now on.
    ASSERT_TRUE(std::filesystem::remove(card));
    XScreen& screen = session.Screen();
    const pid_t pid = session.Viewer()->Pid();
    const bool closed = PollUntil([&] { return !layout->ShowsRow(Shot(), 1); }, kStartLimit);
    const bool anotherWindow = PollUntil([&] { return screen.WindowsOf(pid).size() > 1; }, kQuietWatch);
    Keep(screen.Shot(screen.Bounds()), "journey-card-gone.png");
    ASSERT_TRUE(closed) << "the card's recordings are still listed; the viewer said:\n" << session.Viewer()->Output();
    EXPECT_FALSE(anotherWindow) << "a window came up: " << Titles(screen.WindowsOf(pid));
    EXPECT_TRUE(WaitForVideo(Motion::Still)) << "the picture still moves with the card gone";
    ASSERT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();

    // The window goes on: the folder dropped on it lists and plays.
    const Point middle{client.left + client.Width() / 2, client.top + client.Height() / 2};
    ASSERT_TRUE(DropFiles(session.DisplayName(), mainWindow, middle, {trip}, &error)) << error;
    ASSERT_TRUE(WaitForListedGrid()) << "the folder is not listed; the viewer said:\n" << session.Viewer()->Output();
    PlayFirstRow("journey-folder-after-card-playing.png");
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

}  // namespace
}  // namespace gtktest
