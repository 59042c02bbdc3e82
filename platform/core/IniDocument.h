#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The text of an initialisation file: "[section]" lines, "key=value" lines, and everything
// else (comments after ';' or '#', blank lines) kept as it stands. Section and key names
// match without regard to case; values are kept as written. Read from UTF-8 (with or without a
// byte-order mark) or UTF-16LE with its mark, with CR LF, LF or CR line ends, even mixed.
// Written back byte for byte as it was read, but for the lines that changed: a byte that is not
// UTF-8, the mark, the end of each line and every line nobody set stay as they were. A line
// that is added ends as the line before it (as the file's first line when that has no end;
// LF for a new file).
class IniDocument {
public:
    static IniDocument Parse(const std::string& bytes);
    std::string Serialize() const;

    // A value as the private-profile read answers it: spaces around it trimmed, one pair of
    // enclosing quotes removed.
    std::optional<std::u16string> Get(std::u16string_view section, std::u16string_view key) const;
    // Replaces the key's value in its line (the rest of the line kept), or adds the key after
    // its section's last entry, or the section at the end of the file.
    void Set(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    bool RemoveKey(std::u16string_view section, std::u16string_view key);
    bool RemoveSection(std::u16string_view section);

private:
    enum class Encoding { Utf8, Utf8WithMark, Utf16Le, Utf16Be };
    enum class LineKind { Section, Entry, Other };
    struct Line {
        LineKind kind = LineKind::Other;
        std::u16string text;    // the whole line as read, without its end
        std::u16string end;     // "\r\n", "\n", "\r", or empty for a last line without one
        std::u16string name;    // section or key name, trimmed
        size_t valueBegin = 0;  // an entry's value within `text`, blanks around it left out
        size_t valueEnd = 0;
    };

    static Line ParseLine(std::u16string text, std::u16string end);
    static std::vector<Line> SplitLines(const std::u16string& text);
    // Index of the section's header, or none.
    std::optional<size_t> FindSection(std::u16string_view section) const;
    // One past the section's last line (the next header or the end).
    size_t SectionEnd(size_t header) const;
    std::optional<size_t> FindKey(std::u16string_view section, std::u16string_view key) const;
    // The line end a new line takes when it follows line `before`.
    std::u16string LineEndAfter(size_t before) const;
    void InsertLine(size_t at, std::u16string text);

    std::vector<Line> m_lines;
    Encoding m_encoding = Encoding::Utf8;
    std::string m_oddByte;  // a UTF-16 file's last byte when its length is odd
};

}  // namespace platform
