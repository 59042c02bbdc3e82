/*
 * Runs the viewer as a child process on a virtual X display, with its program, settings and card
 * images in one temporary folder. The constructor brings up the display, then the window manager
 * and the screen connection that need its name, and writes the first settings. StartViewer() puts
 * the program beside those settings and launches it through StartOnDisplay(), which builds the
 * environment for whatever it starts. One viewer runs at a time; the text of those that ended is
 * gathered so that ViewerOutputs() can give it all.
 */
#include "ViewerSession.h"

#include "platform/core/IniFile.h"
#include "platform/core/Text.h"
#include "support/ToolRun.h"

#include <algorithm>
#include <filesystem>

namespace gtktest {

namespace {

// Big enough for any card image the sessions make; sparse, so it costs only what is written.
constexpr char kCardSize[] = "4G";
constexpr char kProgramFolder[] = "program";
constexpr char kViewerName[] = "OndraViewer";
constexpr char kSettingsName[] = "Default_Folder.ini";

}  // namespace

ViewerSession::ViewerSession(const std::string& binDir, int screenWidth, int screenHeight)
    : m_binDir(binDir), m_display(screenWidth, screenHeight)
{
    // Without a display name m_manager and m_screen stay null and no settings are written.
    // DisplayReady() is then false, and Screen(), which dereferences m_screen, must not be called.
    if (m_display.Name().empty())
        return;
    m_manager = std::make_unique<WindowManager>(m_display.Name());
    m_screen = std::make_unique<XScreen>(m_display.Name());
    // Stopped before any viewer can start, so the addresses written next already lead to a closed
    // port.
    m_noMapServer.Stop();
    UseMapServer(m_noMapServer.UrlTemplate(), m_noMapServer.ProbeUrl());
}

ViewerSession::~ViewerSession()
{
    // The viewer goes before its display does.
    m_viewer.reset();
}

bool ViewerSession::RunTool(const std::string& tool, const std::string& arguments, std::string* output) const
{
    // Error output is joined to standard output, so a tool's failure message reaches the caller
    // too.
    const testsupport::ToolRun run = testsupport::RunCommandLine(m_binDir + "/" + tool + " " + arguments + " 2>&1");
    *output = run.output;
    return run.status == 0;
}

std::string ViewerSession::MakeCard(int count, int seconds, const std::string& recordOptions, std::string* error)
{
    // The counter gives each call a file of its own: card1.img, then card2.img, even when a call
    // before it failed.
    const std::string image = m_dir.File("card" + std::to_string(++m_cards) + ".img");
    // If "make" fails, "record" is not run and `error` keeps the output of "make". Otherwise the
    // output of "record" replaces it, on success as well.
    const bool ok = RunTool("ondra-card", "make " + image + " " + kCardSize, error) &&
                    RunTool("ondra-card",
                            "record " + image + " --count " + std::to_string(count) + " --seconds " +
                                std::to_string(seconds) + " " + recordOptions,
                            error);
    return ok ? image : std::string();
}

std::string ViewerSession::SettingsFile() const
{
    return m_dir.File(std::string(kProgramFolder) + "/" + kSettingsName);
}

void ViewerSession::UseMapServer(const std::string& tileTemplate, const std::string& probeUrl)
{
    // The folder has to exist before the settings can be written into it, and PlacedViewer()
    // relies on it as well.
    std::filesystem::create_directories(m_dir.File(kProgramFolder));
    const std::u16string settings = platform::ToUtf16(SettingsFile());
    platform::WritePrivateProfileString(u"Map", u"TileUrl", platform::ToUtf16(tileTemplate).c_str(), settings);
    platform::WritePrivateProfileString(u"Map", u"ProbeUrl", platform::ToUtf16(probeUrl).c_str(), settings);
}

std::string ViewerSession::PlacedViewer()
{
    const std::filesystem::path built = m_binDir + "/" + kViewerName;
    const std::filesystem::path placed = m_dir.File(std::string(kProgramFolder) + "/" + kViewerName);
    std::error_code error;
    // Placed at the first start only; later starts in the session reuse the same file.
    if (!std::filesystem::exists(placed, error)) {
        std::filesystem::create_hard_link(built, placed, error);
        if (error)
            std::filesystem::copy_file(built, placed, error);
    }
    return placed.string();
}

void ViewerSession::StartViewer(const std::string& cardImage, const std::vector<std::string>& moreArguments)
{
    // An earlier viewer is ended first, so that its output is saved before m_viewer is replaced.
    StopViewer();
    std::vector<std::string> arguments{"--card-image", cardImage};
    arguments.insert(arguments.end(), moreArguments.begin(), moreArguments.end());
    m_viewer = StartOnDisplay(PlacedViewer(), arguments);
}

void ViewerSession::StopViewer()
{
    if (!m_viewer)
        return;
    // Stopped before its output is read, so that its last lines count, and read before the reset
    // destroys the object holding them.
    m_viewer->Stop();
    m_endedOutputs += m_viewer->Output();
    m_viewer.reset();
}

std::string ViewerSession::ViewerOutputs() const
{
    return m_endedOutputs + (m_viewer ? m_viewer->Output() : std::string());
}

std::unique_ptr<ChildProcess> ViewerSession::StartOnDisplay(const std::string& program,
                                                            const std::vector<std::string>& arguments)
{
    // English in the UTF-8 locale every C library has (a locale the machine lacks would make GTK
    // warn); a machine without a desktop session, so without a message bus.
    std::vector<std::string> environment{"DISPLAY=" + m_display.Name(),
                                         "GDK_BACKEND=x11",
                                         "LANG=C.UTF-8",
                                         "LC_ALL=C.UTF-8",
                                         "LANGUAGE=en",
                                         "DBUS_SESSION_BUS_ADDRESS=unix:path=" + m_dir.File("no-bus"),
                                         "HOME=" + m_dir.Path(),
                                         "XDG_CONFIG_HOME=" + m_dir.File("config")};
    // An entry the test added takes the place of the session's own of that name.
    for (const std::string& added : m_environment) {
        // The name keeps its "=", so "LANG=de" gives "LANG=", which matches "LANG=C.UTF-8" but not
        // "LANGUAGE=en". Entries must contain "=": an empty name would match every entry.
        const std::string name = added.substr(0, added.find('=') + 1);
        // Entries added earlier are erased too, so the last one added for a name wins.
        environment.erase(
            std::remove_if(environment.begin(), environment.end(),
                           [&name](const std::string& own) { return own.compare(0, name.size(), name) == 0; }),
            environment.end());
        environment.push_back(added);
    }
    return std::make_unique<ChildProcess>(program, arguments, environment);
}

std::optional<TopWindow> ViewerSession::WaitForMainWindow(int minWidth, int minHeight,
                                                          std::chrono::milliseconds timeout)
{
    // Returns at once, without using up the timeout, when no viewer was started or the display is
    // not there.
    if (!m_viewer || !DisplayReady())
        return std::nullopt;
    return m_screen->WaitForWindow(
        m_viewer->Pid(),
        [minWidth, minHeight](const TopWindow& window) {
            return window.rect.Width() >= minWidth && window.rect.Height() >= minHeight;
        },
        timeout);
}

}  // namespace gtktest
