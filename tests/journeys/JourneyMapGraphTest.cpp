#include "GraphShots.h"
#include "support/map/MapShots.h"
#include "ViewerDriveFixture.h"

#include "main/WZPLAYDlg.h"

#include "platform/core/IniFile.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>

namespace gtktest {
namespace {

// Two recordings along one route, long enough for the vehicle to move on the map while watched.
constexpr int kRouteRecordings = 2;
constexpr int kRouteSeconds = 20;
// The map's event pins, by their heads' colours: impacts, manual lock, emergency, speed over,
// parking, drive assistance.
constexpr std::array<uint32_t, 7> kEventPins{0xE02020, 0xF08A10, 0xF5D615, 0x8030C0, 0x2060E0, 0xE0259A, 0x2E9E3E};
constexpr int kPinPixels = 20;
constexpr int kPinWidth = 24;
// The cursor and the slider's thumb stand at the same share of their widths, within this.
constexpr double kSameShare = 0.05;
// Pixels the cursor moves while the test watches a playing recording.
constexpr int kCursorMoves = 3;
// The slider's thumb is the white disc at the end of its blue filled part.
constexpr int kThumbLevel = 0xE0;
// The map page's zoom-in button, from the map's left top corner; three presses bring the map
// close enough for the vehicle to move some pixels a second and the event pins to stand apart.
constexpr Point kZoomIn{16, 16};
constexpr int kZoomPresses = 3;
// Presses that bring a paused map close enough to click one pin of two, one short of the tile
// server's closest view so that the button still has a closer view to give.
constexpr int kPausedZoomPresses = 2;
// The map page redraws on a two-second cycle: a paused map is watched a little longer.
constexpr auto kDisplayCycle = 2500ms;
// An event marker is a line down the graph: more than half of a column's pixels off the
// graph's ground; the cursor lands on one within a few pixels (a fifth of a second).
constexpr int kOnMarker = 6;
// The modal windows by their titles.
constexpr char kMessageTitle[] = "Pavoviewer";
// Half the side of the map's zoom buttons.
constexpr int kButtonHalf = 10;
// A modal window's text lies above its row of buttons, which is this high; once drawn, at least
// this share of that part differs from its background.
constexpr int kButtonRow = 48;
constexpr double kTextInk = 0.01;
// A point of a dialog's own caption, from its left and top edges (x; half of it for y).
constexpr int kCaptionGrip = 40;
constexpr int kCsvButton = 1125;
constexpr char kCsvChooserTitle[] = "Select the output folder";
// Shares of the map's pixels that differ: the same map (a tile's edge redrawn), a map brought
// closer (tiles of another zoom level all over).
constexpr double kSameMap = 0.01;
constexpr double kZoomedMap = 0.3;

class JourneyMapGraphTest : public ViewerDrive {
protected:
    JourneyMapGraphTest()
    {
        cardRecordings = kRouteRecordings;
        cardSeconds = kRouteSeconds;
        session.UseMapServer(tiles.UrlTemplate(), tiles.ProbeUrl());
    }

    Point ZoomInButton() const { return Point{layout->Map().left + kZoomIn.x, layout->Map().top + kZoomIn.y}; }
    // Plays until the map shows the tracks and the marker and the graph its cursor, pauses, and
    // brings the map closer; a shot once the paused map stands, or nothing.
    std::optional<PixelBuffer> PlayCloserAndPause()
    {
        Click(layout->ButtonCentre(CWZPLAYDlg::kPlayButton));
        if (!WaitForShot([&](const PixelBuffer& shot) {
                return ShowsTracksAndMarker(MapOf(shot)) && CursorX(shot) > Graph().left;
            }))
            return std::nullopt;
        Click(layout->ButtonCentre(CWZPLAYDlg::kPlayButton));
        if (!WaitForVideo(Motion::Still))
            return std::nullopt;
        // A press at a time: the person sees the map come closer before pressing again.
        for (int press = 0; press < kPausedZoomPresses; ++press) {
            const auto before = StandingMap();
            if (!before)
                return std::nullopt;
            Click(ZoomInButton());
            const Rect map = InShot(layout->Map());
            if (!WaitForShot([&](const PixelBuffer& shot) { return ChangedShare(*before, map, shot, map) > 0.0; }))
                return std::nullopt;
        }
        return StandingMap();
    }
    // A shot once the map stands through a whole display cycle, or nothing.
    std::optional<PixelBuffer> StandingMap()
    {
        PixelBuffer standing;
        const bool stands = WaitFor([&] {
            const PixelBuffer before = Shot();
            std::this_thread::sleep_for(kDisplayCycle);
            standing = Shot();
            const Rect map = InShot(layout->Map());
            return ChangedShare(before, map, standing, map) == 0.0;
        });
        return stands ? std::optional<PixelBuffer>(standing) : std::nullopt;
    }

