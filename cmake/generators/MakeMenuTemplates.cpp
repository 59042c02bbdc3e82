// Compiles menu templates written as text into the binary menu-template form and writes a C++
// source whose registration function hands each menu to the resource registry by its id.
//
// usage: MakeMenuTemplates OUT.cpp OUT.h FUNCTION FILE.menu...
//
// The text form (UTF-8; "//" starts a comment):
//   MENU 259
//   BEGIN                                  ("{" and "}" work as well as BEGIN and END)
//       POPUP "&File"
//       BEGIN
//           MENUITEM "&Open\tCtrl+O", 32862
//           MENUITEM "Map", 32815, GRAYED, CHECKED
//           MENUITEM SEPARATOR
//       END
//   END
// Texts know the escapes \t, \" and \\. Item options: GRAYED, DISABLED, CHECKED.

#include "Utf8Text.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Bits of an item's option word. All of them fit in its low byte, which lets Level add kEnd by
// changing a single byte.
constexpr uint16_t kGrayed = 0x0001;
constexpr uint16_t kDisabled = 0x0002;
constexpr uint16_t kChecked = 0x0008;
constexpr uint16_t kPopup = 0x0010;
constexpr uint16_t kEnd = 0x0080;
// Ids are stored in 16-bit words.
constexpr long kMaxId = 0xFFFF;

// End means the input has run out; the word END arrives as a Word.
enum class TokenKind { Word, Text, Comma, Open, Close, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    int line = 0;
};

// Thrown for any input or output error; main prints the message and returns 1.
struct Failure {
    std::string message;
};

// Splits the source into tokens on demand, moving only forwards and counting lines for error
// messages.
class Lexer {
public:
    Lexer(std::string source, std::string name) : m_source(std::move(source)), m_name(std::move(name)) {}

    Token Next()
    {
        SkipBlanks();
        Token token;
        // Taken after the blanks are skipped, so it is the line where the token itself starts.
        token.line = m_line;
        if (m_at >= m_source.size())
            return token;
        const char c = m_source[m_at];
        if (c == ',' || c == '{' || c == '}') {
            ++m_at;
            token.kind = c == ',' ? TokenKind::Comma : (c == '{' ? TokenKind::Open : TokenKind::Close);
            return token;
        }
        if (c == '"')
            return QuotedText(token);
        return Word(token);
    }
    [[noreturn]] void Fail(int line, const std::string& what) const
    {
        throw Failure{m_name + ":" + std::to_string(line) + ": " + what};
    }

private:
    void SkipBlanks()
    {
        while (m_at < m_source.size()) {
            const char c = m_source[m_at];
            if (c == '\n')
                ++m_line;
            // The newline ending a comment is left for the next pass, which counts it. Comments
            // are recognised only between tokens: "//" inside a word or a quoted text belongs to
            // it.
            if (c == '/' && m_at + 1 < m_source.size() && m_source[m_at + 1] == '/') {
                while (m_at < m_source.size() && m_source[m_at] != '\n')
                    ++m_at;
                continue;
            }
            if (!std::isspace(static_cast<unsigned char>(c)))
                return;
            ++m_at;
        }
    }
    Token QuotedText(Token token)
    {
        token.kind = TokenKind::Text;
        for (++m_at; m_at < m_source.size(); ++m_at) {
            char c = m_source[m_at];
            if (c == '"') {
                ++m_at;
                return token;
            }
            // A text may not span lines, so a missing quote is reported at the line where the text
            // began.
            if (c == '\n')
                break;
            if (c == '\\' && m_at + 1 < m_source.size())
                c = Escape(m_source[++m_at], token.line);
            token.text.push_back(c);
        }
        Fail(token.line, "a text without its closing quote");
    }
    char Escape(char c, int line) const
    {
        switch (c) {
        case 't': return '\t';
        case '"': return '"';
        case '\\': return '\\';
        default: Fail(line, std::string("unknown escape \\") + c);
        }
    }
    // Next has already ruled out blanks, quotes and punctuation, so at least one character is
    // taken and the lexer always moves on.
    Token Word(Token token)
    {
        token.kind = TokenKind::Word;
        while (m_at < m_source.size()) {
            const char c = m_source[m_at];
            if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == '"' || c == '{' || c == '}')
                break;
            token.text.push_back(c);
            ++m_at;
        }
        return token;
    }

    std::string m_source;
    std::string m_name;
    size_t m_at = 0;
    int m_line = 1;
};

