#include "map/GoogleMapDlgWrap.h"
#include "HostStrings.h"
#include "map/MapPages.h"
#include "ondra_viewer_dialog_templates.h"

#include "platform/ui/UiFixtures.h"

#include "platform/controls/StandardControls.h"
#include "platform/core/Text.h"
#include "platform/ui/WindowStyles.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the web view: remembers how the page was loaded, the scripts run and the
// messages posted, and lets a test make the page's calls through the handlers it was given.
struct RecordingPage {
    // Counts runs of the factory in MakeMap, not calls of Open, so it shows whether a second web
    // view was asked for.
    int made = 0;
    platform::HWND host = nullptr;
    std::string html;
    std::string baseUri;
    double zoom = 0.0;
    // Filled by Open; until then there is nothing behind Call.
    MapPageHost::Handlers handlers;
    std::vector<std::string> scripts;
    std::vector<std::string> posted;

    // Takes the arguments as the text of a JSON array and gives back the answer as text, so a yes
    // reads "1" and a no "0".
    std::string Call(const std::string& method, const std::string& args = "[]") const
    {
        return handlers.hostCall(method, args);
    }
};

// Writes into a record it doesn't own: the map owns the host, while the test still has to read
// what arrived. The record must outlive the host.
class RecordingPageHost final : public MapPageHost {
public:
    explicit RecordingPageHost(RecordingPage& page) : m_page(page) {}
    void Open(const std::string& html, const std::string& baseUri, double zoom, Handlers handlers) override
    {
        m_page.html = html;
        m_page.baseUri = baseUri;
        m_page.zoom = zoom;
        m_page.handlers = std::move(handlers);
    }
    void RunScript(const std::string& script) override { m_page.scripts.push_back(script); }
    void PostMessageJson(const std::string& json) override { m_page.posted.push_back(json); }

private:
    RecordingPage& m_page;
};

// The main window's side, reduced to what the map asks of it.
class FakeOwner final : public MapOwner {
public:
    platform::HWND parent = nullptr;
    int viewMode = 1;
    // -1 means no picture was asked for yet, which tests use to prove that ShowMapPicture wasn't
    // called; 0 means the map window has taken the picture's place.
    int picture = -1;
    // Counted from 1, unlike the row given to MapReadGps: recording 1 is row 0.
    int current = 0;
    std::vector<MapRecording> rows;
    std::vector<std::vector<_GpsValEntry>> gps;
    std::vector<std::string> events;

    platform::HWND MapParent() const override { return parent; }
    int MapViewMode() const override { return viewMode; }
    void ShowMapPicture(int pictureId) override { picture = pictureId; }
    int MapCurrentRecording() const override { return current; }
    std::vector<MapRecording> MapRecordings() const override { return rows; }
    // A row without a track entry makes at() throw, so rows and gps have to grow together.
    std::vector<_GpsValEntry> MapReadGps(int row) override { return gps.at(static_cast<size_t>(row)); }
    void MapSetCurrentGps(const _GpsValEntry&) override { events.push_back("current gps"); }
    void MapSetGpsText(const _GpsValEntry&) override { events.push_back("gps text"); }
    void MapUpdateGpsDisplay(const _GpsValEntry& sample) override
    {
        events.push_back("gps display " + std::to_string(sample.time));
    }
    void MapSetGpsTextHighlight(bool on) override { events.push_back(on ? "highlight" : "no highlight"); }
    void MapEnableButton(bool enable) override { events.push_back(enable ? "button on" : "button off"); }
    // Reports success every time, which lets the map go on to update the GPS display after the
    // jump.
    bool MapGoToCrashPoint(int row, int recording, int frame) override
    {
        events.push_back("go to " + std::to_string(row) + "," + std::to_string(recording) + "," +
                         std::to_string(frame));
        return true;
    }
    void MapPageStarted() override { events.push_back("page started"); }
    std::u16string MapLoadString(uint32_t id) const override { return u"#" + platform::ToUtf16(std::to_string(id)); }