    PixelBuffer MapOf(const PixelBuffer& shot) const { return Cut(shot, InShot(layout->Map())); }
    Rect Graph() const { return GraphUnder(InShot(layout->PositionSlider())); }
    // The graph's column with the most cursor pixels; -1 without a cursor.
    int CursorX(const PixelBuffer& shot) const
    {
        const Rect graph = Graph();
        int best = -1, most = 0;
        for (int x = graph.left; x < graph.right; ++x) {
            int count = 0;
            for (int y = graph.top; y < graph.bottom; ++y)
                count += (shot.At(x, y) & 0xFFFFFF) == kCursor ? 1 : 0;
            if (count > most) {
                most = count;
                best = x;
            }
        }
        return best;
    }
    double CursorShare(const PixelBuffer& shot) const
    {
        const Rect graph = Graph();
        return static_cast<double>(CursorX(shot) - graph.left) / graph.Width();
    }
    double ThumbShare(const PixelBuffer& shot) const
    {
        const Rect slider = InShot(layout->PositionSlider());
        const int line = (slider.top + slider.bottom) / 2;
        int sum = 0, count = 0;
        for (int x = slider.left; x < slider.right; ++x) {
            const uint32_t pixel = shot.At(x, line);
            if (((pixel >> 16) & 0xFF) > kThumbLevel && ((pixel >> 8) & 0xFF) > kThumbLevel &&
                (pixel & 0xFF) > kThumbLevel) {
                sum += x;
                ++count;
            }
        }
        return count ? static_cast<double>(sum / count - slider.left) / slider.Width() : -1.0;
    }
    // The graph's columns that an event marker's line runs down, but the cursor's.
    std::vector<int> MarkerColumns(const PixelBuffer& shot) const
    {
        const Rect graph = Graph();
        const int cursor = CursorX(shot);
        std::vector<int> columns;
        for (int x = graph.left; x < graph.right; ++x) {
            int marked = 0;
            for (int y = graph.top; y < graph.bottom; ++y)
                marked += (shot.At(x, y) & 0xFFFFFF) != kGraphGround ? 1 : 0;
            if (marked > graph.Height() / 2 && std::abs(x - cursor) > 1)
                columns.push_back(x);
        }
        return columns;
    }
    // The event pin nearest the map's right edge (the latest on a route that runs east) that no
    // window in `hidden` (screen coordinates) covers, in screen coordinates; nothing when the map
    // shows none. Two events of one kind show two pins of one colour: the head is looked for
    // within a pin's width of that colour's rightmost pixel, so that the point clicked lies on
    // the pin and not between the two.
    std::optional<Point> EventPin(const PixelBuffer& shot, const Rect& hidden = Rect{}) const
    {
        const PixelBuffer map = MapOf(shot);
        std::optional<Point> found;
        for (uint32_t pin : kEventPins) {
            const int right = RightmostColumnOf(map, pin, kExactly);
            if (right < 0)
                continue;
            const int left = std::max(0, right + 1 - kPinWidth);
            ColourSpot spot = FindColour(Cut(map, Rect{left, 0, right + 1, map.height}), pin, kExactly);
            const Point onScreen{spot.centre.x + left + layout->Map().left, spot.centre.y + layout->Map().top};
            if (spot.count > kPinPixels && !hidden.Contains(onScreen.x, onScreen.y) &&
                (!found || onScreen.x > found->x))
                found = onScreen;
        }
        return found;
    }
    static int Travelled(const PixelBuffer& map) { return FindColour(map, kTravelledBlue).count; }

