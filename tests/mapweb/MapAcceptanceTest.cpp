#include "CInetConnectionAsync.h"
#include "GoogleMapDlgWrap.h"
#include "HostStrings.h"
#include "MapPages.h"
#include "WebViewPageHost.h"
#include "ondra_viewer_dialog_templates.h"

#include "gtk/GtkFixture.h"
#include "gtk/XInput.h"
#include "support/TileServer.h"

#include "platform/core/StringTable.h"
#include "platform/core/Text.h"
#include "platform/gfx/PngFile.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

// The map as a person sees it while a recording plays: the page in a real web view on a virtual
// display, its tiles from a loopback server, the group's tracks, the current recording's track
// split where the vehicle is, the marker, an event point that seeks the player, and the offline
// picture while the server is gone.

namespace {

using platform::Rect;
using testsupport::TileServer;

// Long enough for a loaded machine to start WebKit's processes and load the page.
constexpr int kPageWaitMs = 60000;
constexpr Rect kMapPlace{40, 40, 440, 440};
constexpr int kPageZoomLevel = 14;
constexpr double kViewZoom = 0.65;
// The recordings run north-east from here, in the southern and western hemispheres.
constexpr double kStartLat = -33.9;
constexpr double kStartLng = -70.6;
constexpr double kStepDegrees = 0.0005;
constexpr int kFramesPerSample = 30;
constexpr int kSamples = 10;

// Three recordings of one group, ten seconds each at 30 frames a second, a fix every second.
class RouteOwner final : public MapOwner {
public:
    platform::HWND parent = nullptr;
    int current = 2;
    int picture = -1;
    int pageStarts = 0;
    std::vector<std::string> seeks;

    static _GpsValEntry SampleAt(int recording, int index)
    {
        const double step = (recording - 1) * kSamples + index;
        return {index * kFramesPerSample,        1,    kStartLat + step * kStepDegrees,
                kStartLng + step * kStepDegrees, 50.0, 45.0};
    }

    platform::HWND MapParent() const override { return parent; }
    int MapViewMode() const override { return 1; }
    void ShowMapPicture(int pictureId) override { picture = pictureId; }
    int MapCurrentRecording() const override { return current; }
    std::vector<MapRecording> MapRecordings() const override
    {
        return {{0, kSamples * kFramesPerSample, 30},
                {0, kSamples * kFramesPerSample, 30},
                {0, kSamples * kFramesPerSample, 30}};
    }
    std::vector<_GpsValEntry> MapReadGps(int row) override
    {
        std::vector<_GpsValEntry> samples;
        for (int i = 0; i < kSamples; ++i)
            samples.push_back(SampleAt(row + 1, i));
        return samples;
    }
    void MapSetCurrentGps(const _GpsValEntry&) override {}
    void MapSetGpsText(const _GpsValEntry&) override {}
    void MapUpdateGpsDisplay(const _GpsValEntry&) override {}
    void MapSetGpsTextHighlight(bool) override {}
    void MapEnableButton(bool) override {}
    bool MapGoToCrashPoint(int row, int recording, int frame) override
    {
        seeks.push_back(std::to_string(row) + "," + std::to_string(recording) + "," + std::to_string(frame));
        return true;
    }
    void MapPageStarted() override { ++pageStarts; }
    std::u16string MapLoadString(uint32_t id) const override
    {
        return platform::StringTable::Instance().Load(1033, id);
    }
};

// Where a position lies on the web page's map, in page pixels at the page's zoom level.
struct MapPixel {
    double x;
    double y;
};
MapPixel Project(double lat, double lng)
{
    const double scale = 256.0 * std::pow(2.0, kPageZoomLevel);
    const double sinLat = std::sin(lat * M_PI / 180.0);
    return {(lng + 180.0) / 360.0 * scale, (0.5 - std::log((1 + sinLat) / (1 - sinLat)) / (4 * M_PI)) * scale};
}

bool IsBlue(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) < 80 && ((pixel >> 8) & 0xFF) < 80 && (pixel & 0xFF) > 180;
}
bool IsRed(uint32_t pixel)
{
    return ((pixel >> 16) & 0xFF) > 180 && ((pixel >> 8) & 0xFF) < 80 && (pixel & 0xFF) < 80;
}
// The group's tracks: red at half opacity over a light tile.
bool IsFaintRed(uint32_t pixel)
{
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return r > 200 && g > 100 && r - g > 60 && r - b > 60;
}
// The dark red dot in the middle of the position marker's pin.
bool IsPinDot(uint32_t pixel)
{
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return r > 50 && r < 140 && g < 40 && b < 40;
}
int Count(const platform::PixelBuffer& shot, bool (*test)(uint32_t))
{
    int count = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            count += test(shot.At(x, y)) ? 1 : 0;
    return count;
}

