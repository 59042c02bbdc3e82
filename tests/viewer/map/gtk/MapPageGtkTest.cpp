// The web view's map page in a real web view on the virtual display, its host object played by
// a scripted facade: the map loads, the tracks and the marker are drawn in the north-east and in
// the south-west alike, event points seek when clicked and step cyclically, and a lost tile
// server stops the drawing until the map loads again.
#include "support/display/GtkFixture.h"
#include "support/map/MapShots.h"
#include "support/map/ScriptedMapFuncs.h"
#include "support/display/XInput.h"

#include "map/HostWebViewObject.h"
#include "map/MapPages.h"
#include "support/TileServer.h"

#include "platform/gfx/PngFile.h"
#include "platform/ui/Resources.h"
#include "platform/web/WebView.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

namespace gtktest {

namespace {

constexpr int kLeft = 40;
constexpr int kTop = 40;
constexpr int kWidth = 480;
constexpr int kHeight = 360;
// Loading the web process, Leaflet and the tiles takes a while on a loaded machine.
constexpr int kLoadMs = 60000;
// The page polls every 2 seconds.
constexpr int kPollMs = 15000;
// Most of the map shows tiles once they have loaded; lines, pins and controls cover the rest.
constexpr double kTilesShown = 0.5;
// How far, in pixels, the marker's dot may stand from where the map centres it.
constexpr int kMarkerSlack = 3;

// A route and where its event points lie.
struct RouteCase {
    const char* name;
    double lat;
    double lng;
    double dLat;
    double dLng;
};

// Whether the marker's tip stands at the middle of the view.
bool MarkerCentred(const PixelBuffer& picture)
{
    const ColourSpot spot = FindColour(picture, kPositionDot, kExactly);
    return std::abs(spot.centre.x - kWidth / 2) <= kMarkerSlack &&
           std::abs(spot.centre.y - (kHeight / 2 - kDotAboveTip)) <= kMarkerSlack;
}

void PrintTo(const RouteCase& route, std::ostream* out)
{
    *out << route.name;
}

class MapPageGtkTest : public GtkWindowTest {
protected:
    void SetUp() override
    {
        GtkWindowTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(tiles.Start());
        mappage::RegisterMapPages();
        window = Make(nullptr, Rect{kLeft, kTop, kLeft + kWidth, kTop + kHeight});
        view = platform::web::WebView::Create(window);
        ASSERT_NE(view, nullptr);
        funcs = std::make_unique<ScriptedMapFuncs>([this](const std::string& json) { view->PostMessageJson(json); });
        host.SetTarget(funcs.get());
        view->SetHostCallHandler(
            [this](const std::string& method, const std::string& args) { return host.Call(method, args); });
        const mappage::MapTileSource source{tiles.UrlTemplate(), "Test tiles"};
        view->SetResourceHandler([source](const std::string& url) -> std::optional<platform::web::WebResource> {
            auto file = mappage::ServeMapPageFile(url, source);
            if (!file)
                return std::nullopt;
            return platform::web::WebResource{file->mimeType, file->bytes};
        });
        const auto page = platform::FindResource(platform::ResourceKind::Html, mappage::kMapPageId);
        view->LoadHtml(std::string(reinterpret_cast<const char*>(page.data), page.size), mappage::kMapBaseUri);
        ASSERT_TRUE(Pump([this] { return funcs->Count("OnInitHtml") >= 1; }, kLoadMs)) << "the map never loaded";
    }

    void TearDown() override
    {
        view.reset();
        GtkWindowTest::TearDown();
    }

    PixelBuffer Shot() { return Screen(Rect{kLeft, kTop, kLeft + kWidth, kTop + kHeight}); }

    // The state the page reads at its next poll; true once a later poll has come, so that the
    // page holds it.
    bool SetState(double lat, double lng, MapStatus status)
    {
        funcs->state.map_y = lat;
        funcs->state.map_x = lng;
        funcs->state.map_status = status;
        const int polls = funcs->Count("SetSend");
        return Pump([&] { return funcs->Count("SetSend") >= polls + 2; }, kPollMs);
    }

    // Runs a script and waits until it has run: the calls it made are then noted, in order,
    // before the mark "OnTest done".
    void RunAndWait(const std::string& script)
    {
        const int before = funcs->Count("OnTest done");
        view->RunScript(script);
        view->RunScript("host().JS2C_OnTest('done')");
        ASSERT_TRUE(Pump([&] { return funcs->Count("OnTest done") > before; }, kPollMs)) << script;
    }

