#pragma once

namespace platform {

// GTK keeps its settings (the file chooser's, among others) in the desktop's settings service,
// reached over the session's message bus. Where no bus can be reached (a machine without a
// desktop session, a container, a virtual display) every chooser would print the service's
// warnings: the settings are then kept in memory for the run. Whoever chose a settings store
// (GSETTINGS_BACKEND) keeps it. Called before GTK starts.
void KeepGtkSettingsInMemoryWithoutSessionBus();

}  // namespace platform
