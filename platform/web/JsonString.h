#pragma once

#include <string>
#include <string_view>

namespace platform::web {

// UTF-8 text as a JSON string literal (quotes included), which is also a script string literal.
std::string JsonString(std::string_view utf8);

}  // namespace platform::web