    // Waits until the shot shows the tiles and every colour, and whatever else `settled` asks of
    // it; the last shot is written for people to look at.
    bool ShowsColours(std::initializer_list<uint32_t> colours, const std::string& shotName, PixelBuffer* shot,
                      const std::function<bool(const PixelBuffer&)>& settled = nullptr)
    {
        const bool shown = Pump(
            [&] {
                *shot = Shot();
                if (TileShare(*shot) < kTilesShown)
                    return false;
                for (uint32_t colour : colours) {
                    if (FindColour(*shot, colour).count < 20)
                        return false;
                }
                return !settled || settled(*shot);
            },
            kLoadMs);
        std::filesystem::create_directories(SHOTS_DIR);
        platform::WritePngFile(*shot, std::string(SHOTS_DIR) + "/" + shotName);
        return shown;
    }

    void DrawTrack(const RouteCase& route)
    {
        funcs->grid = Route(route.lat, route.lng, route.dLat, route.dLng, 20);
        funcs->former = Route(route.lat - 10 * route.dLat, route.lng - 10 * route.dLng, route.dLat, route.dLng, 11);
        funcs->latter = {};
        funcs->relFrame = 10 * 30;
        const TrackPoint& at = funcs->grid[10];
        ASSERT_TRUE(SetState(at.lat, at.lng, MapStatus::Running));
        view->RunScript("Createline()");
        RunAndWait("CreateGridLine(1, true, false)");
    }

    testsupport::TileServer tiles;
    std::unique_ptr<platform::web::WebView> view;
    std::unique_ptr<ScriptedMapFuncs> funcs;
    HostWebViewObject host;
};

class MapPageRouteTest : public MapPageGtkTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(MapPageRouteTest, DrawsTheTracksAndTheMarkerAndSeeksToClickedEventPoints)
{
    const RouteCase& route = GetParam();
    DrawTrack(route);
    // Any point with a fix is a position, also south of the equator and west of Greenwich.
    EXPECT_EQ(funcs->Last("OnInvalidPos"), "OnInvalidPos 1");

    // The marker stands where the map was panned to, once the pan, slow on a loaded machine, has
    // come to rest.
    PixelBuffer shot;
    EXPECT_TRUE(ShowsColours({kTravelledBlue, kRemainingRed, kPositionPin, kPositionDot},
                             std::string("map_track_") + route.name + ".png", &shot, MarkerCentred));
    const ColourSpot dot = FindColour(shot, kPositionDot, kExactly);
    EXPECT_NEAR(dot.centre.x, kWidth / 2, kMarkerSlack);
    EXPECT_NEAR(dot.centre.y, kHeight / 2 - kDotAboveTip, kMarkerSlack);

    // An event point six samples ahead: its pin is shown, and a click on it seeks there.
    const TrackPoint& event = funcs->grid[16];
    char add[256];
    std::snprintf(add, sizeof add, "AddCrashPos(5, 0.1, 0.2, 0.3, 0, 1, %u, %.6f, %.6f, 1, 40.0, 90.0, 3)", event.frame,
                  event.lat, event.lng);
    RunAndWait(add);
    // The click aims at the pin where it rests: it stands in the same place in two shots running.
    ColourSpot eventPin;
    const auto pinAtRest = [&eventPin](const PixelBuffer& picture) {
        const ColourSpot seen = FindColour(picture, kUserPointPin);
        const bool still =
            seen.count == eventPin.count && seen.centre.x == eventPin.centre.x && seen.centre.y == eventPin.centre.y;
        eventPin = seen;
        return still;
    };
    ASSERT_TRUE(ShowsColours({kUserPointPin}, std::string("map_event_") + route.name + ".png", &shot, pinAtRest));
    Click(kLeft + eventPin.centre.x, kTop + eventPin.centre.y);
    ASSERT_TRUE(Pump([&] { return funcs->Count("OnClickCrashPoint") >= 1; }, kPollMs));
    char seek[160];
    std::snprintf(seek, sizeof seek, "OnClickCrashPoint 0 1 %u 1 %.2f %.2f", event.frame, event.lat, event.lng);
    EXPECT_EQ(funcs->Last("OnClickCrashPoint"), seek);

