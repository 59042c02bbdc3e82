#pragma once

#include <cstdint>
#include <string_view>

namespace dialogtext {

// The value of a window, dialog or control style name (WS_, WS_EX_, DS_, BS_, SS_, ES_, CBS_,
// LBS_, LVS_, PBS_, TBS_, TCS_, DTS_, SBS_); false for a name the table does not know.
bool LookUpStyleName(std::string_view name, uint32_t* value);

}  // namespace dialogtext
