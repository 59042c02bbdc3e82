/*
 * Parses the text form of one dialog into a ParsedDialog, a line at a time. ParseDialogText splits
 * a line into tokens, wraps them in a Cursor and hands that to Line, which picks a branch by the
 * first word and lets the helpers take their tokens from the same Cursor in order. Whatever a
 * helper leaves untaken makes the line invalid. Helpers report bad input by throwing ParseError,
 * which ParseDialogText turns into a message with the current line number.
 */
#include "DialogText.h"

#include "StyleNames.h"
#include "Utf8Text.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace dialogtext {

namespace {

using platform::DialogItemTemplate;
using platform::NameOrOrdinal;

constexpr uint32_t kSetFont = 0x40;                               // DS_SETFONT
constexpr uint32_t kControlDefaults = 0x40000000u | 0x10000000u;  // WS_CHILD | WS_VISIBLE

struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The kind keeps quoted text apart from syntax: a quoted "|" or "NOT" is a String, so it can
// neither join styles nor act as a keyword.
enum class TokenKind { Word, String, Bar };

struct Token {
    TokenKind kind;
    std::string text;  // a string's text with its escapes resolved (UTF-8)
};

// Tokens keep their UTF-8 bytes, and conversion happens only when a value is stored. A failed
// conversion becomes a ParseError here, so it is reported with its line number like other errors.
std::u16string Utf16(const std::string& utf8)
{
    std::optional<std::u16string> text = DecodeUtf8(utf8);
    if (!text)
        throw ParseError("text is not UTF-8");
    return *text;
}

char Escaped(char c)
{
    switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case '"': return '"';
    case '\\': return '\\';
    default: throw ParseError(std::string("unknown escape \\") + c);
    }
}

// Reads a quoted string starting at the quote; `pos` ends after the closing quote.
std::string QuotedString(std::string_view line, size_t* pos)
{
    std::string text;
    // An escape consumes two characters in one pass, so an escaped quote never reaches the test
    // for the closing one. A string cannot run on to the next line, because the caller passes one
    // line at a time.
    for (size_t i = *pos + 1; i < line.size(); ++i) {
        if (line[i] == '"') {
            *pos = i + 1;
            return text;
        }
        if (line[i] == '\\') {
            // A backslash as the last character has nothing to escape and ends in the
            // missing-quote error below.
            if (++i == line.size())
                break;
            text += Escaped(line[i]);
        } else {
            text += line[i];
        }
    }
    throw ParseError("string without its closing quote");
}

// Splitting by bytes is sound for UTF-8, since the separators are all ASCII and the bytes of
// longer characters are 0x80 or above.
std::vector<Token> Tokenize(std::string_view line)
{
    std::vector<Token> tokens;
    size_t pos = 0;
    while (pos < line.size()) {
        const char c = line[pos];
        // Commas count as blanks, so "0, 0, 316" reads like "0 0 316". The carriage return is
        // skipped because getline leaves it on lines that end in CR LF.
        if (c == ' ' || c == '\t' || c == '\r' || c == ',') {
            ++pos;
        } else if (line.compare(pos, 2, "//") == 0) {
            // Tested only where a token starts: slashes inside a string or in the middle of a
            // word, as in a//b, do not begin a comment.
            break;
        } else if (c == '"') {
            tokens.push_back({TokenKind::String, QuotedString(line, &pos)});
        } else if (c == '|') {
            tokens.push_back({TokenKind::Bar, "|"});
            ++pos;
        } else {
            // A bar or quote ends a word without a blank before it, so A|B gives three tokens. The
            // current character is none of these separators, so a word has at least one character
            // and the loop always advances.
            const size_t end = line.find_first_of(" \t\r,|\"", pos);
            const size_t stop = end == std::string_view::npos ? line.size() : end;
            tokens.push_back({TokenKind::Word, std::string(line.substr(pos, stop - pos))});
            pos = stop;
        }
    }
    return tokens;
}

// Walks the tokens of one line.
class Cursor {
public:
    explicit Cursor(std::vector<Token> tokens) : m_tokens(std::move(tokens)) {}

