#pragma once

#include "dialogs/toolbox/ToolJobParam.h"

#include "platform/core/Thread.h"

#include <cstdint>

// The ToolBox's three long card tools, each run on a worker thread of its own: one library call
// with the progress on the ToolBox's bar, the result told in a message box (shown by the UI
// thread while the worker waits), then the finish message to the ToolBox.
namespace cardtool {

enum class CardTool { Format, RemoveFormat, SpeedTest };

// The settings file of the card that a format keeps.
constexpr char kCardSettingsFile[] = "Default_Folder.ini";

// The library's progress callback: `user` is the job's CTextProgressCtrl (or 0); the bar takes
// the percent as its position.
void ReportProgress(uintptr_t user, int32_t percent);

// Formats the card in the recorder's layout, keeping its settings file; 0 when the volume
// template is missing (the card is then untouched and the ToolBox gets its controls back). A
// card that may only be read is told so and, untouched, leaves the ToolBox open as well.
uint32_t FormatCardThread(const ToolJobParam& job);
// Makes the card a plain volume again.
uint32_t RemoveFormatThread(const ToolJobParam& job);
// Measures the card's speed; the library shows what it measured.
uint32_t SpeedTestThread(const ToolJobParam& job);

// Starts the tool's worker on `worker` over the job, which must outlive the worker's finish
// message; false when no thread could be made.
bool StartCardTool(CardTool tool, platform::Thread& worker, const ToolJobParam& job);

}  // namespace cardtool
