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
        const auto deadline = std::chrono::steady_clock::now() + kMapLimit;
        while (std::chrono::steady_clock::now() < deadline) {
            *clientShot = Shot();
            if (condition(MapShot(*clientShot)))
                return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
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
