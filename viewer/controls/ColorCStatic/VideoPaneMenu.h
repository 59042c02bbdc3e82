#pragma once

#include "platform/ui/Menu.h"

#include <cstdint>
#include <functional>
#include <string>

// The video pane's context menu, menu resource 259: the normal display's popup first, the full
// screen's second.
constexpr int kVideoPaneMenuId = 259;

// The commands of menu 259.
enum VideoPaneCommand : uint32_t {
    ID_PANE_MAP = 32815,
    ID_FULL_PAUSE = 32819,
    ID_FULL_RATIO = 32822,
    ID_FULL_CHANNEL1 = 32834,
    ID_FULL_CHANNEL2 = 32835,
    ID_FULL_CHANNEL12 = 32836,
    ID_FULL_FAST = 32838,
    ID_FULL_SLOW = 32839,
    ID_PANE_PAUSE = 32860,
    ID_PANE_STOP = 32861,
    ID_PANE_OPEN = 32862,
    ID_PANE_SNAPSHOT = 32863,
    ID_PANE_FAST = 32864,
    ID_PANE_SLOW = 32865,
    ID_PANE_TOOLBOX = 32866,
    ID_PANE_GSENSOR = 32867,
    ID_PANE_CHANNEL1 = 32870,
    ID_PANE_CHANNEL2 = 32871,
    ID_PANE_CHANNEL12 = 32872,
};

// What the menu shows depends on.
struct VideoPaneMenuState {
    bool fullScreen = false;
    int uiState = 0;
    bool paused = false;
    bool keepAspect = false;
    // The text of a string id in the selected UI language.
    std::function<std::u16string(uint32_t)> text;
};

// The menu as the pane shows it: menu 259 loaded, its items named in the UI language, the
// popup of the display (normal or full screen) trimmed and enabled for the state. The popup to
// track is GetSubMenu(menu, VideoPanePopupIndex(state)); the caller destroys the menu. None
// when menu 259 is not registered.
platform::HMENU BuildVideoPaneMenu(const VideoPaneMenuState& state);
int VideoPanePopupIndex(const VideoPaneMenuState& state);
