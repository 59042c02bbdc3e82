#pragma once

#include "map/PageValue.h"

#include <string>
#include <string_view>

// JSON texts the map's page calls answer with (UTF-8).

// A string value, quoted, with quotes, backslashes and control characters escaped.
std::string JsonString(std::u16string_view text);
// A number; null for one JSON cannot hold (infinite or not a number).
std::string JsonNumber(double value);
// An array of page values; null for nullopt.
std::string JsonArray(const PageArray& values);
// The error answer of a call that could not be made: {"error":"<what>"}.
std::string JsonError(std::string_view what);
