#include "support/map/MapShots.h"
#include "ViewerDriveFixture.h"

#include "res/pictures/ViewerPictures.h"
#include "main/WZPLAYDlg.h"

#include "platform/ui/Resources.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace gtktest {
namespace {

// The recordings of the card follow each other along one route, long enough for the vehicle to
// move visibly on the map while the test watches.
constexpr int kRouteRecordings = 3;
constexpr int kRouteSeconds = 30;
// How many more travelled (blue) pixels show once the vehicle has moved on: some seconds of
// driving at the map's scale.
constexpr int kTravelledMore = 8;
constexpr auto kMapLimit = 60s;
// The offline picture, and the part of it that tells it from the logo picture: the warning sign
// and the lines under it (the picture is a little larger than the map's place, which cuts its
// edges).
constexpr int kOfflinePicture = 313;
constexpr Rect kOfflineSign{20, 125, 270, 245};
// Shares of a picture's pixels that may differ where the screen shows it.
constexpr double kSamePicture = 0.02;
// Several short recordings, each with its part of the route.
constexpr int kShortRecordings = 4;
constexpr int kShortSeconds = 6;
// The size button in the title bar, its place in the large mode from the window's right edge and
// its two pictures: back to the small window, and on to the large one.
constexpr int kSizeButton = 1000;
constexpr int kSizeButtonInset = 75;
constexpr int kButtonHalfWidth = 20;
constexpr int kButtonHalfHeight = 16;
constexpr int kSizeButtonToSmall = 281;
constexpr int kSizeButtonToLarge = 280;
// The large mode's window is at least this wide; its play button from the window's left and
// bottom edges.
constexpr int kLargeMinWidth = 1200;
constexpr int kLargePlayLeft = 106;
constexpr int kLargePlayAboveBottom = 54;
// Where the map would stand over the large video: within this many pixels of the right edge.
constexpr int kLargeMapInset = 310;
constexpr int kLargeMapTop = 380;
constexpr double kNoTiles = 0.01;
// The map's place mostly shows tiles once the map is drawn.
constexpr double kMapTiles = 0.3;
// The time strip along the window's foot, and the part of it with the position and the length.
constexpr int kStripHeight = 22;
constexpr int kTimeTextWidth = 260;
// The caption of the viewer's message when the map's web view cannot be made.
constexpr char kNoWebViewCaption[] = "The map cannot be shown";

// The real viewer playing a card whose recordings carry GPS, its map beside the video fed by a
// loopback tile server through the settings file, or by none.
class ViewerMapTest : public ViewerDrive {
protected:
    ViewerMapTest()
    {
        cardRecordings = kRouteRecordings;
        cardSeconds = kRouteSeconds;
    }

    PixelBuffer MapShot(const PixelBuffer& clientShot) const { return Cut(clientShot, InShot(layout->Map())); }

    // Polls the map until the condition holds on a shot of it; the last client shot taken.
    bool WaitForMap(const std::function<bool(const PixelBuffer&)>& condition, PixelBuffer* clientShot)
    {
        return PollUntil(
            [&] {
                *clientShot = Shot();
                return condition(MapShot(*clientShot));
            },
            kMapLimit);
    }

    // Whether the map's place shows the offline picture (wherever the placeholder puts it).
    static bool ShowsOfflinePicture(const PixelBuffer& map)
    {
        static const PixelBuffer sign = [] {
            pictures::RegisterViewerPictures();
            const auto picture = platform::LoadBitmapResource(kOfflinePicture);
            PixelBuffer cut = Cut(picture->Pixels(), kOfflineSign);
            for (uint32_t& pixel : cut.pixels)
                pixel &= 0xFFFFFF;
            return cut;
        }();
        const Rect whole{0, 0, map.width, map.height};
        const auto at = FindPatch(map, whole, sign);
        return at && ChangedShare(map, Rect{at->x, at->y, at->x + sign.width, at->y + sign.height}, sign,
                                  Rect{0, 0, sign.width, sign.height}) < kSamePicture;
    }
    void Play()
    {
        ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                         << session.Viewer()->Output();
        Click(layout->ButtonCentre(CWZPLAYDlg::kPlayButton));
    }
};

// The map's tiles come from the loopback server the settings file names.
class ViewerMapOnlineTest : public ViewerMapTest {
protected:
    ViewerMapOnlineTest() { session.UseMapServer(tiles.UrlTemplate(), tiles.ProbeUrl()); }

