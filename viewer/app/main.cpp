/*
 * Starts the viewer: the platform takes its arguments and environment and gets its backend, then
 * the control classes, string tables and dialogs are registered, and last the application object
 * runs the main window. The exit status is whatever ViewerApp::Run returns.
 */
#include "EmbeddedLibrary.h"
#include "HostStrings.h"
#include "MainWindowRun.h"
#include "SettingsFile.h"
#include "ViewerApp.h"
#include "ondra_viewer_dialogs.h"

#include "platform/backend/BackendChoice.h"
#include "platform/controls/StandardControls.h"
#include "platform/core/DriveTable.h"

int main(int argc, char** argv)
{
    platform::DriveTable::Instance().TakeArguments(argc, argv);
    platform::DriveTable::Instance().TakeEnvironment();
    const StartOptions options = TakeStartOptions(argc, argv);
    const platform::BackendKind backend = platform::InstallBackend(&argc, &argv);
    platform::RegisterStandardControls();
    RegisterHostStringTables();
    Register_ondra_viewer_dialogs();

    ViewerApp& app = TheApp();
    app.SetEchoMessages(backend == platform::BackendKind::Headless);
    app.m_settingsPath = SettingsFilePath();
    const EmbeddedLibrary image = EmbeddedLibraryImage();
    // The lambda holds options by reference; they live in main's frame, which outlasts Run.
    return app.Run(image.data, image.size, [&options](ViewerApp& self) { return RunMainWindow(self, options); });
}
