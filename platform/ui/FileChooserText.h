#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A program's filter string, "JPEG (*.jpg)|*.jpg|All files (*.*)|*.*||", as (description,
// patterns) pairs in order. An empty description ends the list ("||"); a description without
// patterns is dropped.
std::vector<std::pair<std::u16string, std::u16string>> ParseFilterString(std::u16string_view text);

// The path with "." and the extension added when its name has no extension of its own (a dot
// after the name's first character); the extension may come with its dot (".jpg") or without.
std::u16string WithDefaultExtension(std::u16string_view path, std::u16string_view extension);

// The name part of a path: what follows its last '/'.
std::u16string FileNamePart(std::u16string_view path);

}  // namespace platform
