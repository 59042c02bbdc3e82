#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One argument of a page call, as the JSON array of the call holds it. A page function handed to
// the call arrives as a callback with the id the page keeps it under. Other arrays and objects are
// read (to their end) but kept only as "composite": no host method takes one.
struct JsonComposite {};
struct JsonCallback {
    int64_t id;
};
using JsonArg = std::variant<std::nullptr_t, bool, double, std::u16string, JsonComposite, JsonCallback>;

// Reads the JSON array of a call's arguments; nullopt when the text is not exactly one JSON array
// (white space around it allowed) or nests deeper than kMaxJsonDepth.
std::optional<std::vector<JsonArg>> ParseJsonArgs(std::string_view json);

constexpr size_t kMaxJsonDepth = 64;
