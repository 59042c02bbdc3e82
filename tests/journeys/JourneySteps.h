#pragma once

#include "support/PollUntil.h"
#include "support/display/XScreen.h"

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace gtktest {

// The steps a journey through the real viewer repeats: waiting for what the screen should come
// to show, and naming what is shown when a step fails.

// Polls a condition until it holds or the time is up, as every test that waits does.
using testsupport::PollUntil;

// The program's window with exactly that title, once it is shown.
std::optional<TopWindow> WaitForTitle(XScreen& screen, pid_t pid, const std::string& title,
                                      std::chrono::milliseconds limit);
// Whether the program shows a window with that title now.
bool ShowsTitle(XScreen& screen, pid_t pid, const std::string& title);

// The frame the window manager draws around a window: its sides and its title bar.
constexpr int kFrame = 8;
constexpr int kTitleBar = 30;

// The source dialog (the Open command's), by its title, and its OK button in its client area.
constexpr char kSourceTitle[] = "Open";
constexpr platform::Point kSourceOk{320, 164};

// The titles of the windows, quoted, for a failure's message.
std::string Titles(const std::vector<TopWindow>& windows);

}  // namespace gtktest
