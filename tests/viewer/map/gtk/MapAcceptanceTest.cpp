#include "map/CInetConnectionAsync.h"
#include "map/GoogleMapDlgWrap.h"
#include "HostStrings.h"
#include "map/MapPages.h"
#include "map/LibraryGps.h"
#include "map/WebViewPageHost.h"
#include "ondra_viewer_dialog_templates.h"

#include "support/display/GtkFixture.h"
#include "support/display/XInput.h"
#include "support/LoadedLibrary.h"
#include "support/TempDir.h"
#include "support/TileServer.h"
#include "support/ToolRun.h"

#include "platform/core/StringTable.h"
#include "platform/core/Text.h"
#include "platform/gfx/PngFile.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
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

// Three recordings of one group, ten seconds each at 30 frames a second, a fix every second; or
// the recordings a test gives it.
class RouteOwner final : public MapOwner {
public:
    platform::HWND parent = nullptr;
    int current = 2;
    int picture = -1;
    int pageStarts = 0;
    std::vector<std::string> seeks;
    std::vector<MapRecording> rows{
        {0, kSamples* kFramesPerSample, 30}, {0, kSamples* kFramesPerSample, 30}, {0, kSamples* kFramesPerSample, 30}};
    std::function<std::vector<_GpsValEntry>(int row)> read = [](int row) {
        std::vector<_GpsValEntry> samples;
        for (int i = 0; i < kSamples; ++i)
            samples.push_back(SampleAt(row + 1, i));
        return samples;
    };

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
    std::vector<MapRecording> MapRecordings() const override { return rows; }
    std::vector<_GpsValEntry> MapReadGps(int row) override { return read(row); }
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

// A road east across longitude 180 on Taveuni (Fiji): three recordings the recorder tool makes, one
// after the other, 20 seconds each at 144 km/h, a fix every second; the second one crosses the line
// 100 m after its start.
constexpr double kDateLineLatitude = -16.75;
constexpr const char* kDateLineStarts[] = {"179.9915476", "179.9990608", "-179.9934256"};
constexpr int kDateLineSeconds = 20;
constexpr int kDateLineFps = 10;
constexpr int kDateLineFrames = kDateLineSeconds * kDateLineFps;
// The played second of the crossing recording (320 m in, past the line), one behind it (west of
// the line) and one ahead of it.
constexpr int kPastTheLine = 8;
constexpr int kBehindTheLine = 2;
constexpr int kAheadOfTheVehicle = 16;
// The three recordings cover 2.4 km, about 175 pixels of the screen at the page's zoom; a line
// drawn the long way round runs from the vehicle to the map's edge.
constexpr int kShortExtent = 240;

// The recordings along the road, loaded by the library as the viewer loads them.
class DateLineRoute {
public:
    ~DateLineRoute()
    {
        if (!m_player)
            return;
        Library().WZ_Media_CloseFile_IF(m_player);
        Library().WZ_Mdeia_DeleteObject_IF(m_player);
        Library().WZ_DelObject_IF(m_controller);
    }
    // Makes and loads the recordings; an error text, empty when they are ready.
    std::string Make()
    {
        for (size_t i = 0; i < std::size(kDateLineStarts); ++i) {
            char options[200];
            std::snprintf(options, sizeof options,
                          " --seconds %d --fps %d --size 160x120 --start \"2026-03-04 05:06:%02zu\" "
                          "--route %.2f,%s,90,144 --vendor 0x2000",
                          kDateLineSeconds, kDateLineFps, i * kDateLineSeconds, kDateLineLatitude, kDateLineStarts[i]);
            const testsupport::ToolRun run =
                testsupport::RunTool("ondra-rec", "make " + m_dir.File("road" + std::to_string(i) + ".avi") + options);
            if (run.status != 0)
                return run.output;
        }
        const LibraryExportTable& lib = Library();
        m_controller = lib.WZ_GetObject_IF();
        m_player = lib.WZ_Media_NewObject_IF(m_controller);
        if (!m_player)
            return "the library made no player";
        lib.WZ_Media_SetVendorID_IF(nullptr, 0x2000, 0);
        lib.WZ_Media_SetMediaSourceMode_IF(m_player, 1);
        const int loaded = lib.WZ_Media_LoadFileList_IF(m_player, platform::ToUtf16(m_dir.Path()).c_str());
        if (loaded != static_cast<int>(std::size(kDateLineStarts)))
            return "the library loaded " + std::to_string(loaded) + " recordings";
        return {};
    }
    std::vector<_GpsValEntry> Read(int row) const { return ReadLibraryGps(Library(), m_player, row); }
    static std::vector<MapRecording> Rows()
    {
        return std::vector<MapRecording>(std::size(kDateLineStarts), MapRecording{0, kDateLineFrames, kDateLineFps});
    }

private:
    testsupport::TempDir m_dir;
    WZCtrl* m_controller = nullptr;
    MediaPlayCtrl* m_player = nullptr;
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
// Whether a pixel of the test's colour lies within 3 pixels of a screen point on a shot of the map.
bool Near(const platform::PixelBuffer& shot, platform::Point at, bool (*test)(uint32_t))
{
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const int x = at.x - kMapPlace.left + dx, y = at.y - kMapPlace.top + dy;
            if (x >= 0 && y >= 0 && x < shot.width && y < shot.height && test(shot.At(x, y)))
                return true;
        }
    return false;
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
        map->Switches().SetMapShown(true);
        map->Switches().SetGpsPresent(true);
        ASSERT_TRUE(map->LoadGpsData(owner.current, true));
        map->BuildFrameIndex(owner.rows[static_cast<size_t>(owner.current - 1)].frameCount);
        map->Switches().SetPlaceholder(false);
        map->ShowMap();
        ASSERT_NE(map->Window(), nullptr);
        platform::MoveWindow(map->Window(), kMapPlace.left, kMapPlace.top, kMapPlace.Width(), kMapPlace.Height(), true);
        ASSERT_TRUE(Pump([&] { return owner.pageStarts > 0; }, kPageWaitMs)) << "the page's map never loaded";
        // The page draws the lines when it runs the scripts; a position given before would be
        // taken back by the group's track, which starts the recording's frame count again. A
        // probe of the server that times out on a loaded machine starts the page again, and the
        // lines are drawn again then, as the viewer draws them.
        int drawnForStart = 0;
        ASSERT_TRUE(Pump(
            [&] {
                if (owner.pageStarts > drawnForStart) {
                    drawnForStart = owner.pageStarts;
                    map->CreateGridLine(true, false);
                }
                return Count(Screen(kMapPlace), IsRed) > 20;
            },
            kPageWaitMs))
            << "no track after " << owner.pageStarts << " page starts";
    }
    // The marker to the sample, as a GPS sample during playback moves it.
    void MoveTo(int index) { MoveTo(RouteOwner::SampleAt(owner.current, index)); }
    void MoveTo(const _GpsValEntry& sample)
    {
        map->UpdatePosition(sample, 0);
        map->ExecScript(u"CreateMaker(false)");
    }
    // Where a position shows on the screen while the map is centred on another: the short way
    // from it, also across longitude 180.
    static platform::Point OnScreen(const _GpsValEntry& at, const _GpsValEntry& centre)
    {
        const double east = std::remainder(at.longitude - centre.longitude, 360.0);
        const MapPixel p = Project(at.latitude, centre.longitude + east);
        const MapPixel c = Project(centre.latitude, centre.longitude);
        return {kMapPlace.left + kMapPlace.Width() / 2 + static_cast<int>(std::lround((p.x - c.x) * kViewZoom)),
                kMapPlace.top + kMapPlace.Height() / 2 + static_cast<int>(std::lround((p.y - c.y) * kViewZoom))};
    }

