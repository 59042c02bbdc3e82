#include "WebViewFixture.h"

#include "support/TileServer.h"

#include "platform/gfx/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using platform::Rect;
using testsupport::TileServer;

namespace {

constexpr Rect kMapRect{30, 30, 630, 480};

// A Leaflet map built into the view, its tiles from a loopback server, on the virtual display:
// the tiles reach the screen, at the zoom the map dialog uses.
class WebViewMapTest : public webtest::WebViewTest {
protected:
    std::string MapPage() const
    {
        return R"(<!DOCTYPE html><html><head>
            <link rel="stylesheet" href="leaflet/leaflet.css"><script src="leaflet/leaflet.js"></script>
            <style>html, body, #map { margin: 0; width: 100%; height: 100%; }</style></head>
            <body><div id="map"></div><script>
            var map = L.map('map', {zoomControl: false, attributionControl: false}).setView([-33.9, -70.6], 12);
            L.tileLayer(')" +
               tiles.UrlTemplate() + R"(').on('load', function () {
                 var tile = map.project(map.getCenter(), map.getZoom()).divideBy(256).floor();
                 chrome.webview.postMessage([map.getZoom(), tile.x, tile.y]);
               }).addTo(map);
            </script></body></html>)";
    }

    TileServer tiles;
};

TEST_F(WebViewMapTest, LeafletMapShowsTheServersTiles)
{
    MakeView(kMapRect);
    view->SetZoom(0.65);
    ASSERT_TRUE(Load(MapPage()));
    const std::string centre = NextMessage();
    int z = 0, x = 0, y = 0;
    ASSERT_EQ(std::sscanf(centre.c_str(), "[%d,%d,%d]", &z, &x, &y), 3) << centre;
    EXPECT_EQ(z, 12);
    EXPECT_GT(tiles.TilesServed(), 0);
    EXPECT_NE(tiles.LastUserAgent().find("OndraViewer"), std::string::npos) << tiles.LastUserAgent();

    // The middle of the window shows the middle tile's colour.
    const uint32_t expected = TileServer::TileColour(z, x, y);
    const int middleX = kMapRect.left + kMapRect.Width() / 2, middleY = kMapRect.top + kMapRect.Height() / 2;
    EXPECT_TRUE(Pump(
        [&] {
            return Screen(Rect{middleX, middleY, middleX + 1, middleY + 1}).At(0, 0) == expected;
        },
        webtest::kPageWaitMs));
    const platform::PixelBuffer shot = Screen(kMapRect);
    std::filesystem::create_directories(SHOTS_DIR);
    EXPECT_TRUE(platform::WritePngFile(shot, std::string(SHOTS_DIR) + "/leaflet_tiles.png"));
    // At zoom 0.65 the middle tile's fill, 254 pixels wide in the tile, takes some 165 of the
    // screen.
    const int row = shot.height / 2;
    int left = shot.width / 2, right = shot.width / 2;
    while (left > 0 && shot.At(left - 1, row) == expected)
        --left;
    while (right < shot.width && shot.At(right, row) == expected)
        ++right;
    EXPECT_NEAR(right - left, 0.65 * (TileServer::kTileSize - 2), 3);
}

}  // namespace
