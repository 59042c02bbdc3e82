#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The text of a string-table id in the UI language. A control that shows such texts is handed
// one by its owner, which knows the language; until then it reads the English table.
using StringLookup = std::function<std::u16string(uint32_t id)>;

// The English table's text of an id; empty when the table lacks it.
std::u16string EnglishString(uint32_t id);