    testsupport::TileServer tiles;
};

TEST_F(ViewerMapOnlineTest, TilesTracksAndAMarkerThatMovesWhilePlaying)
{
    Play();
    PixelBuffer first;
    const bool drawn = WaitForMap(ShowsTracksAndMarker, &first);
    Keep(first, "viewer-map-first.png");
    ASSERT_TRUE(drawn) << "tiles " << TileShare(MapShot(first)) << "; the viewer said:\n" << session.Viewer()->Output();
    EXPECT_GT(tiles.TilesServed(), 0);
    EXPECT_TRUE(MarkerCentred(MapShot(first)));

    // The vehicle drives on: the travelled line grows behind the marker, which the map keeps in
    // its middle while the tiles move under it.
    const int travelled = FindColour(MapShot(first), kTravelledBlue).count;
    PixelBuffer later;
    const bool moved = WaitForMap(
        [&](const PixelBuffer& map) {
            return FindColour(map, kTravelledBlue).count >= travelled + kTravelledMore && MarkerCentred(map) &&
                   ShowsTracksAndMarker(map);
        },
        &later);
    Keep(later, "map-viewer-gtk.png");
    ASSERT_TRUE(moved) << "travelled " << travelled << " then " << FindColour(MapShot(later), kTravelledBlue).count;
    const Rect map = InShot(layout->Map());
    EXPECT_GT(ChangedShare(first, map, later, map), 0.0) << "the tiles stood still";

    // The server goes away while the recording plays: the map gives way to the offline picture.
    tiles.Stop();
    PixelBuffer offline;
    const bool placeholder = WaitForMap(ShowsOfflinePicture, &offline);
    Keep(offline, "viewer-map-server-gone.png");
    EXPECT_TRUE(placeholder);
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

// Recordings short enough for playback to pass into the next one while the test watches.
class ViewerMapShortRecordingsTest : public ViewerMapOnlineTest {
protected:
    ViewerMapShortRecordingsTest()
    {
        cardRecordings = kShortRecordings;
        cardSeconds = kShortSeconds;
    }

    static bool ShowsTiles(const PixelBuffer& map) { return TileShare(map) > kMapTiles; }
    // The first frame of a button's picture strip (normal, hover, pressed, disabled).
    static PixelBuffer ButtonPicture(int bitmap)
    {
        pictures::RegisterViewerPictures();
        const auto strip = platform::LoadBitmapResource(bitmap);
        PixelBuffer frame = Cut(strip->Pixels(), Rect{0, 0, strip->Width() / 4, strip->Height()});
        for (uint32_t& pixel : frame.pixels)
            pixel &= 0xFFFFFF;
        return frame;
    }
    // The left part of the time strip along the window's foot: the position and the length.
    static PixelBuffer TimeText(const PixelBuffer& windowShot)
    {
        return Cut(windowShot, Rect{0, windowShot.height - kStripHeight, kTimeTextWidth, windowShot.height});
    }
};

// In the large mode the video shows alone: when playback passes into the next recording the map
// stays hidden, the size button keeps offering the way back to the small window, and the window
// keeps its size. Back in the small mode the map shows again.
TEST_F(ViewerMapShortRecordingsTest, TheLargeModeKeepsTheMapHiddenWhenTheNextRecordingStarts)
{
    Play();
    PixelBuffer shot;
    const bool drawn = WaitForMap(ShowsTiles, &shot);
    Keep(shot, "view-mode-2-map-before-gtk.png");
    ASSERT_TRUE(drawn) << "the map is not drawn; the viewer said:\n" << session.Viewer()->Output();
    // Stopped at the first recording, whichever one played meanwhile.
    Click(layout->ButtonCentre(CWZPLAYDlg::kStopButton));
    ASSERT_TRUE(WaitForVideo(Motion::Still)) << "playback does not stop";
    Click({layout->Grid().left + layout->Grid().Width() / 2, layout->GridRowMiddle(1)});
    Click(layout->ButtonCentre(kSizeButton));
    const auto large = session.Screen().WaitForWindow(
        session.Viewer()->Pid(), [](const TopWindow& w) { return w.rect.Width() >= kLargeMinWidth; }, kStartLimit);
    ASSERT_TRUE(large) << "the window did not grow";
    const Rect window = large->rect;
    const auto windowShot = [&] { return session.Screen().Shot(window); };
    // The person waits for the grown window to stand laid out before reaching for its buttons.
    ASSERT_TRUE(WaitFor([&] {
        const PixelBuffer before = windowShot();
        std::this_thread::sleep_for(kWatch);
        const PixelBuffer after = windowShot();
        const Rect whole{0, 0, after.width, after.height};
        return ChangedShare(before, whole, after, whole) == 0.0;
    })) << "the large window does not settle";
    const PixelBuffer atStart = TimeText(windowShot());
    const auto timeTextIs = [&](bool same) {
        return WaitFor([&] {
            const PixelBuffer now = TimeText(windowShot());
            const Rect whole{0, 0, now.width, now.height};
            return (ChangedShare(atStart, whole, now, whole) == 0.0) == same;
        });
    };
    Click({window.left + kLargePlayLeft + kButtonHalfWidth, window.bottom - kLargePlayAboveBottom + kButtonHalfHeight});
    ASSERT_TRUE(timeTextIs(false)) << "playback did not start";
    ASSERT_TRUE(timeTextIs(true)) << "playback did not pass into the next recording";
    ASSERT_TRUE(timeTextIs(false)) << "the next recording does not play";

    const PixelBuffer large0 = windowShot();
    Keep(large0, "view-mode-0-next-recording-map-gtk.png");
    const Rect corner{window.Width() - kLargeMapInset, kLargeMapTop, window.Width(),
                      window.Height() - kLargePlayAboveBottom};
    EXPECT_LT(TileShare(Cut(large0, corner)), kNoTiles) << "the map shows over the video";
    const Rect sizeButton{window.Width() - kSizeButtonInset, 1,
                          window.Width() - kSizeButtonInset + 2 * kButtonHalfWidth, 1 + 2 * kButtonHalfHeight};
    const PixelBuffer toSmall = ButtonPicture(kSizeButtonToSmall);
    const PixelBuffer toLarge = ButtonPicture(kSizeButtonToLarge);
    const Rect pictureRect{0, 0, toSmall.width, toSmall.height};
    const Rect onScreen{sizeButton.left, sizeButton.top, sizeButton.left + toSmall.width,
                        sizeButton.top + toSmall.height};
    EXPECT_LT(ChangedShare(large0, onScreen, toSmall, pictureRect),
              ChangedShare(large0, onScreen, toLarge, pictureRect))
        << "the size button shows the way to the large window";
    const auto still = session.Screen().WindowsOf(session.Viewer()->Pid());
    ASSERT_FALSE(still.empty());
    EXPECT_EQ(still.front().rect, window) << "the window left the large mode";

    Click({window.right - kSizeButtonInset + kButtonHalfWidth, window.top + 1 + kButtonHalfHeight});
    const auto small = session.Screen().WaitForWindow(
        session.Viewer()->Pid(), [](const TopWindow& w) { return w.rect.Width() < kLargeMinWidth; }, kStartLimit);
    ASSERT_TRUE(small) << "the window did not come back to its small size";
    client = small->rect;
    layout = std::make_unique<ViewerLayout>(client);
    EXPECT_TRUE(WaitForMap(ShowsTiles, &shot)) << "the map did not come back";
    Keep(shot, "view-mode-2-map-back-gtk.png");
}

TEST_F(ViewerMapTest, WithoutATileServerTheMapShowsTheOfflinePicture)
{
    Play();
    PixelBuffer shot;
    const bool offline = WaitForMap(ShowsOfflinePicture, &shot);
    Keep(shot, "viewer-map-offline.png");
    EXPECT_TRUE(offline) << "the viewer said:\n" << session.Viewer()->Output();
}

// The viewer's web library in a folder without the WebKit module beside it, found first by the
// loader: the map cannot make its web view.
class ViewerMapWithoutWebKitTest : public ViewerMapOnlineTest {
protected:
    ViewerMapWithoutWebKitTest()
    {
        const std::string libraries = session.Folder() + "/no-webkit";
        std::filesystem::create_directories(libraries);
        std::filesystem::copy_file(std::string(ONDRA_BIN_DIR) + "/../lib/libondra_web.so",
                                   libraries + "/libondra_web.so");
        session.AddEnvironment("LD_LIBRARY_PATH=" + libraries);
    }
};

// Playing a recording with GPS, the viewer tells that the map cannot be shown and why (the module
// the loader did not find), draws no map, and plays on.
TEST_F(ViewerMapWithoutWebKitTest, PlayingWithGpsSaysWhyTheMapCannotBeShown)
{
    Play();
    const auto box = WaitForOtherWindow(kNoWebViewCaption);
    ASSERT_TRUE(box) << "nothing said; the viewer said:\n" << session.Viewer()->Output();
    Keep(session.Screen().Shot(box->rect), "viewer-map-no-webkit.png");
    session.Screen().TypeKey("Return");
    const bool gone = WaitFor([&] {
        const std::vector<TopWindow> shown = session.Screen().WindowsOf(session.Viewer()->Pid());
        return std::none_of(shown.begin(), shown.end(),
                            [](const TopWindow& w) { return w.title == kNoWebViewCaption; });
    });
    EXPECT_TRUE(gone);
    EXPECT_EQ(tiles.TilesServed(), 0) << "no map was drawn";
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

}  // namespace
}  // namespace gtktest