    // A recording of 300 frames at 30 fps in group 0 with a fix from its first frame on.
    void AddRecordingWithGps()
    {
        rows.push_back({0, 300, 30});
        std::vector<_GpsValEntry> samples;
        // Times are frame numbers: one fix a second gives ten samples, at frames 0, 30 and so on
        // to 270, with the latitude rising from 35.0 to 35.027.
        for (int32_t time = 0; time < 300; time += 30)
            samples.push_back({time, 1, 35.0 + time * 1e-4, 139.0, 40.0, 90.0});
        gps.push_back(samples);
    }
    void AddRecordingWithoutGps()
    {
        // The empty track added along with the row keeps both lists the same length.
        rows.push_back({0, 300, 30});
        gps.emplace_back();
    }
};

// Compared as a whole, so the order of the members and the six decimals count too. The coordinates
// of 1000 lie outside the range of latitude and longitude and can't be mistaken for a fix.
constexpr char kFirstState[] =
    "{\"flag_draw\":\"1\",\"map_direction\":\"0.000000\",\"map_showInfo\":\"0\",\"map_status\":\"init\","
    "\"map_valid\":\"1\",\"map_x\":\"1000.000000\",\"map_y\":\"1000.000000\",\"start_lat\":\"1000.000000\","
    "\"start_lng\":\"1000.000000\",\"val_command\":\"update\",\"val_end\":\"\"}";

class MapFacadeTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        platform::RegisterStandardControls();
        RegisterHostStringTables();
        Register_ondra_viewer_dialog_templates();
        mappage::RegisterMapPages();
        platform::WindowCreate create;
        create.className = u"Static";
        // Under Win32 rules a child window counts as visible only while its parents are, so the
        // parent is created visible.
        create.style = platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE;
        create.rect = {0, 0, 640, 480};
        m_owner.parent = platform::CreateWindowEx(create);
    }
    void TearDown() override
    {
        // The map goes first, while its parent window and the headless platform still exist.
        m_map.reset();
        platform::DestroyWindow(m_owner.parent);
        HeadlessTest::TearDown();
    }

    // A map whose web view is the recording page; withRuntime false: no web view can be made.
    CGoogleMapDlgWrap& MakeMap(bool withRuntime = true)
    {
        // The callbacks capture the fixture and read its members when called, so a test can change
        // m_connected after the map was made.
        CGoogleMapDlgWrap::Setup setup;
        // With the factory left empty the map reports NoRuntime and never makes a window.
        if (withRuntime) {
            setup.runtime.webView = [this](platform::HWND host) -> std::unique_ptr<MapPageHost> {
                ++m_page.made;
                m_page.host = host;
                return std::make_unique<RecordingPageHost>(m_page);
            };
        }
        setup.resources = [](const std::string& url) {
            return mappage::ServeMapPageFile(url, mappage::DefaultMapTileSource());
        };
        setup.runtime.connected = [this] { return m_connected; };
        // A second call in the same test destroys the earlier map, so references returned before
        // it are dead; go through m_map or take the new reference.
        m_map = std::make_unique<CGoogleMapDlgWrap>(m_owner, std::move(setup));
        return *m_map;
    }
    // The map switched on with the first recording's track loaded and its position shown.
    CGoogleMapDlgWrap& ShowingMap(bool withRuntime = true)
    {
        // The order matters: the recording has to be there before its track is loaded, and the
        // switches have to be set before ShowMap reads them.
        m_owner.AddRecordingWithGps();
        m_owner.current = 1;
        CGoogleMapDlgWrap& map = MakeMap(withRuntime);
        map.Switches().SetMapShown(true);
        map.Switches().SetGpsPresent(true);
        EXPECT_TRUE(map.LoadGpsData(1, true));
        map.BuildFrameIndex(300);
        // Without this the map would stay behind the logo even with a track and a connection, as
        // the last row of the placeholder cases shows.
        map.Switches().SetPlaceholder(false);
        map.ShowMap();
        return map;
    }
    bool MapWindowVisible() const { return m_map->Window() && platform::IsWindowVisible(m_map->Window()); }

    FakeOwner m_owner;
    RecordingPage m_page;
    bool m_connected = true;
    // Declared last so that it is destroyed before the owner and the page record it refers to,
    // even if TearDown didn't reset it.
    std::unique_ptr<CGoogleMapDlgWrap> m_map;
};