    bool AtEnd() const { return m_next == m_tokens.size(); }
    bool NextIsWord(std::string_view word) const
    {
        return !AtEnd() && m_tokens[m_next].kind == TokenKind::Word && m_tokens[m_next].text == word;
    }
    bool NextIsString() const { return !AtEnd() && m_tokens[m_next].kind == TokenKind::String; }
    // `what` serves only the error message and is not compared with the token. The returned
    // reference stays valid as long as the Cursor, whose token list does not change after
    // construction.
    const Token& Take(const char* what)
    {
        if (AtEnd())
            throw ParseError(std::string("missing ") + what);
        return m_tokens[m_next++];
    }
    std::string Word(const char* what)
    {
        const Token& token = Take(what);
        if (token.kind != TokenKind::Word)
            throw ParseError(std::string("expected ") + what);
        return token.text;
    }
    std::string String(const char* what)
    {
        const Token& token = Take(what);
        if (token.kind != TokenKind::String)
            throw ParseError(std::string("expected ") + what + " as a quoted string");
        return token.text;
    }
    // Base 0 takes decimal, 0x hex and, after a leading 0, octal: 010 is 8. Values too large for
    // long long are clamped by strtoll and then fail the range check, as the callers' limits are
    // far narrower.
    long long Number(const char* what, long long min, long long max)
    {
        const std::string text = Word(what);
        char* end = nullptr;
        const long long value = std::strtoll(text.c_str(), &end, 0);
        if (text.empty() || *end != '\0')
            throw ParseError(std::string("expected a number for ") + what + ", found '" + text + "'");
        if (value < min || value > max)
            throw ParseError(std::string(what) + " " + text + " is out of range");
        return value;
    }
    void ExpectEnd()
    {
        if (!AtEnd())
            throw ParseError("unexpected '" + m_tokens[m_next].text + "'");
    }

private:
    std::vector<Token> m_tokens;
    size_t m_next = 0;
};

// The name table is asked first; a word it does not know must be a complete number of at most 32
// bits.
uint32_t StyleTerm(Cursor& in)
{
    const std::string word = in.Word("style name or number");
    uint32_t value = 0;
    if (LookUpStyleName(word, &value))
        return value;
    char* end = nullptr;
    const unsigned long long number = std::strtoull(word.c_str(), &end, 0);
    if (word.empty() || *end != '\0' || number > UINT32_MAX)
        throw ParseError("unknown style '" + word + "'");
    return static_cast<uint32_t>(number);
}

// NAME | NAME | NOT NAME ..., applied to `value` from left to right.
uint32_t StyleExpression(Cursor& in, uint32_t value)
{
    for (;;) {
        const bool remove = in.NextIsWord("NOT");
        if (remove)
            in.Take("NOT");
        const uint32_t term = StyleTerm(in);
        // Order matters, as each term changes the result so far. From the control default
        // 0x50000000, "BS_DEFPUSHBUTTON | WS_TABSTOP | NOT WS_VISIBLE" gives 0x50000001,
        // 0x50010001 and then 0x40010001.
        value = remove ? value & ~term : value | term;
        // The keyword that ends the expression is left untaken, so that the loop in Control can
        // read it as its next key.
        if (in.AtEnd() || in.NextIsWord("exstyle") || in.NextIsWord("helpid") || in.NextIsWord("style"))
            return value;
        if (in.Take("|").kind != TokenKind::Bar)
            throw ParseError("expected '|' between styles");
    }
}

int16_t Coordinate(Cursor& in, const char* what)
{
    return static_cast<int16_t>(in.Number(what, INT16_MIN, INT16_MAX));
}

