// The IE map dialog on the virtual display: it loads its page, which reaches the facade through
// its external object, takes the map state from the hidden fields the dialog writes, and runs the
// page functions the facade calls.
#include "support/display/GtkFixture.h"
#include "support/map/MapShots.h"
#include "support/map/ScriptedMapFuncs.h"

#include "map/GoogleMapDlg.h"
#include "map/MapPages.h"
#include "ondra_viewer_dialog_templates.h"
#include "support/TileServer.h"

#include "platform/controls/StandardControls.h"
#include "platform/gfx/PngFile.h"

#include <filesystem>
#include <string>

namespace gtktest {

namespace {

constexpr int kLoadMs = 60000;
constexpr int kPollMs = 15000;

class IeMapDialogGtkTest : public GtkWindowTest {
protected:
    void SetUp() override
    {
        GtkWindowTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(tiles.Start());
        platform::RegisterStandardControls();
        Register_ondra_viewer_dialog_templates();
        mappage::RegisterMapPages();
    }

    PixelBuffer Shot(const CGoogleMapDlg& dialog)
    {
        Rect client;
        platform::GetClientRect(dialog.Handle(), &client);
        platform::Point origin{0, 0};
        platform::ClientToScreen(dialog.Handle(), &origin);
        return Screen(Rect{origin.x, origin.y, origin.x + client.Width(), origin.y + client.Height()});
    }

    testsupport::TileServer tiles;
    ScriptedMapFuncs funcs;
};

TEST_F(IeMapDialogGtkTest, LoadsItsPageAnswersItsCallsAndDrawsFromItsFields)
{
    CGoogleMapDlg dialog({tiles.UrlTemplate(), "Test tiles"});
    dialog.SetHostFuncs(&funcs);
    ASSERT_TRUE(dialog.Create(nullptr));
    platform::SetWindowPos(dialog.Handle(), nullptr, 40, 40, 520, 420, platform::SWP_NOZORDER);
    platform::ShowWindow(dialog.Handle(), platform::SW_SHOW);
    ASSERT_NE(dialog.WebView(), nullptr);
    ASSERT_TRUE(Pump([&] { return funcs.Count("OnInitHtml") >= 1; }, kLoadMs)) << "the map never loaded";

    funcs.grid = Route(-33.9, -70.6, 0.0004, 0.0006, 20);
    funcs.relFrame = 10 * 30;
    MapStateRecord& state = dialog.MapState();
    state.map_y = funcs.grid[10].lat;
    state.map_x = funcs.grid[10].lng;
    state.map_status = MapStatus::Running;
    dialog.UpdateData();
    dialog.ExecScript("CreateGridLine(1, true, false)");
    ASSERT_TRUE(Pump([&] { return funcs.Count("GetGridData 1") >= 1; }, kPollMs));

    PixelBuffer shot;
    const bool drawn = Pump(
        [&] {
            shot = Shot(dialog);
            return FindColour(shot, kTravelledBlue).count > 20 && FindColour(shot, kRemainingRed).count > 20 &&
                   FindColour(shot, kPositionDot).count > 20 && TileShare(shot) > 0.5;
        },
        kPollMs);
    std::filesystem::create_directories(SHOTS_DIR);
    platform::WritePngFile(shot, std::string(SHOTS_DIR) + "/ie_map_track.png");
    EXPECT_TRUE(drawn);
    EXPECT_EQ(funcs.Last("OnInvalidPos"), "OnInvalidPos 1");

    // A page function by name: the event point's pin comes and goes.
    dialog.ExecScript("AddCrashPos(5, 0.1, 0.2, 0.3, 0, 1, 480, -33.8936, -70.5904, 1, 40.0, 90.0, 3)");
    ASSERT_TRUE(Pump([&] { return FindColour(Shot(dialog), kUserPointPin).count > 20; }, kPollMs));
    dialog.CallPageFunction("ClearCrashPos");
    EXPECT_TRUE(Pump([&] { return FindColour(Shot(dialog), kUserPointPin).count == 0; }, kPollMs));

    // The page has no state posting: the fields are all it polls.
    EXPECT_EQ(funcs.Count("SetSend"), 0);
}

}  // namespace

}  // namespace gtktest
