/*
 * Turns the loaded menu resource into the menu for one moment's state, in a fixed order: name the
 * items of both popups, trim the popup to be shown, then enable, grey or delete its commands.
 * Naming has to come first because it finds the channel submenus by position, and trimming removes
 * them. Later steps go by command id, which stays valid when positions shift.
 */
#include "controls/ColorCStatic/VideoPaneMenu.h"

#include "controls/ControlStringIds.h"

#include <array>

using namespace platform;

namespace {

// The UI states the menu reacts to.
enum PaneUiState : int {
    kStateIdle = 0,
    kStateOpenOnly = 2,
    kStateChannelsOff = 8,
    kStateChannelsOn = 9,
    kStatePlaying = 10,
};

constexpr int kNormalPopup = 0;
constexpr int kFullScreenPopup = 1;
constexpr uint32_t kNormalChannelPosition = 9;
constexpr uint32_t kFullScreenChannelPosition = 4;
// The normal popup drops the channel submenu, the G-sensor graph, the map and stop, by position
// from the back so that each position still names the item it means.
constexpr std::array<uint32_t, 4> kNormalDropped = {9, 8, 7, 1};

struct ItemText {
    uint32_t command;
    uint32_t text;
};

// Items whose text depends on the language alone. Pause, ratio and the channel items also depend
// on state or a suffix, so NameItems handles them separately.
constexpr std::array<ItemText, 10> kFixedTexts = {{
    {ID_PANE_STOP, kTextStop},
    {ID_PANE_SLOW, kTextSlow},
    {ID_PANE_FAST, kTextFast},
    {ID_PANE_SNAPSHOT, kTextSnapshot},
    {ID_PANE_OPEN, kTextOpen},
    {ID_PANE_TOOLBOX, kTextToolBox},
    {ID_PANE_MAP, kTextMap},
    {ID_PANE_GSENSOR, kTextGSensor},
    {ID_FULL_SLOW, kTextSlow},
    {ID_FULL_FAST, kTextFast},
}};

constexpr std::array<uint32_t, 3> kNormalChannels = {ID_PANE_CHANNEL1, ID_PANE_CHANNEL2, ID_PANE_CHANNEL12};
constexpr std::array<uint32_t, 3> kFullScreenChannels = {ID_FULL_CHANNEL1, ID_FULL_CHANNEL2, ID_FULL_CHANNEL12};
// Runs in step with both command arrays: index 2 pairs the CHANNEL12 commands with " 1+2", so a
// channel text of "Channel" gives "Channel 1+2".
constexpr std::array<const char16_t*, 3> kChannelSuffixes = {u" 1", u" 2", u" 1+2"};

// ModifyMenu replaces an item's flags along with its text, so the greyed, disabled and checked
// bits are read first and passed back. The search by command goes down into submenus, which lets
// NameItems pass the top menu.
void Rename(HMENU menu, uint32_t command, const std::u16string& text)
{
    const uint32_t keep = GetMenuState(menu, command, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    ModifyMenu(menu, command, MF_BYCOMMAND | MF_STRING | keep, command, text);
}

void RenameChannels(HMENU popup, uint32_t position, const std::array<uint32_t, 3>& commands,
                    const std::u16string& channel)
{
    // The submenu's own handle is handed back with the new text, so the item still opens it.
    ModifyMenu(popup, position, MF_BYPOSITION | MF_POPUP,
               reinterpret_cast<uintptr_t>(GetSubMenu(popup, static_cast<int>(position))), channel);
    for (size_t i = 0; i < commands.size(); ++i)
        Rename(popup, commands[i], channel + kChannelSuffixes[i]);
}

void NameItems(HMENU menu, const VideoPaneMenuState& state)
{
    for (const ItemText& item : kFixedTexts)
        Rename(menu, item.command, state.text(item.text));
    // While paused the item carries the play text, whereas the ratio item below names the mode in
    // force.
    const std::u16string pause = state.text(state.paused ? kTextPlay : kTextPause);
    Rename(menu, ID_PANE_PAUSE, pause);
    Rename(menu, ID_FULL_PAUSE, pause);
    Rename(menu, ID_FULL_RATIO, state.text(state.keepAspect ? kTextKeepAspect : kTextStretch));
    const std::u16string channel = state.text(kTextChannel);
    RenameChannels(GetSubMenu(menu, kNormalPopup), kNormalChannelPosition, kNormalChannels, channel);
    RenameChannels(GetSubMenu(menu, kFullScreenPopup), kFullScreenChannelPosition, kFullScreenChannels, channel);
}

void EnableAll(HMENU popup, std::initializer_list<uint32_t> commands, bool enable)
{
    for (uint32_t command : commands)
        EnableMenuItem(popup, command, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void EnableChannels(HMENU popup, bool enable)
{
    EnableAll(
        popup,
        {ID_PANE_CHANNEL1, ID_PANE_CHANNEL2, ID_PANE_CHANNEL12, ID_FULL_CHANNEL1, ID_FULL_CHANNEL2, ID_FULL_CHANNEL12},
        enable);
}

// The commands of the normal popup follow the main window's state; they are looked for by
// command, so in full screen, whose popup carries other ids, nothing it shows changes.
void ApplyUiState(HMENU popup, int uiState)
{
    switch (uiState) {
    case kStateIdle:
        EnableAll(popup, {ID_PANE_OPEN}, true);
        EnableAll(popup, {ID_PANE_PAUSE, ID_PANE_STOP, ID_PANE_SNAPSHOT, ID_PANE_FAST, ID_PANE_SLOW, ID_PANE_TOOLBOX},
                  false);
        break;
    case kStateOpenOnly:
        // Deleted and not greyed, so this state gives a shorter popup. The trimming has already
        // moved the items, which is why they are addressed by command.
        for (uint32_t command : {ID_PANE_PAUSE, ID_PANE_SLOW, ID_PANE_FAST, ID_PANE_SNAPSHOT})
            DeleteMenu(popup, command, MF_BYCOMMAND);
        break;
    case kStateChannelsOff: EnableChannels(popup, false); break;
    case kStateChannelsOn: EnableChannels(popup, true); break;
    case kStatePlaying:
        EnableAll(
            popup,
            {ID_PANE_PAUSE, ID_PANE_STOP, ID_PANE_SNAPSHOT, ID_PANE_OPEN, ID_PANE_FAST, ID_PANE_SLOW, ID_PANE_TOOLBOX},
            true);
        break;
    // Other states, 3 for example, leave the items as the resource and the trimming made them.
    default: break;
    }
}

}  // namespace

// The builder and the code that tracks the popup must both pass the same state, or the popup shown
// is not the one that was trimmed.
int VideoPanePopupIndex(const VideoPaneMenuState& state)
{
    return state.fullScreen ? kFullScreenPopup : kNormalPopup;
}

HMENU BuildVideoPaneMenu(const VideoPaneMenuState& state)
{
    HMENU menu = LoadMenu(kVideoPaneMenuId);
    if (!menu)
        return nullptr;
    NameItems(menu, state);
    HMENU popup = GetSubMenu(menu, VideoPanePopupIndex(state));
    if (state.fullScreen) {
        DeleteMenu(popup, kFullScreenChannelPosition, MF_BYPOSITION);
        // The check mark goes on after naming, from the same keepAspect flag that chose the item's
        // text.
        CheckMenuItem(popup, ID_FULL_RATIO, MF_BYCOMMAND | (state.keepAspect ? MF_CHECKED : MF_UNCHECKED));
    } else {
        // If position 1 went first, the item at 7 would slide to 6 and the delete at 7 would hit
        // its neighbour.
        for (uint32_t position : kNormalDropped)
            DeleteMenu(popup, position, MF_BYPOSITION);
    }
    ApplyUiState(popup, state.uiState);
    return menu;
}