TEST_F(MapFacadeTest, TheWebViewIsMadeOnFirstShowWithThePageAtItsBaseAndZoom)
{
    CGoogleMapDlgWrap& map = MakeMap();
    map.ShowMap();
    EXPECT_EQ(map.Window(), nullptr) << "the map is off: no window is made for it";
    EXPECT_EQ(m_page.made, 0);

    // Replaces the map made above, so the checks from here on use m_map instead of the old
    // reference.
    ShowingMap();
    ASSERT_NE(m_map->Window(), nullptr);
    EXPECT_TRUE(MapWindowVisible());
    EXPECT_EQ(m_owner.picture, 0) << "the map window stands in the placeholder's place";
    EXPECT_EQ(m_page.made, 1);
    EXPECT_EQ(m_page.host, m_map->Window());
    EXPECT_EQ(m_page.baseUri, "ondra://map/");
    EXPECT_DOUBLE_EQ(m_page.zoom, 0.65);
    EXPECT_NE(m_page.html.find("<html"), std::string::npos);
    // The page text has to arrive without a UTF-8 byte order mark.
    EXPECT_NE(m_page.html.substr(0, 3), "\xEF\xBB\xBF");

    m_map->ShowWindow(false);
    m_map->ShowWindow(true);
    EXPECT_EQ(m_page.made, 1) << "one web view for the run";
    // The page's own requests are answered by Setup's resources callback: a path it knows gives a
    // result, an unknown one gives none.
    ASSERT_TRUE(m_page.handlers.resource);
    EXPECT_TRUE(m_page.handlers.resource("ondra://map/maps/api/js"));
    EXPECT_FALSE(m_page.handlers.resource("ondra://map/no-such-file"));
}

TEST_F(MapFacadeTest, ThePlaceholderPictureFollowsTheTrackAndTheConnection)
{
    struct Case {
        const char* what;
        bool gpsPresent;
        bool connected;
        int picture;
    };
    const Case cases[] = {
        {"a recording without GPS shows the logo", false, true, MapOwner::kLogoPicture},
        {"a recording without GPS offline still shows the logo", false, false, MapOwner::kLogoPicture},
        {"a recording with GPS but no connection shows the offline picture", true, false, MapOwner::kOfflinePicture},
        {"a recording with GPS while connected waits behind the logo", true, true, MapOwner::kLogoPicture},
    };
    for (const Case& c : cases) {
        // A new map for each row keeps the switches of the row before from deciding the picture.
        CGoogleMapDlgWrap& map = MakeMap();
        m_connected = c.connected;
        m_owner.picture = -1;
        map.Switches().SetMapShown(true);
        map.Switches().SetGpsPresent(c.gpsPresent);
        map.ShowMap();
        EXPECT_EQ(m_owner.picture, c.picture) << c.what;
        EXPECT_FALSE(MapWindowVisible()) << c.what;
    }
}

TEST_F(MapFacadeTest, WithoutAWebRuntimeThePlaceholderStandsWhateverTheTrack)
{
    CGoogleMapDlgWrap& map = ShowingMap(false);
    EXPECT_TRUE(map.NoRuntime());
    EXPECT_EQ(m_owner.picture, MapOwner::kLogoPicture);
    map.ShowWindow(true);
    EXPECT_EQ(map.Window(), nullptr);
    // Scripts and grid lines have no page to run in here; both calls must pass quietly and must
    // not try to make one.
    map.ExecScript(u"CreateMaker(false)");
    map.CreateGridLine(true, false);
    EXPECT_EQ(m_page.made, 0);
}

TEST_F(MapFacadeTest, InTheVideoOnlyModeTheMapKeepsWhatItShows)
{
    CGoogleMapDlgWrap& map = ShowingMap();
    m_owner.viewMode = 0;
    // The picture is reset and the placeholder asked for, which in another mode would hide the
    // window. In mode 0 ShowMap must act on neither, so the -1 stays.
    m_owner.picture = -1;
    map.Switches().SetPlaceholder(true);
    map.ShowMap();
    EXPECT_EQ(m_owner.picture, -1);
    EXPECT_TRUE(MapWindowVisible());
}

TEST_F(MapFacadeTest, SwitchedOffTheMapWindowIsHidden)
{
    CGoogleMapDlgWrap& map = ShowingMap();
    map.Switches().SetMapShown(false);
    map.ShowMap();
    EXPECT_FALSE(MapWindowVisible());
}