    testsupport::TileServer tiles;
};

TEST_F(JourneyMapGraphTest, MarkerAndCursorFollowThePlayedFrameAndAnEventPointOnTheMapJumpsThere)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    Click(layout->ButtonCentre(CWZPLAYDlg::kPlayButton));
    PixelBuffer first;
    const bool drawn = WaitForShot([&](const PixelBuffer& shot) {
        first = shot;
        return ShowsTracksAndMarker(MapOf(shot)) && CursorX(shot) > Graph().left;
    });
    ASSERT_TRUE(drawn) << "no map with tracks and marker, or no cursor; the viewer said:\n"
                       << session.Viewer()->Output();

    for (int press = 0; press < kZoomPresses; ++press)
        Click(ZoomInButton());
    first = Shot();

    // While playing the vehicle drives on along its track, the map keeps it in its middle, and
    // the cursor moves on with the slider's thumb.
    PixelBuffer playing;
    const bool followed = WaitForShot([&](const PixelBuffer& shot) {
        playing = shot;
        const PixelBuffer map = MapOf(shot);
        return Travelled(map) > Travelled(MapOf(first)) && MarkerCentred(map) &&
               CursorX(shot) >= CursorX(first) + kCursorMoves;
    });
    Keep(playing, "journey-map-graph.png");
    ASSERT_TRUE(followed) << "travelled " << Travelled(MapOf(first)) << " then " << Travelled(MapOf(playing))
                          << ", cursor " << CursorX(first) << " then " << CursorX(playing);
    EXPECT_NEAR(CursorShare(playing), ThumbShare(playing), kSameShare);

    // Paused, the cursor stands at once; the map catches up with the paused frame at its next
    // display cycle and then stands too.
    Click(layout->ButtonCentre(CWZPLAYDlg::kPlayButton));
    ASSERT_TRUE(WaitForVideo(Motion::Still));
    const PixelBuffer paused = Shot();
    PixelBuffer stillPaused;
    const bool mapStands = WaitFor([&] {
        const PixelBuffer before = Shot();
        std::this_thread::sleep_for(kDisplayCycle);
        stillPaused = Shot();
        const Rect map = InShot(layout->Map());
        return ChangedShare(before, map, stillPaused, map) == 0.0;
    });
    Keep(stillPaused, "journey-map-graph-paused.png");
    EXPECT_TRUE(mapStands) << "the map moves on while paused";
    EXPECT_EQ(CursorX(stillPaused), CursorX(paused));
    EXPECT_NEAR(CursorShare(paused), ThumbShare(paused), kSameShare);
    EXPECT_TRUE(MarkerCentred(MapOf(stillPaused)));

    // An event pin clicked: the player jumps to the event, where the graph draws its marker; the
    // time shown in the information panel changes with it.
    const auto pin = EventPin(stillPaused);
    ASSERT_TRUE(pin) << "no event pin on the map";
    const std::vector<int> markers = MarkerColumns(stillPaused);
    Click(*pin);
    PixelBuffer jumped;
    const bool moved = WaitForShot([&](const PixelBuffer& shot) {
        jumped = shot;
        return std::abs(CursorX(shot) - CursorX(stillPaused)) > kOnMarker;
    });
    Keep(jumped, "journey-map-graph-event.png");
    ASSERT_TRUE(moved) << "the cursor stays at " << CursorX(stillPaused);
    const int cursor = CursorX(jumped);
    EXPECT_TRUE(std::any_of(markers.begin(), markers.end(), [&](int x) { return std::abs(x - cursor) <= kOnMarker; }))
        << "the cursor at " << cursor << " stands on no event marker";
    EXPECT_NEAR(CursorShare(jumped), ThumbShare(jumped), kSameShare);
    const Rect panel = InShot(layout->InfoPanel());
    EXPECT_GT(ChangedShare(stillPaused, panel, jumped, panel), 0.0) << "the information panel shows the same time";
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

// The same map with a modal window up: the map is a web page over the main window, outside the
// window tree's input, and must hold still as the main window's own controls do.
class JourneyMapModalTest : public JourneyMapGraphTest {
protected:
    JourneyMapModalTest()
    {
        // The CSV export's folder chooser opens on this folder.
        std::filesystem::create_directories(csvFolder);
        platform::WritePrivateProfileString(u"FolderPath", u"CsvPath", platform::ToUtf16(csvFolder + "/").c_str(),
                                            platform::ToUtf16(session.SettingsFile()));
    }

