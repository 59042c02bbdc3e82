#pragma once

#include <cstdint>
#include <string>

// What the command line asks of the main window's run.
struct StartOptions {
    // "--quit-after-ms N": the main window's run ends N milliseconds after it is shown.
    int32_t quitAfterMs = -1;
    // "--shots DIR": without a screen, a picture of the main window each second into DIR.
    std::string shotsDir;
    // "--play": the Play button is pressed once the window has opened its source.
    bool play = false;
};
