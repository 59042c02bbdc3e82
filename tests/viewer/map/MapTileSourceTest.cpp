// The tile server the map draws from: the public server by default, the settings file's choice
// otherwise.
#include "map/MapTileSource.h"

#include "support/TempDir.h"

#include "platform/core/IniFile.h"
#include "platform/core/Text.h"

#include <gtest/gtest.h>

namespace {

using mappage::MapTileSource;

TEST(MapTileSource, TheSettingsFileChoosesTheServerAndItsAttribution)
{
    struct Case {
        const char16_t* url;
        const char16_t* attribution;
        std::string expectedUrl;
        std::string expectedAttribution;
    };
    const MapTileSource fallback = mappage::DefaultMapTileSource();
    // A null url and an empty one both bring the default server with its own attribution, so
    // "Mine" is dropped in the second row. A chosen server without an attribution gets an empty
    // one, not the default's, which would credit the wrong source.
    const Case cases[] = {
        {nullptr, nullptr, fallback.urlTemplate, fallback.attribution},
        {u"", u"Mine", fallback.urlTemplate, fallback.attribution},
        {u"http://127.0.0.1:9000/{z}/{x}/{y}.png", u"Local tiles", "http://127.0.0.1:9000/{z}/{x}/{y}.png",
         "Local tiles"},
        {u"http://127.0.0.1:9000/{z}/{x}/{y}.png", nullptr, "http://127.0.0.1:9000/{z}/{x}/{y}.png", ""},
    };
    for (const auto& c : cases) {
        // Each case has its own directory, so keys written for one row cannot reach the next.
        testsupport::TempDir dir;
        const std::u16string path = platform::ToUtf16(dir.File("Default_Folder.ini"));
        // An unrelated key makes the file exist in the first row too, which then tests a missing
        // key and not a missing file.
        ASSERT_TRUE(platform::WritePrivateProfileString(u"System", u"LanguageID", u"NULL", path));
        if (c.url) {
            ASSERT_TRUE(platform::WritePrivateProfileString(u"Map", u"TileUrl", c.url, path));
        }
        if (c.attribution) {
            ASSERT_TRUE(platform::WritePrivateProfileString(u"Map", u"TileAttribution", c.attribution, path));
        }
        const MapTileSource source = mappage::ReadMapTileSource(path);
        EXPECT_EQ(source.urlTemplate, c.expectedUrl);
        EXPECT_EQ(source.attribution, c.expectedAttribution);
    }
    // The rows above compare the default only with itself, so its real content is pinned here.
    EXPECT_EQ(fallback.urlTemplate, "https://tile.openstreetmap.org/{z}/{x}/{y}.png");
    EXPECT_NE(fallback.attribution.find("OpenStreetMap"), std::string::npos);
}

}  // namespace
