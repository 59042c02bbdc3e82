#pragma once

#include <string>

#include "platform/ui/UiTypes.h"

// Pictures of a video pane as it is on the screen, written as numbered PNG files
// ("frame-0001.png", ...) into a folder that is there.
class PaneSnapshots {
public:
    PaneSnapshots(platform::HWND pane, std::string folder);

    // Writes the next picture; false with the reason when it cannot.
    bool Write(std::string* error);
    int Written() const { return m_written; }

private:
    platform::HWND m_pane;
    std::string m_folder;
    int m_written = 0;
};