TEST_F(MapFacadeTest, GoingOfflineTakesAShownPositionBackToTheOfflinePicture)
{
    CGoogleMapDlgWrap& map = ShowingMap();
    map.Switches().SetPageReady(true);
    ASSERT_TRUE(map.Switches().PosShown());
    m_connected = false;
    // The page's connection test does more than answer: a "0" also puts the placeholder back,
    // hides the window and marks the page as not ready.
    EXPECT_EQ(m_page.Call("JS2C_ConnectTest"), "0");
    EXPECT_TRUE(map.Switches().Placeholder());
    EXPECT_FALSE(map.Switches().PosShown());
    EXPECT_FALSE(map.Switches().PageReady());
    EXPECT_EQ(m_owner.picture, MapOwner::kOfflinePicture);
    EXPECT_FALSE(MapWindowVisible());

    // Back online, the page starts again and the next seek to a fix shows the map.
    m_connected = true;
    EXPECT_EQ(m_page.Call("JS2C_ConnectTest"), "1");
    m_page.Call("JS2C_OnInitHtml");
    EXPECT_TRUE(map.Switches().PageReady());
    // Frame 40 has no fix of its own, as the samples stand at 30 and 60, yet the seek has to find
    // a position.
    EXPECT_TRUE(map.OnSeek(40));
    EXPECT_TRUE(MapWindowVisible());
    EXPECT_EQ(m_owner.picture, 0);
}

TEST_F(MapFacadeTest, TheStatePostedToThePageMovesThroughMarkReadyAndRunning)
{
    CGoogleMapDlgWrap& map = ShowingMap();
    m_page.posted.clear();
    // Before any position the first state is the freshly made one, with the first fix as start.
    m_page.Call("JS2C_SetSend");
    ASSERT_EQ(m_page.posted.size(), 1u);
    EXPECT_NE(m_page.posted[0].find("\"map_status\":\"init\""), std::string::npos);

    const _GpsValEntry sample{60, 1, 35.5, 139.5, 50.0, 180.0};
    // The calls are plain function pointers, which lambdas convert to only without captures, so
    // the sample is passed in as an argument.
    struct Step {
        void (*call)(CGoogleMapDlgWrap&, const _GpsValEntry&);
        const char* status;
    };
    const Step steps[] = {
        {[](CGoogleMapDlgWrap& m, const _GpsValEntry&) { m.SetMark(); }, "setmark"},
        {[](CGoogleMapDlgWrap& m, const _GpsValEntry& s) { m.UpdatePosition(s, 0); }, "ready"},
        {[](CGoogleMapDlgWrap& m, const _GpsValEntry& s) { m.UpdatePosition(s, 0); }, "running"},
        {[](CGoogleMapDlgWrap& m, const _GpsValEntry&) { m.SetPause(); }, "pause"},
        {[](CGoogleMapDlgWrap& m, const _GpsValEntry&) { m.SetStop(); }, "stop"},
        {[](CGoogleMapDlgWrap& m, const _GpsValEntry&) { m.SetReady(); }, "ready"},
    };
    for (const Step& step : steps) {
        step.call(map, sample);
        m_page.Call("JS2C_SetSend");
        EXPECT_NE(m_page.posted.back().find(std::string("\"map_status\":\"") + step.status + "\""), std::string::npos)
            << m_page.posted.back();
    }
    // The init message is number 0, so step n of the table is message n + 1: 2 is the first
    // "ready" and 3 is "running". A cleared position is sent as 0, not as the 1000 of the fresh
    // state.
    EXPECT_NE(m_page.posted[3].find("\"map_x\":\"139.500000\""), std::string::npos) << "running shows the position";
    EXPECT_NE(m_page.posted[2].find("\"map_x\":\"0.000000\""), std::string::npos) << "ready clears it";
}

TEST_F(MapFacadeTest, TheFirstStateMessageIsTheFreshState)
{
    m_owner.AddRecordingWithGps();
    m_owner.current = 1;
    // ShowingMap isn't used because it loads the track, and the start fields would then hold the
    // first fix instead of 1000.
    CGoogleMapDlgWrap& map = MakeMap();
    map.Switches().SetMapShown(true);
    map.ShowWindow(true);
    m_page.Call("JS2C_SetSend");
    ASSERT_EQ(m_page.posted.size(), 1u);
    EXPECT_EQ(m_page.posted[0], kFirstState);
    const CWebView2Holder& holder = map.Dialog()->Holder();
    EXPECT_EQ(holder.StateText("map_status"), u"init");
    EXPECT_EQ(holder.StateText("map_x"), u"1000.000000");
}