    // Clicks the event point's pin, seen from the map centred on `centre`, until the page asks the
    // player to seek to it; keeps a picture of the map under `shot`.
    void ClickEventPointAndSeek(const _GpsValEntry& event, const _GpsValEntry& centre, const char* shot)
    {
        const platform::Point tip = OnScreen(event, centre);
        ASSERT_TRUE(Pump(
            [&] {
                gtktest::Click(tip.x, tip.y - 16);
                return Pump([&] { return !owner.seeks.empty(); }, 1000);
            },
            kPageWaitMs));
        EXPECT_EQ(owner.seeks.front(), "0,2," + std::to_string(event.time));
        EXPECT_TRUE(platform::WritePngFile(Screen(kMapPlace), std::string(SHOTS_DIR) + "/" + shot));
    }

    // Declared before the map, which reads it through the owner until it is gone.
    DateLineRoute route;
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
    // The map pans to the marker after the lines are drawn: the picture is taken once the marker's
    // pin stands in the middle, where everything below is measured from.
    const platform::Point middle{kMapPlace.left + kMapPlace.Width() / 2, kMapPlace.top + kMapPlace.Height() / 2};
    platform::PixelBuffer shot;
    const bool drawn = Pump(
        [&] {
            shot = Screen(kMapPlace);
            return Count(shot, IsBlue) > 20 && Count(shot, IsRed) > 20 && tiles.TilesServed() > 0 &&
                   Near(shot, {middle.x, middle.y - 14}, IsPinDot);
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
    const auto near = [&](platform::Point at, bool (*test)(uint32_t)) { return Near(shot, at, test); };
    EXPECT_TRUE(near(behind, IsBlue));
    EXPECT_TRUE(near(ahead, IsRed));
    EXPECT_TRUE(near(before, IsFaintRed)) << "the group's earlier recording";
    // The marker's pin stands on the played position, the map centred there: its red body and
    // dark dot just above the middle.
    EXPECT_TRUE(near({middle.x, middle.y - 14}, IsPinDot));
    EXPECT_TRUE(near({middle.x, middle.y - 20}, IsRed));

    // An event point on the track, added as the G-sensor view adds them; a click on it seeks.
    const _GpsValEntry event = RouteOwner::SampleAt(owner.current, 1);
    char script[200];
    std::snprintf(script, sizeof script, "AddCrashPos(7,0.1,0.2,0.3,0,%d,%d,%f,%f,1,50.0,45.0,0)", owner.current,
                  event.time, event.latitude, event.longitude);
    map->ExecScript(platform::ToUtf16(script));
    ClickEventPointAndSeek(event, here, "map-gtk-event-point.png");
}

// A recording across longitude 180, eastbound: its track, the travelled and remaining lines, the
// group's tracks and an event point across the line from the vehicle are drawn the short way, next
// to the vehicle, which stands in the middle of the map on its track.
TEST_F(MapAcceptanceTest, ARouteEastAcrossLongitude180IsDrawnTheShortWay)
{
    const std::string error = route.Make();
    ASSERT_TRUE(error.empty()) << error;
    owner.rows = DateLineRoute::Rows();
    owner.read = [this](int row) { return route.Read(row); };
    const std::vector<_GpsValEntry> crossing = route.Read(1);
    ASSERT_EQ(crossing.size(), static_cast<size_t>(kDateLineSeconds));
    ASSERT_GT(+crossing[kBehindTheLine].longitude, 179.99) << "the vehicle starts west of the line";
    ASSERT_LT(+crossing[kPastTheLine].longitude, -179.99) << "and crosses it";

    ShowMapOfSecondRecording();
    const _GpsValEntry here = crossing[kPastTheLine];
    MoveTo(here);
    const platform::Point middle{kMapPlace.left + kMapPlace.Width() / 2, kMapPlace.top + kMapPlace.Height() / 2};
    platform::PixelBuffer shot;
    const bool drawn = Pump(
        [&] {
            shot = Screen(kMapPlace);
            return Count(shot, IsBlue) > 20 && Near(shot, {middle.x, middle.y - 14}, IsPinDot);
        },
        kPageWaitMs);
    std::filesystem::create_directories(SHOTS_DIR);
    EXPECT_TRUE(platform::WritePngFile(shot, std::string(SHOTS_DIR) + "/map-date-line.png"));
    ASSERT_TRUE(drawn) << "blue " << Count(shot, IsBlue) << ", marker's dot in the middle "
                       << Near(shot, {middle.x, middle.y - 14}, IsPinDot);

    // Every line lies next to the vehicle: none runs round the world to the map's edge.
    int left = shot.width, right = -1;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t pixel = shot.At(x, y);
            if (IsBlue(pixel) || IsRed(pixel) || IsFaintRed(pixel)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    EXPECT_LT(right - left, kShortExtent) << "the lines run from x " << left << " to " << right;
    EXPECT_GT(left, 0);
    EXPECT_LT(right, shot.width - 1);

    // Travelled blue behind the vehicle, west of the line; red ahead; the group's recordings before
    // and after this one in faint red on their sides.
    EXPECT_TRUE(Near(shot, OnScreen(crossing[kBehindTheLine], here), IsBlue));
    EXPECT_TRUE(Near(shot, OnScreen(crossing[kAheadOfTheVehicle], here), IsRed));
    EXPECT_TRUE(Near(shot, OnScreen(route.Read(0)[kDateLineSeconds / 2], here), IsFaintRed)) << "the recording before";
    EXPECT_TRUE(Near(shot, OnScreen(route.Read(2)[kDateLineSeconds / 2], here), IsFaintRed)) << "the recording after";
    EXPECT_TRUE(Near(shot, {middle.x, middle.y - 20}, IsRed)) << "the marker's pin";

    // An event point west of the line stands on the track there; a click on it seeks.
    const _GpsValEntry event = crossing[kBehindTheLine];
    char script[200];
    std::snprintf(script, sizeof script, "AddCrashPos(7,0.1,0.2,0.3,0,%d,%d,%f,%f,1,144.0,90.0,0)", owner.current,
                  event.time, event.latitude, event.longitude);
    map->ExecScript(platform::ToUtf16(script));
    ClickEventPointAndSeek(event, here, "map-date-line-event-point.png");
}

TEST_F(MapAcceptanceTest, TheOfflinePictureStandsWhileTheServerIsGone)
{
    ShowMapOfSecondRecording();
    MoveTo(3);
    ASSERT_TRUE(Pump([&] { return platform::IsWindowVisible(map->Window()); }, kPageWaitMs));

    tiles.Stop();
    ASSERT_TRUE(Pump([&] { return owner.picture == MapOwner::kOfflinePicture; }, kPageWaitMs));
    EXPECT_FALSE(platform::IsWindowVisible(map->Window()));
    EXPECT_FALSE(map->Switches().PageReady());

    const int starts = owner.pageStarts;
    ASSERT_TRUE(tiles.Start());
    ASSERT_TRUE(Pump([&] { return owner.pageStarts > starts; }, kPageWaitMs)) << "the page reports ready again";
    EXPECT_TRUE(map->Switches().PageReady());
    EXPECT_TRUE(map->OnSeek(4 * kFramesPerSample));
    EXPECT_TRUE(platform::IsWindowVisible(map->Window()));
    EXPECT_EQ(owner.picture, 0);
}

}  // namespace
