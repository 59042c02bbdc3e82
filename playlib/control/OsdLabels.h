#pragma once

#include <cstdint>
#include <string>

// The label of a play-speed value: "X2" to "X5" for the values 2 to 5, "X1/2" to "X1/5" for 6 to
// 9; empty (no label) for any other value, normal speed's 1 among them.
std::u16string SpeedLabelText(int32_t value);

// The saved file's name as the snapshot notice shows it: a name longer than 34 characters keeps
// its last 34, where the file's own name is, behind "..".
std::u16string NoticeName(const std::u16string& name);
