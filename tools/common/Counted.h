#pragma once

#include <string>

// A count with its noun, which takes an "s" for any count but one: "1 recording", "2 recordings".
inline std::string Counted(long long count, const std::string& noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}
