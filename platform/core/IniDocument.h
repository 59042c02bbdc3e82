#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The text of an initialisation file: "[section]" lines, "key=value" lines, and everything
// else (comments after ';' or '#', blank lines) kept as it stands. Section and key names
// match without regard to case; values are kept as written. Read from UTF-8 (a byte-order mark
// is skipped; UTF-16LE with its mark is read too), CR LF or LF; written as UTF-8 with the line
// ends the file had (LF for a new file).
class IniDocument {
public:
    static IniDocument Parse(const std::string& bytes);
    std::string Serialize() const;

    // A value as the private-profile read answers it: spaces around it trimmed, one pair of
    // enclosing quotes removed.
    std::optional<std::u16string> Get(std::u16string_view section, std::u16string_view key) const;
    // Replaces the key's value, or adds the key at the end of its section, or the section at the
    // end of the file.
    void Set(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    bool RemoveKey(std::u16string_view section, std::u16string_view key);
    bool RemoveSection(std::u16string_view section);

private:
    enum class LineKind { Section, Entry, Other };
    struct Line {
        LineKind kind = LineKind::Other;
        std::u16string text;  // the whole line as read, without its end
        std::u16string name;  // section or key name, trimmed
        std::u16string value; // an entry's raw value, trimmed
    };

    static Line ParseLine(std::u16string text);
    // Index of the section's header, or none.
    std::optional<size_t> FindSection(std::u16string_view section) const;
    // One past the section's last line (the next header or the end).
    size_t SectionEnd(size_t header) const;
    std::optional<size_t> FindKey(std::u16string_view section, std::u16string_view key) const;

    std::vector<Line> m_lines;
    bool m_crlf = false;
};

}  // namespace platform