// Takes the line from the caller, since the lexer has usually moved past the text by now.
std::u16string Utf16(const std::string& utf8, const Lexer& lexer, int line)
{
    std::optional<std::u16string> text = DecodeUtf8(utf8);
    if (!text)
        lexer.Fail(line, "a text that is not UTF-8");
    return *text;
}

// Reads one file's menus into binary templates by id.
class MenuCompiler {
public:
    // The parser looks one token ahead: m_token is the next one not yet used, and each parsing
    // method leaves it just after what it has read.
    explicit MenuCompiler(Lexer& lexer) : m_lexer(lexer) { Advance(); }

    // The map is shared by all input files, so an id repeated in another file is caught as well.
    void Compile(std::map<long, std::vector<uint8_t>>* menus)
    {
        while (m_token.kind != TokenKind::End) {
            ExpectWord("MENU");
            const int line = m_token.line;
            const long id = Number();
            // Two zero words, the template's version and header offset, come before the items.
            std::vector<uint8_t> bytes = {0, 0, 0, 0};
            Level(&bytes);
            if (!menus->emplace(id, std::move(bytes)).second)
                m_lexer.Fail(line, "menu " + std::to_string(id) + " given twice");
        }
    }

private:
    void Advance() { m_token = m_lexer.Next(); }
    bool IsWord(const char* word) const { return m_token.kind == TokenKind::Word && m_token.text == word; }
    void ExpectWord(const char* word)
    {
        if (!IsWord(word))
            m_lexer.Fail(m_token.line, std::string("expected ") + word + ", found '" + m_token.text + "'");
        Advance();
    }
    long Number()
    {
        char* end = nullptr;
        // Base 0 also accepts hexadecimal and octal: 0x10 is 16 and 010 is 8. Trailing characters,
        // as in 12ab, leave end short of the terminator, and a value too large for long is clamped
        // and fails the range check.
        const long value = std::strtol(m_token.text.c_str(), &end, 0);
        if (m_token.kind != TokenKind::Word || m_token.text.empty() || *end != '\0' || value < 0 || value > kMaxId)
            m_lexer.Fail(m_token.line, "expected a number from 0 to 65535, found '" + m_token.text + "'");
        Advance();
        return value;
    }
    std::string Text()
    {
        if (m_token.kind != TokenKind::Text)
            m_lexer.Fail(m_token.line, "expected a quoted text");
        std::string text = m_token.text;
        Advance();
        return text;
    }
    bool Opens() const { return m_token.kind == TokenKind::Open || IsWord("BEGIN"); }
    bool Closes() const { return m_token.kind == TokenKind::Close || IsWord("END"); }

