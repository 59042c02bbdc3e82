#pragma once

#include "support/ChildProcess.h"
#include "support/display/WindowManager.h"
#include "support/display/XScreen.h"
#include "support/display/XvfbDisplay.h"
#include "support/TempDir.h"
#include "support/TileServer.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gtktest {

// The real viewer program on a virtual display of its own, with a window manager as a desktop
// has, on card images the test makes with the card tool: what a person starting `OndraViewer`
// would see and do, for the drive test and the benchmarks. `binDir` is where the viewer and the
// card tool were built. The viewer runs from a program folder of the session's own, so that its
// settings file (kept beside the program) is the session's: there the map's tiles and its
// connection probe name a loopback address, and no session reaches the network.
class ViewerSession {
public:
    ViewerSession(const std::string& binDir, int screenWidth, int screenHeight);
    ~ViewerSession();
    ViewerSession(const ViewerSession&) = delete;
    ViewerSession& operator=(const ViewerSession&) = delete;

    // False when Xvfb is missing or did not start.
    bool DisplayReady() const { return !m_display.Name().empty() && m_screen && m_screen->Open(); }
    const std::string& DisplayName() const { return m_display.Name(); }
    XScreen& Screen() { return *m_screen; }

    // A fresh card image with `count` recordings of `seconds` each (the card tool's own test
    // recordings); `recordOptions` go to `ondra-card record` as they are. The image's path, or
    // empty with the tool's output in `error`.
    std::string MakeCard(int count, int seconds, const std::string& recordOptions, std::string* error);

    // Runs one of the built tools ("ondra-card", "ondra-rec") with the arguments; whether it
    // ended with status 0, with what it printed in `output`.
    bool RunTool(const std::string& tool, const std::string& arguments, std::string* output) const;

    // The map's tile address template and connection probe the viewer is started with; until
    // this is called, both name a closed loopback port (the map then shows itself offline).
    void UseMapServer(const std::string& tileTemplate, const std::string& probeUrl);

    // One more NAME=value for the programs started on the display from now on, in place of the
    // session's own value of that name ("DISPLAY=" leaves the display unnamed).
    void AddEnvironment(const std::string& entry) { m_environment.push_back(entry); }
    // Starts the viewer with the card image registered and an English user language.
    void StartViewer(const std::string& cardImage, const std::vector<std::string>& moreArguments = {});
    ChildProcess* Viewer() { return m_viewer.get(); }
    void StopViewer();
    // Everything the viewers started in this session printed, the running one's so far included.
    std::string ViewerOutputs() const;
    // Waits for the viewer's main window: its first viewable window at least that large.
    std::optional<TopWindow> WaitForMainWindow(int minWidth, int minHeight, std::chrono::milliseconds timeout);
    // Starts any other program on the same display.
    std::unique_ptr<ChildProcess> StartOnDisplay(const std::string& program, const std::vector<std::string>& arguments);

    const std::string& Folder() const { return m_dir.Path(); }
    // The settings file the viewer reads and writes.
    std::string SettingsFile() const;

private:
    // The viewer's program in the session's program folder: a hard link to the built one, or a
    // copy where the folders lie on different file systems.
    std::string PlacedViewer();

    std::string m_binDir;
    testsupport::TempDir m_dir;
    // Stopped for good: the closed port the map names until a test gives it a server.
    testsupport::TileServer m_noMapServer;
    XvfbDisplay m_display;
    std::unique_ptr<WindowManager> m_manager;
    std::unique_ptr<XScreen> m_screen;
    std::unique_ptr<ChildProcess> m_viewer;
    std::string m_endedOutputs;  // of the viewers that ended
    std::vector<std::string> m_environment;
    int m_cards = 0;
};

}  // namespace gtktest
