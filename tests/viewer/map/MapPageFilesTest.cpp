// The map pages' files as the web view gets them: the pages registered by id, the scripts, the
// adapter with its tile source, the marker pictures, and the addresses that find nothing.
#include "map/MapPages.h"

#include "platform/ui/Resources.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using mappage::MapTileSource;
using mappage::ServeMapPageFile;

const MapTileSource kTiles{"http://127.0.0.1:8123/{z}/{x}/{y}.png", "Test tiles"};

std::string ResourceText(int id)
{
    // The size travels with the pointer, so the resource needs no closing zero and a zero byte
    // inside it would not cut the text short.
    const auto bytes = platform::FindResource(platform::ResourceKind::Html, id);
    return std::string(reinterpret_cast<const char*>(bytes.data), bytes.size);
}

// Width and height from a PNG's header chunk; 0, 0 when the bytes are not a PNG.
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes)
{
    const std::string signature = "\x89PNG\r\n\x1a\n";
    // A PNG starts with 8 signature bytes, then the first chunk's 4-byte length, its type at 12,
    // the width at 16 and the height at 20. The size test comes first because the later checks and
    // reads reach up to byte 23.
    if (bytes.size() < 24 || bytes.compare(0, signature.size(), signature) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto big = [&](size_t at) {
        uint32_t value = 0;
        // The numbers are stored high byte first: 00 00 00 31 in hex gives 49. Each char goes
        // through uint8_t because a signed char of 0x80 or more would fill the upper bits with
        // ones.
        for (size_t k = 0; k < 4; ++k)
            value = value << 8 | static_cast<uint8_t>(bytes[at + k]);
        return value;
    };
    return {big(16), big(20)};
}

TEST(MapPageFiles, BothPagesAreRegisteredAsHtmlWithTheirFunctionsAndFields)
{
    // Registration has to come before ResourceText, which looks the pages up by id.
    mappage::RegisterMapPages();
    for (int id : {mappage::kMapPageId, mappage::kIeMapPageId}) {
        SCOPED_TRACE(id);
        const std::string page = ResourceText(id);
        EXPECT_NE(page.find("<title>Google Maps</title>"), std::string::npos);
        EXPECT_NE(page.find("id=\"map_canvas\""), std::string::npos);
        EXPECT_NE(page.find("<script src=\"map_script.js\">"), std::string::npos);
        for (const char* id : {"map_valid", "map_x", "map_y", "map_direction", "map_status", "map_showInfo",
                               "start_lat", "start_lng", "flag_draw"})
            EXPECT_NE(page.find(std::string("type=\"hidden\" id=\"") + id + "\""), std::string::npos) << id;
    }
    // The two pages differ in how they reach the program: one through the web view's host object,
    // the other through the browser's external object.
    EXPECT_NE(ResourceText(mappage::kMapPageId).find("chrome.webview.hostObjects.sync.sample"), std::string::npos);
    EXPECT_NE(ResourceText(mappage::kIeMapPageId).find("window.external"), std::string::npos);
}

TEST(MapPageFiles, ServesTheScriptsAndPicturesBelowTheMapAddress)
{
    struct Case {
        std::string url;
        std::string mimeType;
        std::string contains;
    };
    // A query or a fragment after the name does not change which file is found, as the adapter's
    // address and 303#shadow show. "IHDR" in the bytes tells a picture from an error text.
    const Case cases[] = {
        {"ondra://map/map_script.js", "text/javascript", "function CreateGridLine(iGrid, isstart, isfreepos)"},
        {"ondra://map/maps/api/js?key=0123&v=quarterly&sensor=false&callback=loadLibs", "text/javascript",
         "google.maps"},
        {"ondra://map/PNG/300", "image/png", "IHDR"},
        {"ondra://map/PNG/303#shadow", "image/png", "IHDR"},
        {"ondra://map/PNG/position", "image/png", "IHDR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const auto file = ServeMapPageFile(c.url, kTiles);
        ASSERT_TRUE(file.has_value());
        EXPECT_EQ(file->mimeType, c.mimeType);
        EXPECT_NE(file->bytes.find(c.contains), std::string::npos);
    }
    // In turn: no file name, a picture number that is not served, a call rather than a file,
    // another host, another scheme, and a further path part after a valid picture.
    for (const char* url : {"ondra://map/", "ondra://map/PNG/304", "ondra://map/call?method=JS2C_IsShow",
                            "ondra://other/map_script.js", "https://map/map_script.js", "ondra://map/PNG/300/x"})
        EXPECT_FALSE(ServeMapPageFile(url, kTiles).has_value()) << url;
}

TEST(MapPageFiles, MarkerPicturesArePinsOf32By32AndTheShadow49By32)
{
    // Each id must give a picture of its own size, since PngSize answers 0, 0 for bytes that are
    // no PNG and so fails the comparison too.
    for (const char* id : {"298", "299", "300", "301", "302", "305", "307", "312", "position"}) {
        const auto file = ServeMapPageFile(std::string("ondra://map/PNG/") + id, kTiles);
        ASSERT_TRUE(file.has_value()) << id;
        EXPECT_EQ(PngSize(file->bytes), std::make_pair(32u, 32u)) << id;
    }
    const auto shadow = ServeMapPageFile("ondra://map/PNG/303", kTiles);
    ASSERT_TRUE(shadow.has_value());
    EXPECT_EQ(PngSize(shadow->bytes), std::make_pair(49u, 32u));
}

TEST(MapPageFiles, TheAdapterCarriesTheTileSourceAsScriptStrings)
{
    // Quotes, a backslash and a line break would each end or alter a script string if copied as
    // they are. They must arrive escaped, while the angle brackets stay unchanged.
    const MapTileSource awkward{"http://tiles.example/{z}/{x}/{y}.png?who=\"me\"&path=a\\b", "<b>Tiles</b>\nline"};
    const auto adapter = ServeMapPageFile("ondra://map/maps/api/js?callback=loadLibs", awkward);
    ASSERT_TRUE(adapter.has_value());
    const std::string expected =
        "window.ondraTiles = {url: \"http://tiles.example/{z}/{x}/{y}.png?who=\\\"me\\\"&path=a\\\\b\", "
        "attribution: \"<b>Tiles</b>\\nline\"};\n";
    // Only the start is compared, because the tile source is the first statement and the rest of
    // the adapter follows it.
    EXPECT_EQ(adapter->bytes.substr(0, expected.size()), expected);
}

}  // namespace
