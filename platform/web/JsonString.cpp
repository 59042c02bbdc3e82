/*
 * Turns UTF-8 text into a quoted JSON string that can also be pasted into a script. Bytes outside
 * the escaped cases are copied unchanged, without checking that they are valid UTF-8.
 */
#include "platform/web/JsonString.h"

#include <cstdio>

namespace platform::web {

namespace {

constexpr char kLineSeparator[] = "\xE2\x80\xA8";
constexpr char kParagraphSeparator[] = "\xE2\x80\xA9";

std::string Escaped(unsigned char c)
{
    switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\b': return "\\b";
    case '\f': return "\\f";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: break;
    }
    char code[8];
    std::snprintf(code, sizeof code, "\\u%04x", c);
    return code;
}

}  // namespace

std::string JsonString(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size() + 2);
    out += '"';
    for (size_t i = 0; i < utf8.size(); ++i) {
        // Unsigned, or bytes from 0x80 up could compare as below 0x20 and be escaped.
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Older script engines end a string literal at these two line breaks.
        if (utf8.substr(i, 3) == kLineSeparator || utf8.substr(i, 3) == kParagraphSeparator) {
            out += utf8.substr(i, 3) == kLineSeparator ? "\\u2028" : "\\u2029";
            // With the loop's own step, this passes the separator's three bytes.
            i += 2;
        } else if (c < 0x20 || c == '"' || c == '\\') {
            out += Escaped(c);
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

}  // namespace platform::web