NameOrOrdinal ControlClass(const std::string& word)
{
    static const char* const kPredefined[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
    // The array order fixes the ordinals: ListBox, at index 3, becomes kButtonOrdinal + 3. The
    // comparison is case-sensitive.
    for (uint16_t i = 0; i < 6; ++i)
        if (word == kPredefined[i])
            return NameOrOrdinal::Ordinal(static_cast<uint16_t>(platform::kButtonOrdinal + i));
    char* end = nullptr;
    const unsigned long number = std::strtoul(word.c_str(), &end, 0);
    if (!word.empty() && *end == '\0') {
        if (number > UINT16_MAX)
            throw ParseError("class ordinal " + word + " is out of range");
        return NameOrOrdinal::Ordinal(static_cast<uint16_t>(number));
    }
    return NameOrOrdinal::Name(Utf16(word));
}

NameOrOrdinal ControlText(Cursor& in)
{
    const Token& token = in.Take("control text");
    if (token.kind == TokenKind::String)
        return NameOrOrdinal::Name(Utf16(token.text));
    // "#32512" becomes ordinal 32512. A lone "#", trailing letters or a value above 65535 fall
    // through to the error.
    if (token.kind == TokenKind::Word && token.text.size() > 1 && token.text[0] == '#') {
        char* end = nullptr;
        const unsigned long number = std::strtoul(token.text.c_str() + 1, &end, 0);
        if (*end == '\0' && number <= UINT16_MAX)
            return NameOrOrdinal::Ordinal(static_cast<uint16_t>(number));
    }
    throw ParseError("expected the control text as a quoted string or #ordinal");
}

DialogItemTemplate Control(Cursor& in)
{
    DialogItemTemplate item;
    item.windowClass = ControlClass(in.Word("control class"));
    item.title = ControlText(in);
    // The range admits both signed and unsigned spellings: -1 and 4294967295 are stored as the
    // same 0xFFFFFFFF.
    item.id = static_cast<uint32_t>(in.Number("control id", INT32_MIN, UINT32_MAX));
    item.x = Coordinate(in, "x");
    item.y = Coordinate(in, "y");
    item.cx = Coordinate(in, "width");
    item.cy = Coordinate(in, "height");
    // Set before the options are read, because a `style` option builds on this value, while
    // `exstyle` starts from 0.
    item.style = kControlDefaults;
    while (!in.AtEnd()) {
        const std::string key = in.Word("style, exstyle or helpid");
        if (key == "style")
            item.style = StyleExpression(in, item.style);
        else if (key == "exstyle")
            item.exStyle = StyleExpression(in, 0);
        else if (key == "helpid")
            item.helpId = static_cast<uint32_t>(in.Number("help id", 0, UINT32_MAX));
        else
            throw ParseError("unexpected '" + key + "' in a control");
    }
    return item;
}

void Font(Cursor& in, platform::DialogTemplate* dialog)
{
    dialog->style |= kSetFont;
    dialog->hasFont = true;
    dialog->font.pointSize = static_cast<uint16_t>(in.Number("point size", 1, INT16_MAX));
    dialog->font.face = Utf16(in.String("font face"));
    // The options may come in any order, and one left out keeps the value already in the template.
    while (!in.AtEnd()) {
        const std::string key = in.Word("weight, italic or charset");
        if (key == "weight")
            dialog->font.weight = static_cast<uint16_t>(in.Number("weight", 0, 1000));
        else if (key == "italic")
            dialog->font.italic = in.Number("italic", 0, 1) != 0;
        else if (key == "charset")
            dialog->font.charset = static_cast<uint8_t>(in.Number("charset", 0, 255));
        else
            throw ParseError("unexpected '" + key + "' in the font");
    }
}

// One line of the header or a control; `seenDialog` says whether `dialog ID` came already.
void Line(Cursor& in, ParsedDialog* out, bool* seenDialog)
{
    const std::string key = in.Word("keyword");
    if (key == "dialog") {
        if (*seenDialog)
            throw ParseError("a second 'dialog' line");
        out->id = static_cast<int>(in.Number("dialog id", 1, UINT16_MAX));
        *seenDialog = true;
    } else if (!*seenDialog) {
        throw ParseError("the file must begin with 'dialog ID'");
    } else if (key == "caption") {
        out->dialog.title = Utf16(in.String("caption"));
    } else if (key == "style") {
        // Only the font bit survives from the earlier style, so `font` may come before or after
        // `style`. A second `style` line otherwise replaces the first.
        out->dialog.style = StyleExpression(in, out->dialog.style & kSetFont);
    } else if (key == "exstyle") {
        out->dialog.exStyle = StyleExpression(in, 0);
    } else if (key == "helpid") {
        out->dialog.helpId = static_cast<uint32_t>(in.Number("help id", 0, UINT32_MAX));
    } else if (key == "class") {
        out->dialog.windowClass = NameOrOrdinal::Name(Utf16(in.String("class name")));
    } else if (key == "menu") {
        // The quotes decide: "12" in quotes is a menu name, a bare 12 an ordinal.
        if (in.NextIsString())
            out->dialog.menu = NameOrOrdinal::Name(Utf16(in.String("menu name")));
        else
            out->dialog.menu = NameOrOrdinal::Ordinal(static_cast<uint16_t>(in.Number("menu id", 1, UINT16_MAX)));
    } else if (key == "font") {
        Font(in, &out->dialog);
    } else if (key == "rect") {
        out->dialog.x = Coordinate(in, "x");
        out->dialog.y = Coordinate(in, "y");
        out->dialog.cx = Coordinate(in, "width");
        out->dialog.cy = Coordinate(in, "height");
    } else if (key == "control") {
        out->dialog.items.push_back(Control(in));
    } else {
        throw ParseError("unknown keyword '" + key + "'");
    }
    // Catches surplus tokens for all keywords at once, such as a second string after a caption.
    in.ExpectEnd();
}

}  // namespace

bool ParseDialogText(const std::string& text, ParsedDialog* out, std::string* error)
{
    *out = ParsedDialog{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    bool seenDialog = false;
    try {
        while (std::getline(lines, line)) {
            // Blank and comment lines are counted too, so the number matches the line in the file,
            // though they yield no tokens and are not parsed.
            ++number;
            Cursor in(Tokenize(line));
            if (!in.AtEnd())
                Line(in, out, &seenDialog);
        }
        // The loop is over by now, so this error carries the number of the last line.
        if (out->dialog.items.size() > UINT16_MAX)
            throw ParseError("too many controls");
    } catch (const ParseError& e) {
        *error = "line " + std::to_string(number) + ": " + e.what();
        // `out` keeps whatever was read before the error.
        return false;
    }
    // Reached without a `dialog` line only when no line held a token, since Line rejects any other
    // first keyword.
    if (!seenDialog)
        *error = "no 'dialog ID' line";
    return seenDialog;
}

}  // namespace dialogtext
