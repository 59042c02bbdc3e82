#pragma once

#include "dialogs/PasswordRules.h"

#include <string>

class ViewerApp;

// The password text rule as the dialogs apply it: a text with a character outside the rule
// gets one message (185) and false.
bool IsValidPassword(const ViewerApp& app, const std::u16string& text);

// Asks the card once whether the password opens it. Verify tells the user why it does not
// (357, 332, 321 or 314 naming the drive); Valid and Usable say nothing.
bool CheckCardPassword(const ViewerApp& app, PasswordCheck check, const LibraryExportTable& library, WZCtrl* controller,
                       const std::u16string& driveRoot, const std::u16string& password);

// A message that names a drive ("%c" in the text) with the drive's letter.
std::u16string NameDrive(std::u16string text, char16_t letter);
