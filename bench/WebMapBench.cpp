// The web map's start as a person sees it: from showing a web view with a Leaflet map page to
// the first map tile drawn in it, the tiles coming from a loopback tile server; and the memory
// of the web view's processes (ours and WebKit's helpers) once the map shows. Runs on a virtual
// display of the benchmark's own.

#include "support/display/WindowManager.h"
#include "support/display/XvfbDisplay.h"
#include "support/TileServer.h"

#include "platform/backend/BackendChoice.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowStyles.h"
#include "platform/web/WebView.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
constexpr platform::Rect kMapRect{40, 40, 840, 640};
constexpr auto kTileLimit = 60s;
constexpr uint32_t kPumpMs = 5;
constexpr double kKiBPerMiB = 1024.0;
constexpr char16_t kHostClass[] = u"WebMapHost";

// A Leaflet map whose first drawn tile is told to the host: on the tile's load, once the next
// frame has been painted.
std::string MapPage(const std::string& tiles)
{
    return R"(<!DOCTYPE html><html><head>
<link rel="stylesheet" href="leaflet/leaflet.css"><script src="leaflet/leaflet.js"></script>
<style>html, body, #map { margin: 0; width: 100%; height: 100%; }</style></head>
<body><div id="map"></div><script>
var map = L.map('map').setView([35.68, 139.76], 13);
var told = false;
L.tileLayer(')" +
           tiles + R"(', {maxZoom: 19}).on('tileload', function () {
  if (told) return;
  told = true;
  requestAnimationFrame(function () { requestAnimationFrame(function () { chrome.webview.postMessage('tile'); }); });
}).addTo(map);
</script></body></html>)";
}

// Resident memory (KiB) of a process, 0 when it is gone.
long ResidentKiB(const std::string& pid)
{
    std::ifstream status("/proc/" + pid + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// The process's parent and the name it runs under.
bool ParentAndName(const std::string& pid, long* parent, std::string* name)
{
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos)
        return false;
    *name = text.substr(open + 1, close - open - 1);
    std::istringstream rest(text.substr(close + 2));
    std::string state;
    rest >> state >> *parent;
    return true;
}

// WebKit's helper processes by the start of their names (the kernel keeps 15 characters), with
// the counter each one's memory goes to.
struct Helper {
    const char* namePrefix;
    const char* counter;
};
constexpr Helper kHelpers[] = {{"WebKitWebProces", "web_process_rss_mib"},
                               {"WebKitNetworkPr", "network_process_rss_mib"}};

// Resident memory (KiB) of this process's WebKit helpers, by counter.
std::map<std::string, long> HelpersResidentKiB()
{
    std::map<std::string, long> out;
    for (const Helper& helper : kHelpers)
        out[helper.counter] = 0;
    DIR* proc = opendir("/proc");
    if (!proc)
        return out;
    const long self = getpid();
    while (dirent* entry = readdir(proc)) {
        const std::string pid = entry->d_name;
        long parent = 0;
        std::string name;
        if (pid.find_first_not_of("0123456789") != std::string::npos || !ParentAndName(pid, &parent, &name) ||
            parent != self)
            continue;
        for (const Helper& helper : kHelpers)
            if (name.rfind(helper.namePrefix, 0) == 0)
                out[helper.counter] += ResidentKiB(pid);
    }
    closedir(proc);
    return out;
}

bool Pump(const std::function<bool()>& until, Clock::time_point deadline)
{
    while (Clock::now() < deadline) {
        platform::MSG msg;
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE))
            platform::DispatchMessage(msg);
        if (until())
            return true;
        platform::WaitMessage(kPumpMs);
    }
    return until();
}

// The display, its window manager and GTK, once for the program.
bool DisplayReady()
{
    static gtktest::XvfbDisplay display(kScreenWidth, kScreenHeight);
    static bool ready = [] {
        if (display.Name().empty())
            return false;
        setenv("DISPLAY", display.Name().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        static gtktest::WindowManager manager(display.Name());
        int argc = 1;
        char name[] = "WebMapBench";
        char* args[] = {name, nullptr};
        char** argv = args;
        return platform::InstallBackend(&argc, &argv) == platform::BackendKind::Gtk;
    }();
    return ready;
}

void BM_WebMapShowToFirstTile(benchmark::State& state)
{
    if (!DisplayReady()) {
        state.SkipWithError("Xvfb is not installed or did not start");
        return;
    }
    platform::WindowClass hostClass;
    hostClass.name = kHostClass;
    hostClass.proc = &platform::DefWindowProc;
    platform::RegisterClass(hostClass);
    testsupport::TileServer tiles;
    const std::string page = MapPage(tiles.UrlTemplate());
    std::map<std::string, long> helpers;
    long ownKiB = 0;
    for (auto _ : state) {
        platform::WindowCreate create;
        create.className = kHostClass;
        create.style = platform::WS_POPUP | platform::WS_VISIBLE;
        create.rect = kMapRect;
        const platform::HWND host = platform::CreateWindowEx(create);
        bool drawn = false;
        const Clock::time_point start = Clock::now();
        auto view = platform::web::WebView::Create(host);
        view->SetMessageHandler([&drawn](const std::string&) { drawn = true; });
        view->LoadHtml(page, "ondra://map/");
        if (!Pump([&] { return drawn; }, start + kTileLimit)) {
            state.SkipWithError("no tile was drawn");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        helpers = HelpersResidentKiB();
        ownKiB = ResidentKiB("self");
        view.reset();
        platform::DestroyWindow(host);
    }
    state.counters["viewer_rss_mib"] = ownKiB / kKiBPerMiB;
    long helperKiB = 0;
    for (const auto& [counter, kib] : helpers) {
        state.counters[counter] = kib / kKiBPerMiB;
        helperKiB += kib;
    }
    state.counters["web_helpers_rss_mib"] = helperKiB / kKiBPerMiB;
    state.counters["tiles_served"] = tiles.TilesServed();
}
BENCHMARK(BM_WebMapShowToFirstTile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