    // Exports the recording list as CSV, taking the folder the chooser offers.
    void ExportCsv()
    {
        Click(layout->ButtonCentre(kCsvButton));
        const auto chooser = WaitForOtherWindow(kCsvChooserTitle);
        ASSERT_TRUE(chooser) << "no folder chooser";
        ASSERT_TRUE(WaitForFocus(chooser->id)) << "the folder chooser does not take the keys";
        session.Screen().TypeKey("Return");
    }
    // A CSV export that cannot write its file: a folder stands where the file would go (the
    // name the export of the same list gave the file before).
    void ExportCsvThatFails()
    {
        ExportCsv();
        std::optional<std::filesystem::path> written;
        ASSERT_TRUE(WaitFor([&] {
            for (const auto& entry : std::filesystem::directory_iterator(csvFolder))
                if (entry.path().extension() == ".csv")
                    written = entry.path();
            return written.has_value();
        })) << "no CSV file in "
            << csvFolder;
        ASSERT_TRUE(WaitUntilGone(kCsvChooserTitle));
        std::filesystem::remove(*written);
        std::filesystem::create_directory(*written);
        ExportCsv();
    }
    bool WaitUntilGone(const std::string& title)
    {
        return WaitFor([&] { return !ShowsTitle(session.Screen(), session.Viewer()->Pid(), title); });
    }
    // The person brings the pointer onto a button of the map and sees the button lit under it
    // before clicking; whether it lit.
    bool PointAt(const Point& button)
    {
        const Rect around{button.x - kButtonHalf, button.y - kButtonHalf, button.x + kButtonHalf,
                          button.y + kButtonHalf};
        const Rect whole{0, 0, around.Width(), around.Height()};
        const PixelBuffer before = session.Screen().Shot(around);
        session.Screen().MovePointer(button.x, button.y);
        return WaitFor([&] { return ChangedShare(before, whole, session.Screen().Shot(around), whole) > 0.0; });
    }
    // A modal window stands over the middle of its owner and may cover the map: the person drags
    // it by its caption to the left of the map, as one does to see what lies behind it. The
    // window where it then stands; nothing when it does not move there.
    std::optional<TopWindow> DragLeftOfTheMap(const TopWindow& modal)
    {
        const int right = layout->Map().left - kFrame;
        const Point grip{modal.rect.left + kCaptionGrip, modal.rect.top + kCaptionGrip / 2};
        session.Screen().Drag(grip, Point{grip.x + right - modal.rect.right, grip.y}, kDragSteps);
        return session.Screen().WaitForWindow(
            session.Viewer()->Pid(), [&](const TopWindow& w) { return w.id == modal.id && w.rect.right <= right; },
            kStartLimit);
    }

    // The whole screen once the modal window's text is drawn, as the person sees it; nothing
    // while the window shows no text.
    std::optional<PixelBuffer> ScreenWithTextOf(const TopWindow& modal)
    {
        const Rect text{modal.rect.left, modal.rect.top, modal.rect.right, modal.rect.bottom - kButtonRow};
        PixelBuffer screen;
        const bool drawn = WaitFor([&] {
            screen = session.Screen().Shot(session.Screen().Bounds());
            return InkShare(screen, text) > kTextInk;
        });
        return drawn ? std::optional<PixelBuffer>(screen) : std::nullopt;
    }

    const std::string csvFolder = session.Folder() + "/csv";
};

TEST_F(JourneyMapModalTest, TheMapTakesNoClickWhileAModalWindowIsUpAndTakesThemAgainAfterwards)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    const auto paused = PlayCloserAndPause();
    ASSERT_TRUE(paused) << "no map with tracks and marker, or it does not stand; the viewer said:\n"
                        << session.Viewer()->Output();
    const auto pin = EventPin(*paused);
    ASSERT_TRUE(pin) << "no event pin on the map";
    const Point zoom = ZoomInButton();

