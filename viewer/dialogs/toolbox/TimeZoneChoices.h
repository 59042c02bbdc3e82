#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The time-zone combo's items: one per whole hour from GMT-12 to GMT+12.
std::vector<std::u16string> TimeZoneTexts();

// The item selected when the ToolBox opens: "(GMT+8) China Coast Time".
constexpr int kDefaultTimeZoneItem = 20;

// The hours east of Greenwich that an item stands for.
int8_t TimeZoneHours(int item);
