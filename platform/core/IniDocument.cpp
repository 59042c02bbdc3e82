#include "platform/core/IniDocument.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <cwctype>

namespace platform {

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr size_t kUtf8MarkSize = 3;
constexpr unsigned char kUtf16LeMark[] = {0xFF, 0xFE};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string Trim(std::u16string_view text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return std::u16string(text.substr(first, last - first));
}

bool SameName(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

std::u16string DecodeText(const std::string& bytes)
{
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == kUtf16LeMark[0] &&
        static_cast<unsigned char>(bytes[1]) == kUtf16LeMark[1]) {
        std::u16string text;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8)));
        return text;
    }
    const bool marked = bytes.compare(0, kUtf8MarkSize, kUtf8Mark) == 0;
    return ToUtf16(std::string_view(bytes).substr(marked ? kUtf8MarkSize : 0));
}

}  // namespace

IniDocument::Line IniDocument::ParseLine(std::u16string text)
{
    Line line;
    const std::u16string trimmed = Trim(text);
    line.text = std::move(text);
    if (trimmed.empty() || trimmed[0] == u';' || trimmed[0] == u'#')
        return line;
    if (trimmed[0] == u'[') {
        const size_t close = trimmed.find(u']');
        line.kind = LineKind::Section;
        line.name = Trim(std::u16string_view(trimmed).substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1));
        return line;
    }
    const size_t equals = trimmed.find(u'=');
    if (equals == std::u16string::npos)
        return line;
    line.kind = LineKind::Entry;
    line.name = Trim(std::u16string_view(trimmed).substr(0, equals));
    line.value = Trim(std::u16string_view(trimmed).substr(equals + 1));
    return line;
}

IniDocument IniDocument::Parse(const std::string& bytes)
{
    IniDocument document;
    const std::u16string text = DecodeText(bytes);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos)
            end = text.size();
        std::u16string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r') {
            line.pop_back();
            document.m_crlf = document.m_crlf || start == 0;
        }
        document.m_lines.push_back(ParseLine(std::move(line)));
        start = end + 1;
    }
    return document;
}

std::string IniDocument::Serialize() const
{
    std::u16string text;
    for (const Line& line : m_lines) {
        text += line.text;
        text += m_crlf ? u"\r\n" : u"\n";
    }
    return ToUtf8(text);
}

std::optional<size_t> IniDocument::FindSection(std::u16string_view section) const
{
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == LineKind::Section && SameName(m_lines[i].name, section))
            return i;
    return std::nullopt;
}

size_t IniDocument::SectionEnd(size_t header) const
{
    size_t end = header + 1;
    while (end < m_lines.size() && m_lines[end].kind != LineKind::Section)
        ++end;
    return end;
}

std::optional<size_t> IniDocument::FindKey(std::u16string_view section, std::u16string_view key) const
{
    const std::optional<size_t> header = FindSection(section);
    if (!header)
        return std::nullopt;
    const size_t end = SectionEnd(*header);
    for (size_t i = *header + 1; i < end; ++i)
        if (m_lines[i].kind == LineKind::Entry && SameName(m_lines[i].name, key))
            return i;
    return std::nullopt;
}

std::optional<std::u16string> IniDocument::Get(std::u16string_view section, std::u16string_view key) const
{
    const std::optional<size_t> at = FindKey(section, key);
    if (!at)
        return std::nullopt;
    const std::u16string& value = m_lines[*at].value;
    const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
                        value.back() == value.front();
    return quoted ? value.substr(1, value.size() - 2) : value;
}

void IniDocument::Set(std::u16string_view section, std::u16string_view key, std::u16string_view value)
{
    if (const std::optional<size_t> at = FindKey(section, key)) {
        const std::u16string name = m_lines[*at].name;
        m_lines[*at] = ParseLine(name + u"=" + std::u16string(value));
        return;
    }
    std::optional<size_t> header = FindSection(section);
    if (!header) {
        m_lines.push_back(ParseLine(u"[" + std::u16string(section) + u"]"));
        header = m_lines.size() - 1;
    }
    // After the section's last entry, so that blank lines and comments before the next
    // section stay with it.
    size_t insertAt = *header + 1;
    const size_t end = SectionEnd(*header);
    for (size_t i = *header + 1; i < end; ++i)
        if (m_lines[i].kind == LineKind::Entry)
            insertAt = i + 1;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                   ParseLine(std::u16string(key) + u"=" + std::u16string(value)));
}

bool IniDocument::RemoveKey(std::u16string_view section, std::u16string_view key)
{
    const std::optional<size_t> at = FindKey(section, key);
    if (at)
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*at));
    return at.has_value();
}

bool IniDocument::RemoveSection(std::u16string_view section)
{
    const std::optional<size_t> header = FindSection(section);
    if (!header)
        return false;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*header),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(*header)));
    return true;
}

}  // namespace platform