TEST_F(MapFacadeTest, APageMessageLeavesOnlyItsMembersInTheKeptTexts)
{
    CGoogleMapDlgWrap& map = ShowingMap();
    m_page.Call("JS2C_SetSend");
    // A message replaces the kept texts rather than merging into them: the fields sent just before
    // become empty unless the message names them.
    m_page.handlers.message("{\"map_x\":\"1.5\"}");
    const CWebView2Holder& holder = map.Dialog()->Holder();
    for (const auto& [field, text] : MapStateRecord().Fields())
        EXPECT_EQ(holder.StateText(field), field == "map_x" ? u"1.5" : u"") << field;
}

TEST_F(MapFacadeTest, PageFunctionsAndTheGridLineRunAsScriptsInOrder)
{
    CGoogleMapDlgWrap& map = ShowingMap();
    // A number other than the 1 set by ShowingMap proves that the script takes the current
    // recording at the time of the call.
    m_owner.current = 3;
    map.CallPageFunction(MapView::kClearCrashPos);
    map.CreateGridLine(true, false);
    map.CreateGridLine(false, true);
    EXPECT_EQ(m_page.scripts,
              (std::vector<std::string>{"ClearCrashPos()", "Createline()", "CreateGridLine(3, true, false)",
                                        "Createline()", "CreateGridLine(3, false, true)"}));
    EXPECT_EQ(map.Calls().State().m_nFrameInRecording, -1) << "a reset starts the line again";

    m_page.scripts.clear();
    map.Switches().SetMapShown(false);
    map.CreateGridLine(true, false);
    EXPECT_TRUE(m_page.scripts.empty()) << "no grid line while the map is off";
}

TEST_F(MapFacadeTest, ThePagesCallsReachTheMainWindow)
{
    CGoogleMapDlgWrap& map = ShowingMap();
    // Drops what loading and showing the map already reported, so the lists below hold only the
    // page's calls.
    m_owner.events.clear();

    m_page.Call("JS2C_OnInitHtml");
    EXPECT_TRUE(map.Switches().PageReady());
    // The first three values are the row, the recording and the frame, which reach the owner as
    // "go to 0,1,150". The GPS display follows because the owner reports the jump as done.
    m_page.Call("JS2C_OnClickCrashPoint", "[0,1,150,1,-33.9,-70.6,60.0,45.0]");
    EXPECT_EQ(m_owner.events, (std::vector<std::string>{"page started", "go to 0,1,150", "gps display 150"}));
    EXPECT_EQ(m_page.Call("JS2C_IsShow"), "1");
    EXPECT_EQ(m_page.Call("JS2C_IsData"), "1");

    m_owner.events.clear();
    // A 0 brings the placeholder back and takes the highlight off; a 1 lifts the placeholder and
    // shows the window again.
    m_page.Call("JS2C_OnInvalidPos", "[0]");
    EXPECT_TRUE(map.Switches().Placeholder());
    EXPECT_FALSE(MapWindowVisible());
    EXPECT_EQ(m_owner.events, (std::vector<std::string>{"no highlight"}));
    m_page.Call("JS2C_OnInvalidPos", "[1]");
    EXPECT_FALSE(map.Switches().Placeholder());
    EXPECT_TRUE(MapWindowVisible());
}

TEST_F(MapFacadeTest, TheMapButtonFollowsWhetherTheRecordingHasATrack)
{
    m_owner.AddRecordingWithGps();
    m_owner.AddRecordingWithoutGps();
    CGoogleMapDlgWrap& map = MakeMap();
    m_owner.current = 2;
    EXPECT_FALSE(map.LoadGpsData(2, true));
    EXPECT_FALSE(map.HasGpsData());
    m_owner.current = 1;
    EXPECT_TRUE(map.LoadGpsData(1, true));
    // The empty track only turns the button off. The loaded one sets the current fix first and
    // then turns the button on.
    EXPECT_EQ(m_owner.events, (std::vector<std::string>{"button off", "current gps", "button on"}));
    _GpsValEntry first{};
    EXPECT_TRUE(map.FirstGpsSample(&first));
    EXPECT_EQ(first.time, 0);
}

}  // namespace
