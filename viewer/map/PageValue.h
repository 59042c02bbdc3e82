#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// One element of an array that a page call answers with: a coordinate, a frame number or count,
// or a text.
using PageValue = std::variant<double, uint32_t, std::u16string>;
// An array answer of a page call; nullopt when the call has no array to give (the page sees null).
using PageArray = std::optional<std::vector<PageValue>>;
