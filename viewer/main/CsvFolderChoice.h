#pragma once

#include "platform/ui/UiTypes.h"

#include <string>

// Asks for the folder the recording list is written to, starting in the one chosen last time
// ([FolderPath] CsvPath of the settings file, else the current folder), and keeps the choice
// there. The folder ends in a separator; empty when the person cancelled.
std::u16string ChooseCsvFolder(platform::HWND owner, const std::u16string& settingsPath, const std::u16string& title);
