/*
 * Picks the map's tile server from the settings file. The built-in server is used when no URL is
 * set there, and a URL and its credit travel as a pair.
 */
#include "map/MapTileSource.h"

#include "platform/core/IniFile.h"
#include "platform/core/Text.h"

namespace mappage {

namespace {

constexpr char16_t kSection[] = u"Map";
constexpr char16_t kUrlKey[] = u"TileUrl";
constexpr char16_t kAttributionKey[] = u"TileAttribution";

}  // namespace

MapTileSource DefaultMapTileSource()
{
    return {"https://tile.openstreetmap.org/{z}/{x}/{y}.png",
            "&copy; <a href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap</a> contributors"};
}

MapTileSource ReadMapTileSource(const std::u16string& settingsPath)
{
    const std::string url = platform::ToUtf8(platform::GetPrivateProfileString(kSection, kUrlKey, u"", settingsPath));
    if (url.empty())
        return DefaultMapTileSource();
    // The credit may be empty here; the default's is not put beside another server's tiles.
    return {url, platform::ToUtf8(platform::GetPrivateProfileString(kSection, kAttributionKey, u"", settingsPath))};
}

}  // namespace mappage
