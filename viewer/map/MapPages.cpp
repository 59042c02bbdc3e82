/*
 * Gives the map pages their files out of the set embedded in the program. The two HTML pages are
 * registered once as resources under their ids, and what they then request below the base address
 * is looked up by path in the same set. Only the map script is changed on the way out: it gets the
 * tile source in front.
 */
#include "map/MapPages.h"

#include "map/JsonText.h"
#include "res/map/MapPageFiles.h"

#include "platform/core/Text.h"
#include "platform/ui/Resources.h"

namespace mappage {

namespace {

constexpr std::string_view kMapPageFile = "map_page.html";
constexpr std::string_view kIeMapPageFile = "ie_map_page.html";

const platform::EmbeddedFile* FindFile(std::string_view path)
{
    return platform::FindEmbeddedFile(mapfiles::MapPageFiles(), path);
}

void RegisterPage(int id, std::string_view path)
{
    const auto* file = FindFile(path);
    platform::RegisterProgramResource(platform::ResourceKind::Html, id,
                                      reinterpret_cast<const uint8_t*>(file->bytes.data()), file->bytes.size());
}

std::string AdapterScript(std::string_view adapter, const MapTileSource& tiles)
{
    // The assignment stands before the adapter's text so that window.ondraTiles exists when the
    // adapter runs. JsonString turns both settings into quoted script literals.
    return "window.ondraTiles = {url: " + JsonString(platform::ToUtf16(tiles.urlTemplate)) +
           ", attribution: " + JsonString(platform::ToUtf16(tiles.attribution)) + "};\n" + std::string(adapter);
}

// The path below the base address, without query or fragment; nothing for other addresses.
std::optional<std::string> PathOf(const std::string& url)
{
    const std::string base = kMapBaseUri;
    if (url.compare(0, base.size(), base) != 0)
        return std::nullopt;
    const std::string rest = url.substr(base.size());
    return rest.substr(0, rest.find_first_of("?#"));
}

}  // namespace

void RegisterMapPages()
{
    RegisterPage(kMapPageId, kMapPageFile);
    RegisterPage(kIeMapPageId, kIeMapPageFile);
}

std::optional<MapPageResponse> ServeMapPageFile(const std::string& url, const MapTileSource& tiles)
{
    const auto path = PathOf(url);
    if (!path)
        return std::nullopt;
    const auto* file = FindFile(*path);
    if (!file)
        return std::nullopt;
    if (*path == kMapScriptPath)
        return MapPageResponse{std::string(file->mimeType), AdapterScript(file->bytes, tiles)};
    return MapPageResponse{std::string(file->mimeType), std::string(file->bytes)};
}

}  // namespace mappage
