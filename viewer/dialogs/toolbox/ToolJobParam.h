#pragma once

#include "app/LibraryExportTable.h"

#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <string>

class CTextProgressCtrl;
class ViewerApp;

namespace platform {
class Thread;
}

// What a card tool worker may touch of the ToolBox that started it: the card it works on, the
// bar it moves, the flag that tells the main window the card was rewritten, and the window its
// boxes belong to and its finish message goes to. The ToolBox owns it from the start of the
// job until the finish message is handled, and stays open that long.
struct ToolJobParam {
    const ViewerApp* app = nullptr;
    const LibraryExportTable* library = nullptr;
    WZCtrl* controller = nullptr;
    // The drive root the job works on, such as "E:\".
    std::u16string drive;
    platform::HWND dialog = nullptr;
    // May be null: the progress then goes nowhere.
    CTextProgressCtrl* progress = nullptr;
    // Written by the format workers before they post their finish message; the UI thread reads
    // it only after that message.
    int32_t* cardRewritten = nullptr;
    // The thread object the worker runs on, named by its finish message.
    const platform::Thread* worker = nullptr;
};