class MapAcceptanceTest : public gtktest::GtkWindowTest {
protected:
    void SetUp() override
    {
        GtkWindowTest::SetUp();
        if (IsSkipped())
            return;
        RegisterHostStringTables();
        Register_ondra_viewer_dialog_templates();
        mappage::RegisterMapPages();
        window = Make(nullptr, Rect{0, 0, 600, 500});
        owner.parent = window;
        monitor = std::make_unique<CInetConnectionAsync>(tiles.Origin() + "/");
        CGoogleMapDlgWrap::Setup setup;
        setup.runtime.webView = [](platform::HWND host) -> std::unique_ptr<MapPageHost> {
            return std::make_unique<WebViewPageHost>(platform::web::WebView::Create(host));
        };
        setup.runtime.connected = [this] { return monitor->Connected(); };
        const mappage::MapTileSource source{tiles.UrlTemplate(), "test tiles"};
        setup.resources = [source](const std::string& url) { return mappage::ServeMapPageFile(url, source); };
        map = std::make_unique<CGoogleMapDlgWrap>(owner, std::move(setup));
    }
    void TearDown() override
    {
        map.reset();
        monitor.reset();
        GtkWindowTest::TearDown();
    }

    // The second recording of the group plays, the map on, its track loaded: what the main
    // window does when playback reaches it.
    void ShowMapOfSecondRecording()
    {
        ASSERT_TRUE(Pump([&] { return monitor->Connected(); }, kPageWaitMs));
        map->Switches().m_bMapShown = true;
        map->Switches().m_bGpsPresent = true;
        ASSERT_TRUE(map->LoadGpsData(owner.current, true));
        map->BuildFrameIndex(kSamples * kFramesPerSample);
        map->Switches().m_bPlaceholder = false;
        map->ShowMap();
        ASSERT_NE(map->Window(), nullptr);
        platform::MoveWindow(map->Window(), kMapPlace.left, kMapPlace.top, kMapPlace.Width(), kMapPlace.Height(), true);
        ASSERT_TRUE(Pump([&] { return owner.pageStarts > 0; }, kPageWaitMs)) << "the page's map never loaded";
        map->CreateGridLine(true, false);
        // The page draws the lines when it runs the scripts; a position given before would be
        // taken back by the group's track, which starts the recording's frame count again.
        ASSERT_TRUE(Pump([&] { return Count(Screen(kMapPlace), IsRed) > 20; }, kPageWaitMs));
    }
    // The marker to the sample, as a GPS sample during playback moves it.
    void MoveTo(int index)
    {
        map->UpdatePosition(RouteOwner::SampleAt(owner.current, index), 0);
        map->ExecScript(u"CreateMaker(false)");
    }
    // Where a position shows on the screen while the map is centred on another.
    static platform::Point OnScreen(const _GpsValEntry& at, const _GpsValEntry& centre)
    {
        const MapPixel p = Project(at.latitude, at.longitude);
        const MapPixel c = Project(centre.latitude, centre.longitude);
        return {kMapPlace.left + kMapPlace.Width() / 2 + static_cast<int>(std::lround((p.x - c.x) * kViewZoom)),
                kMapPlace.top + kMapPlace.Height() / 2 + static_cast<int>(std::lround((p.y - c.y) * kViewZoom))};
    }

    TileServer tiles;
    RouteOwner owner;
    std::unique_ptr<CInetConnectionAsync> monitor;
    std::unique_ptr<CGoogleMapDlgWrap> map;
};