    // The track's first sample is a position too, whatever its signs.
    funcs->relFrame = 0;
    RunAndWait("CreateMaker(true)");
    EXPECT_EQ(funcs->Last("OnInvalidPos"), "OnInvalidPos 1");
}

// The frame an event point seek went to.
int SeekFrame(const std::string& call)
{
    int file = 0, grid = 0, pos = -1;
    std::sscanf(call.c_str(), "OnClickCrashPoint %d %d %d", &file, &grid, &pos);
    return pos;
}

TEST_P(MapPageRouteTest, StepsThroughEventPointsCyclicallyAndRedrawsOnlyPointsWithAFix)
{
    const RouteCase& route = GetParam();
    DrawTrack(route);
    // The poll stays away from the position, so that only the steps draw it.
    ASSERT_TRUE(SetState(funcs->grid[10].lat, funcs->grid[10].lng, MapStatus::Pause));
    // As the G-sensor view adds them: latest first. The point at 600 has no fix.
    view->RunScript("ClearCrashPos()");
    for (int frame : {900, 600, 300}) {
        const TrackPoint& at = funcs->grid[frame / 30 / 3];
        char add[256];
        std::snprintf(add, sizeof add, "AddCrashPos(0, 1.0, 0.0, 0.0, 0, 1, %d, %.6f, %.6f, %d, 0.0, 0.0, 1)", frame,
                      at.lat, at.lng, frame == 600 ? 0 : 1);
        view->RunScript(add);
    }
    struct Step {
        int pos;
        int direction;
        int expected;
    };
    const Step steps[] = {{700, 1, 600}, {700, 0, 900}, {200, 1, 900}, {950, 0, 300}, {300, 0, 600}, {300, 1, 900}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.pos) + " " + std::to_string(step.direction));
        RunAndWait("GetCrashPos(" + std::to_string(step.pos) + ", " + std::to_string(step.direction) + ")");
        EXPECT_EQ(SeekFrame(funcs->Last("OnClickCrashPoint")), step.expected);
        const auto after = funcs->After("OnClickCrashPoint");
        const bool drew = std::find(after.begin(), after.end(), "GetRelJpgNum") != after.end();
        EXPECT_EQ(drew, step.expected != 600);
    }
}

TEST_F(MapPageGtkTest, StopsDrawingWhileTheTileServerIsGoneAndLoadsTheMapAgainWhenItReturns)
{
    DrawTrack({"north_east", 35.6800, 139.7600, 0.0004, 0.0006});
    PixelBuffer shot;
    ASSERT_TRUE(ShowsColours({kTravelledBlue, kRemainingRed, kPositionPin, kPositionDot}, "map_online.png", &shot));

    // The connection test follows the server, as the viewer's connectivity monitor does.
    tiles.Stop();
    funcs->connected = false;
    RunAndWait("CreateGridLine(1, false, false)");
    EXPECT_EQ(funcs->Last("OnInvalidPos"), "OnInvalidPos 0");
    funcs->relFrame = 15 * 30;
    const int polls = funcs->Count("SetSend");
    ASSERT_TRUE(Pump([&] { return funcs->Count("SetSend") >= polls + 2; }, kPollMs));
    const auto offline = funcs->After("OnInvalidPos 0");
    EXPECT_EQ(std::count(offline.begin(), offline.end(), "GetRelJpgNum"), 0) << "drawn while offline";

    ASSERT_TRUE(tiles.Start());
    funcs->connected = true;
    ASSERT_TRUE(Pump([&] { return funcs->Count("OnInitHtml") >= 2; }, kLoadMs)) << "the map never loaded again";
    // The next poll draws the new position on the new map.
    EXPECT_TRUE(
        ShowsColours({kTravelledBlue, kRemainingRed, kPositionPin, kPositionDot}, "map_online_again.png", &shot));
}

const RouteCase kRoutes[] = {
    {"north_east", 35.6800, 139.7600, 0.0004, 0.0006},
    {"south_west", -33.9000, -70.6000, 0.0004, 0.0006},
};

// While the player does not run, the poll draws a new position in place; the viewer's ask to
// centre it, coming after that, still centres the map on it.
TEST_F(MapPageGtkTest, APositionThePollDrewInPlaceIsCentredWhenTheViewerAsks)
{
    DrawTrack(kRoutes[0]);
    PixelBuffer shot;
    ASSERT_TRUE(ShowsColours({kPositionDot}, "map_marker_centred.png", &shot, MarkerCentred));
    ASSERT_TRUE(SetState(funcs->grid[10].lat, funcs->grid[10].lng, MapStatus::Ready));
    funcs->relFrame = funcs->grid[15].frame;
    ASSERT_TRUE(ShowsColours({kPositionDot}, "map_marker_in_place.png", &shot, [](const PixelBuffer& picture) {
        return !MarkerCentred(picture);
    })) << "the poll did not draw the new position";

    RunAndWait("CreateMaker(false)");
    EXPECT_TRUE(
        ShowsColours({kTravelledBlue, kPositionDot}, "map_marker_centred_when_asked.png", &shot, MarkerCentred));
}

INSTANTIATE_TEST_SUITE_P(Routes, MapPageRouteTest, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

}  // namespace gtktest
