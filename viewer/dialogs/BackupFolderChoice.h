#pragma once

#include "platform/ui/UiTypes.h"

class ViewerApp;

// The ToolBox's choice of the backup folder, which works without the ToolBox's window: a folder
// chooser owned by `owner` starts at the stored folder; a chosen folder is stored (with its
// trailing separator) as the backup folder. True when a folder was chosen.
bool ChooseBackupFolder(const ViewerApp& app, platform::HWND owner);
