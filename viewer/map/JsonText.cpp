/*
 * Builds the JSON texts that answer page calls. JsonArray picks the writer for each element by the
 * type it holds, and strings are converted to UTF-8 before they are quoted.
 */
#include "map/JsonText.h"

#include "platform/core/Text.h"
#include "platform/web/JsonString.h"

#include <cmath>
#include <cstdio>

namespace {

// Enough digits that a double read back is the same double.
constexpr int kDoubleDigits = 17;

}  // namespace

std::string JsonString(std::u16string_view text)
{
    return platform::web::JsonString(platform::ToValidUtf8(text));
}

std::string JsonNumber(double value)
{
    // snprintf would write inf or nan, which are not JSON.
    if (!std::isfinite(value))
        return "null";
    char text[40];
    // Keeping the exact double can show extra digits: 0.1 is written 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.*g", kDoubleDigits, value);
    return text;
}

std::string JsonArray(const PageArray& values)
{
    if (!values)
        return "null";
    std::string out = "[";
    for (const PageValue& value : *values) {
        // Longer than the opening bracket means an element came before, since each writes at least
        // one character.
        if (out.size() > 1)
            out += ',';
        if (const auto* number = std::get_if<double>(&value))
            out += JsonNumber(*number);
        else if (const auto* count = std::get_if<uint32_t>(&value))
            out += std::to_string(*count);
        else
            out += JsonString(std::get<std::u16string>(value));
    }
    out += ']';
    return out;
}

std::string JsonError(std::string_view what)
{
    return "{\"error\":" + platform::web::JsonString(what) + "}";
}