    // A BEGIN ... END block of items; the last one gets MF_END.
    void Level(std::vector<uint8_t>* bytes)
    {
        if (!Opens())
            m_lexer.Fail(m_token.line, "expected BEGIN or {");
        const int line = m_token.line;
        Advance();
        size_t lastOption = 0;
        bool any = false;
        while (!Closes()) {
            if (m_token.kind == TokenKind::End)
                m_lexer.Fail(line, "a level that is never closed");
            // An offset rather than a pointer, because the vector may reallocate while the item is
            // added. For a popup it marks the popup's own option word, not one of its children.
            lastOption = bytes->size();
            Item(bytes);
            any = true;
        }
        // An empty level has no item to carry the end mark; without this check the mark would land
        // in the template's first byte.
        if (!any)
            m_lexer.Fail(line, "an empty level");
        Advance();
        (*bytes)[lastOption] |= kEnd;
    }
    // Appends one item. A popup is its options, text and nested level, with no id; a command has
    // its id between options and text.
    void Item(std::vector<uint8_t>* bytes)
    {
        const int line = m_token.line;
        if (IsWord("POPUP")) {
            Advance();
            const std::string text = Text();
            PutWord(bytes, kPopup | Options());
            PutText(bytes, Utf16(text, m_lexer, line));
            Level(bytes);
            return;
        }
        ExpectWord("MENUITEM");
        if (IsWord("SEPARATOR")) {
            Advance();
            // A separator is an item with no options, id 0 and an empty text: six zero bytes in
            // all.
            PutWord(bytes, 0);
            PutWord(bytes, 0);
            PutText(bytes, u"");
            return;
        }
        const std::string text = Text();
        if (m_token.kind != TokenKind::Comma)
            m_lexer.Fail(line, "expected ',' and the command id after the text");
        Advance();
        // The source gives the id before the options, but the template stores the options first,
        // so the id is held back. For 32815, GRAYED, CHECKED the bytes are 09 00 2F 80.
        const long id = Number();
        PutWord(bytes, Options());
        PutWord(bytes, static_cast<uint16_t>(id));
        PutText(bytes, Utf16(text, m_lexer, line));
    }
    // Reads any number of comma-led options and combines their bits; the result is 0 when no comma
    // follows.
    uint16_t Options()
    {
        uint16_t options = 0;
        while (m_token.kind == TokenKind::Comma) {
            Advance();
            if (IsWord("GRAYED"))
                options |= kGrayed;
            else if (IsWord("DISABLED"))
                options |= kDisabled;
            else if (IsWord("CHECKED"))
                options |= kChecked;
            else
                m_lexer.Fail(m_token.line, "unknown item option '" + m_token.text + "'");
            Advance();
        }
        return options;
    }
    // Low byte first, whatever the machine's own byte order.
    static void PutWord(std::vector<uint8_t>* bytes, uint16_t value)
    {
        bytes->push_back(static_cast<uint8_t>(value & 0xFF));
        bytes->push_back(static_cast<uint8_t>(value >> 8));
    }
    static void PutText(std::vector<uint8_t>* bytes, const std::u16string& text)
    {
        for (char16_t unit : text)
            PutWord(bytes, static_cast<uint16_t>(unit));
        // The terminating zero is how a reader finds the end of the text and the start of the next
        // item.
        PutWord(bytes, 0);
    }

    // Not owned: the lexer must outlive the compiler.
    Lexer& m_lexer;
    Token m_token;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Failure{path + ": cannot be read"};
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The map is ordered, so the output follows the ids and not the order of the input files. Bytes
// are cast to int because a uint8_t would be streamed as a character.
std::string Source(const std::map<long, std::vector<uint8_t>>& menus, const std::string& header,
                   const std::string& function)
{
    std::ostringstream out;
    out << "// Generated by MakeMenuTemplates from the .menu files; edit those instead.\n"
        << "#include \"" << header << "\"\n\n#include \"platform/ui/Resources.h\"\n\n#include <cstdint>\n\n"
        << "void " << function << "()\n{\n";
    for (const auto& [id, bytes] : menus) {
        out << "    platform::RegisterResource(platform::ResourceKind::Menu, " << id << ", {";
        for (size_t i = 0; i < bytes.size(); ++i)
            out << (i % 16 == 0 ? "\n        " : " ") << static_cast<int>(bytes[i]) << ",";
        out << "\n    });\n";
    }
    out << "}\n";
    return out.str();
}

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
    // One check covers both a failed open and a failed write.
    if (!out)
        throw Failure{path + ": cannot be written"};
}

}  // namespace

int main(int argc, char** argv)
{
    // Menu files are optional: with none, the generated function is empty.
    if (argc < 4) {
        std::fprintf(stderr, "usage: MakeMenuTemplates OUT.cpp OUT.h FUNCTION FILE.menu...\n");
        return 2;
    }
    try {
        // All inputs are compiled before anything is written, so an error in a menu leaves
        // existing outputs untouched.
        std::map<long, std::vector<uint8_t>> menus;
        for (int i = 4; i < argc; ++i) {
            Lexer lexer(ReadFile(argv[i]), argv[i]);
            MenuCompiler(lexer).Compile(&menus);
        }
        const std::string headerPath = argv[2];
        // Without a slash, npos + 1 wraps to 0 and the whole path is kept; "gen/Menus.h" gives
        // "Menus.h".
        const std::string headerName = headerPath.substr(headerPath.find_last_of('/') + 1);
        WriteFile(argv[1], Source(menus, headerName, argv[3]));
        WriteFile(headerPath,
                  "#pragma once\n\n// Registers the menu templates of its folder with the resources.\nvoid " +
                      std::string(argv[3]) + "();\n");
    } catch (const Failure& failure) {
        std::fprintf(stderr, "%s\n", failure.message.c_str());
        return 1;
    }
    return 0;
}