    const OpenedWindow cases[] = {
        {"the ToolBox", "toolbox", kToolBoxTitle, [&] { Click(layout->ButtonCentre(CWZPLAYDlg::kToolBoxButton)); }},
        {"the backup dialog", "backup", kBackupTitle, [&] { OpenBackupDialog(); }},
        {"a message box", "message", kMessageTitle, [&] { ExportCsvThatFails(); }},
    };
    for (const OpenedWindow& c : cases) {
        SCOPED_TRACE(c.what);
        // The map as it stands just before the window opens: what a click under it must not change.
        session.Screen().MovePointer(0, 0);
        const auto standing = StandingMap();
        ASSERT_TRUE(standing) << "the map does not stand";
        c.open();
        auto modal = WaitForOtherWindow(c.title);
        ASSERT_TRUE(modal) << "it does not show; the viewer said:\n" << session.Viewer()->Output();
        ASSERT_TRUE(WaitForFocus(modal->id)) << "it does not take the input";
        // With the frame a window manager may draw around it.
        const auto framedOf = [](const TopWindow& w) {
            return Rect{w.rect.left - kFrame, w.rect.top - kTitleBar, w.rect.right + kFrame, w.rect.bottom + kFrame};
        };
        // Where playback paused decides where the pins lie: one the window leaves in view.
        if (framedOf(*modal).Contains(zoom.x, zoom.y) || !EventPin(*paused, framedOf(*modal))) {
            modal = DragLeftOfTheMap(*modal);
            ASSERT_TRUE(modal) << "it does not move aside from the map";
        }
        const Rect framed = framedOf(*modal);
        ASSERT_FALSE(framed.Contains(zoom.x, zoom.y)) << "the modal window hides the zoom button";
        const auto shownPin = EventPin(*paused, framed);
        ASSERT_TRUE(shownPin) << "the modal window hides every event pin";
        // The pin first: once zoomed, the map would show it elsewhere.
        Click(*shownPin);
        Click(zoom);
        const auto seen = ScreenWithTextOf(*modal);
        ASSERT_TRUE(seen) << "its text is not drawn";
        Keep(*seen, std::string("map-modal-clicked-") + c.shot + ".png");
        session.Screen().AskToClose(modal->id);
        ASSERT_TRUE(WaitUntilGone(c.title)) << session.Viewer()->Output();
        // Away from the pin and the button, which show the pointer over them.
        session.Screen().MovePointer(0, 0);
        const auto after = StandingMap();
        ASSERT_TRUE(after) << "the map does not stand";
        const Rect map = InShot(layout->Map());
        EXPECT_LT(ChangedShare(*standing, map, *after, map), kSameMap) << "the map took a click";
        EXPECT_EQ(CursorX(*after), CursorX(*standing)) << "the player moved";
    }

    // Gone, the map takes clicks again: the pin moves the player to its event, the button brings
    // the map closer.
    Click(*pin);
    PixelBuffer jumped;
    EXPECT_TRUE(WaitForShot([&](const PixelBuffer& shot) {
        jumped = shot;
        return std::abs(CursorX(shot) - CursorX(*paused)) > kOnMarker;
    })) << "the pin does not move the player";
    session.Screen().MovePointer(0, 0);
    const auto beforeZoom = StandingMap();
    ASSERT_TRUE(beforeZoom);
    ASSERT_TRUE(PointAt(zoom)) << "the zoom button does not show the pointer over it";
    // The pointer stays on the button until the map has come closer: the web view takes a click
    // in its own time, and one whose pointer has already left may never reach the button.
    Click(zoom);
    PixelBuffer closer;
    const Rect map = InShot(layout->Map());
    EXPECT_TRUE(WaitForShot([&](const PixelBuffer& shot) {
        closer = shot;
        return ChangedShare(*beforeZoom, map, shot, map) > kZoomedMap;
    })) << "the zoom button does not zoom";
    Keep(closer, "map-modal-after.png");
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

}  // namespace
}  // namespace gtktest
