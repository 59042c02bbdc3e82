/*
 * Chooses the address for the connectivity probe from the settings file, in the order ProbeUrl,
 * home of TileUrl, built-in default. A ProbeUrl is used exactly as written.
 */
#include "map/MapProbeSetting.h"

#include "platform/core/IniFile.h"
#include "platform/core/Text.h"

namespace {

constexpr char kDefaultProbeUrl[] = "https://tile.openstreetmap.org/";
constexpr char kSchemeEnd[] = "://";
constexpr char kServerLetter[] = "{s}";

std::string Setting(const char16_t* key, const std::u16string& settingsPath)
{
    return platform::ToUtf8(platform::GetPrivateProfileString(u"Map", key, u"", settingsPath));
}

}  // namespace

std::string TileServerHome(const std::string& tileTemplate)
{
    const size_t schemeEnd = tileTemplate.find(kSchemeEnd);
    // A template that begins with "://" has no scheme name and is turned down too.
    if (schemeEnd == std::string::npos || schemeEnd == 0)
        return {};
    // sizeof counts the closing zero, hence the minus one.
    const size_t hostStart = schemeEnd + sizeof kSchemeEnd - 1;
    const size_t hostEnd = tileTemplate.find_first_of("/?#", hostStart);
    std::string host = tileTemplate.substr(hostStart, hostEnd == std::string::npos ? hostEnd : hostEnd - hostStart);
    if (host.empty())
        return {};
    if (const size_t letter = host.find(kServerLetter); letter != std::string::npos)
        host.replace(letter, sizeof kServerLetter - 1, "a");
    return tileTemplate.substr(0, hostStart) + host + "/";
}

std::string ReadMapProbeUrl(const std::u16string& settingsPath)
{
    const std::string probe = Setting(u"ProbeUrl", settingsPath);
    if (!probe.empty())
        return probe;
    const std::string home = TileServerHome(Setting(u"TileUrl", settingsPath));
    return home.empty() ? kDefaultProbeUrl : home;
}