TEST_F(MapAcceptanceTest, TilesTracksMarkerAndAnEventPointThatSeeks)
{
    ShowMapOfSecondRecording();
    constexpr int kPlayed = 6;
    MoveTo(kPlayed);
    const _GpsValEntry here = RouteOwner::SampleAt(owner.current, kPlayed);
    platform::PixelBuffer shot;
    const bool drawn = Pump(
        [&] {
            shot = Screen(kMapPlace);
            return Count(shot, IsBlue) > 20 && Count(shot, IsRed) > 20 && tiles.TilesServed() > 0;
        },
        kPageWaitMs);
    std::filesystem::create_directories(SHOTS_DIR);
    EXPECT_TRUE(platform::WritePngFile(shot, std::string(SHOTS_DIR) + "/map-gtk.png"));
    ASSERT_TRUE(drawn) << "blue " << Count(shot, IsBlue) << ", red " << Count(shot, IsRed);

    // Travelled blue behind the vehicle (south-west of it), red ahead; the group's other
    // recordings run on in red beyond this one's ends.
    const platform::Point behind = OnScreen(RouteOwner::SampleAt(owner.current, 2), here);
    const platform::Point ahead = OnScreen(RouteOwner::SampleAt(owner.current, 9), here);
    const platform::Point before = OnScreen(RouteOwner::SampleAt(1, 5), here);
    const auto near = [&](platform::Point at, bool (*test)(uint32_t)) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int x = at.x - kMapPlace.left + dx, y = at.y - kMapPlace.top + dy;
                if (x >= 0 && y >= 0 && x < shot.width && y < shot.height && test(shot.At(x, y)))
                    return true;
            }
        return false;
    };
    EXPECT_TRUE(near(behind, IsBlue));
    EXPECT_TRUE(near(ahead, IsRed));
    EXPECT_TRUE(near(before, IsFaintRed)) << "the group's earlier recording";
    // The marker's pin stands on the played position, the map centred there: its red body and
    // dark dot just above the middle.
    const platform::Point middle{kMapPlace.left + kMapPlace.Width() / 2, kMapPlace.top + kMapPlace.Height() / 2};
    EXPECT_TRUE(near({middle.x, middle.y - 14}, IsPinDot));
    EXPECT_TRUE(near({middle.x, middle.y - 20}, IsRed));

    // An event point on the track, added as the G-sensor view adds them; a click on it seeks.
    const _GpsValEntry event = RouteOwner::SampleAt(owner.current, 1);
    char script[200];
    std::snprintf(script, sizeof script, "AddCrashPos(7,0.1,0.2,0.3,0,%d,%d,%f,%f,1,50.0,45.0,0)", owner.current,
                  event.time, event.latitude, event.longitude);
    map->ExecScript(platform::ToUtf16(script));
    const platform::Point tip = OnScreen(event, here);
    ASSERT_TRUE(Pump(
        [&] {
            gtktest::Click(tip.x, tip.y - 16);
            return Pump([&] { return !owner.seeks.empty(); }, 1000);
        },
        kPageWaitMs));
    EXPECT_EQ(owner.seeks.front(), "0,2," + std::to_string(event.time));
    EXPECT_TRUE(platform::WritePngFile(Screen(kMapPlace), std::string(SHOTS_DIR) + "/map-gtk-event-point.png"));
}

TEST_F(MapAcceptanceTest, TheOfflinePictureStandsWhileTheServerIsGone)
{
    ShowMapOfSecondRecording();
    MoveTo(3);
    ASSERT_TRUE(Pump([&] { return platform::IsWindowVisible(map->Window()); }, kPageWaitMs));

    tiles.Stop();
    ASSERT_TRUE(Pump([&] { return owner.picture == MapOwner::kOfflinePicture; }, kPageWaitMs));
    EXPECT_FALSE(platform::IsWindowVisible(map->Window()));
    EXPECT_FALSE(map->Switches().m_bPageReady);

    const int starts = owner.pageStarts;
    ASSERT_TRUE(tiles.Start());
    ASSERT_TRUE(Pump([&] { return owner.pageStarts > starts; }, kPageWaitMs)) << "the page reports ready again";
    EXPECT_TRUE(map->Switches().m_bPageReady);
    EXPECT_TRUE(map->OnSeek(4 * kFramesPerSample));
    EXPECT_TRUE(platform::IsWindowVisible(map->Window()));
    EXPECT_EQ(owner.picture, 0);
}

}  // namespace
