#include "JsonText.h"

#include "platform/core/Text.h"

#include <cmath>
#include <cstdio>

namespace {

// Enough digits that a double read back is the same double.
constexpr int kDoubleDigits = 17;

void AppendEscaped(std::string& out, std::string_view utf8)
{
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", byte);
                out += escape;
            } else {
                out += c;
            }
        }
    }
}

}  // namespace

std::string JsonString(std::u16string_view text)
{
    std::string out = "\"";
    AppendEscaped(out, platform::ToValidUtf8(text));
    out += '"';
    return out;
}

std::string JsonNumber(double value)
{
    if (!std::isfinite(value))
        return "null";
    char text[40];
    std::snprintf(text, sizeof text, "%.*g", kDoubleDigits, value);
    return text;
}

std::string JsonArray(const PageArray& values)
{
    if (!values)
        return "null";
    std::string out = "[";
    for (const PageValue& value : *values) {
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
    std::string out = "{\"error\":\"";
    AppendEscaped(out, what);
    out += "\"}";
    return out;
}
