#include "app/CommandLine.h"
#include "app/EmbeddedLibrary.h"
#include "app/ExitStatus.h"
#include "HostStrings.h"
#include "main/MainWindowRun.h"
#include "app/SettingsFile.h"
#include "app/ViewerApp.h"
#include "ondra_viewer_dialog_templates.h"

#include "platform/av/SoundDevice.h"
#include "platform/backend/BackendChoice.h"
#include "platform/controls/StandardControls.h"
#include "platform/core/DriveTable.h"
#include "platform/core/ErrorLine.h"
#include "platform/ui/MessageBox.h"

#include <csignal>
#include <cstdio>

namespace {

int RefuseCommandLine(const CommandLine& line)
{
    platform::PrintErrorLine("%s", line.problem.c_str());
    std::fputs(ViewerUsage(), stderr);
    return kExitBadCommandLine;
}

}  // namespace

int main(int argc, char** argv)
{
    // A write beyond the file-size limit (ulimit -f) fails with EFBIG and is told, and the cut-off
    // output is removed, rather than the viewer ending without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    // Its lines, and the library's, say "OndraViewer" whatever file it was started from.
    platform::NameProgramOnErrorLines(ViewerApp::kProgramName);
    // Every option is checked before a window, a card or the library is touched.
    CommandLine line = TakeCommandLine(argc, argv);
    if (line.verdict == CommandLine::Verdict::Help) {
        std::fputs(ViewerUsage(), stdout);
        return EXIT_SUCCESS;
    }
    if (line.verdict == CommandLine::Verdict::Refused)
        return RefuseCommandLine(line);
    const platform::BackendKind backend = platform::InstallBackend(&argc, &argv, platform::WithoutDisplay::None);
    RefuseLeftOvers(argc, argv, &line);
    CheckPaths(&line);
    if (line.verdict == CommandLine::Verdict::Refused)
        return RefuseCommandLine(line);
    if (backend == platform::BackendKind::None) {
        platform::PrintErrorLine("no display to show the viewer on (neither --display, DISPLAY nor WAYLAND_DISPLAY "
                                 "names one that opens); --headless runs it without one");
        return kExitCannotStart;
    }
    // The sound output is looked for while the library loads and the window is built.
    platform::OpenSoundDeviceEarly();
    for (const std::string& image : line.cardImages)
        platform::DriveTable::Instance().RegisterImage(image);
    for (const std::string& image : line.readOnlyCardImages)
        platform::DriveTable::Instance().RegisterImage(image, true);
    platform::RegisterStandardControls();
    RegisterHostStringTables();
    Register_ondra_viewer_dialog_templates();

    ViewerApp& app = TheApp();
    platform::EchoMessageBoxes(backend == platform::BackendKind::Headless);
    app.m_settingsPath = SettingsFilePath();
    const EmbeddedLibrary image = EmbeddedLibraryImage();
    const StartOptions options = line.start;
    return app.Run(image.data, image.size, [&options](ViewerApp& self) { return RunMainWindow(self, options); });
}
