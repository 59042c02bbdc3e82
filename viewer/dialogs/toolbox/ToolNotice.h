#pragma once

#include <cstdint>
#include <optional>
#include <string>

class ViewerApp;

// A message a card tool shows the user after a step: a string id with its icon. A text that
// names the drive gets the drive's letter in place of its "%c".
struct ToolNotice {
    uint32_t message = 0;
    uint32_t icon = 0;  // an MB_ICON* flag, 0 for none
};

// What a card tool that writes tells the user when the card refused it and nothing was written:
// a card not in the recorder's format (as its opening says) or one that may only be read. None
// for other results.
std::optional<ToolNotice> CardRefusalNotice(int32_t result);

void ShowToolNotice(const ViewerApp& app, const ToolNotice& notice, const std::u16string& driveRoot);
