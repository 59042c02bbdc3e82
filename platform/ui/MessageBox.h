#pragma once

#include "platform/ui/Backend.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum MessageBoxFlags : uint32_t {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_YESNO = 0x0004,
    MB_TYPEMASK = 0x000F,
    MB_ICONERROR = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONINFORMATION = 0x0040,
    MB_ICONMASK = 0x00F0,
    MB_DEFBUTTON1 = 0x0000,
    MB_DEFBUTTON2 = 0x0100,
    MB_DEFMASK = 0x0F00,
};

enum DialogResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// The button a box takes when it is closed without a choice: its default button.
int DefaultMessageBoxAnswer(uint32_t type);

// Shows a modal message box and returns the button pressed; 0 when no backend can show it.
// The box belongs to the owner's thread, or to the UI thread when there is no owner: asked for
// on another thread (a worker), it is shown there while the caller waits. The owner's
// top-level window is disabled while the box is up.
int MessageBox(HWND owner, std::u16string_view text, std::u16string_view caption, uint32_t type);
// With `echo`, every box's text from now on also goes to standard error, its lines joined into
// one led by the program's name as its other lines are (the caption and the box keep theirs),
// for runs whose boxes no one sees.
void EchoMessageBoxes(bool echo);

// A file or folder chooser, shown the same way; true with the chosen path. A name chosen for
// saving gets the request's default extension when it has none; choosing an existing file to
// save over asks first (overwritePrompt), and a file to open that does not exist is refused
// (mustExist): both show the chooser again.
bool ChooseFile(const FileChooserRequest& request, std::u16string* path);
// The same, answering the path and the text of the chooser's file-name box.
bool ChooseFile(const FileChooserRequest& request, FileChooserResult* result);

}  // namespace platform
