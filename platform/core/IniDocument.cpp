/*
 * Turns the bytes of an initialisation file into a list of classified lines and back. Parsing
 * picks the encoding from the leading mark, decodes to UTF-16 and splits at the line ends.
 * Look-ups scan the list from the top, so the first of several equal names wins. Edits change,
 * insert or erase lines in that list, and a line whose text changes is parsed anew so that its
 * value offsets fit. Serialising joins each text with its own end and encodes the result as the
 * file came in.
 */
#include "platform/core/IniDocument.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <cwctype>

namespace platform {

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
constexpr size_t kUtf8MarkSize = 3;
constexpr char kUtf16LeMark[] = "\xFF\xFE";
constexpr char kUtf16BeMark[] = "\xFE\xFF";
constexpr size_t kUtf16MarkSize = 2;
constexpr char16_t kNewFileLineEnd[] = u"\n";

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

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

// Names are compared unit by unit, so their lengths must match; letters outside ASCII fold as
// towlower does in the current C locale.
bool SameName(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

bool StartsWith(const std::string& bytes, const char* mark, size_t size)
{
    // compare cuts the range to the bytes there are, so input shorter than the mark just does not
    // match.
    return bytes.compare(0, size, mark) == 0;
}

// The byte of each 16-bit unit that comes first in the file.
enum class ByteOrder { LowFirst, HighFirst };

// Units are copied one by one without pairing surrogates, so a lone surrogate survives the way in
// and out. A last odd byte is passed over here; Parse keeps it apart.
std::u16string DecodeUtf16(std::string_view bytes, ByteOrder order)
{
    const size_t low = order == ByteOrder::LowFirst ? 0 : 1;
    std::u16string text;
    text.reserve(bytes.size() / 2);
    // The bytes 41 00 with the low byte first and 00 41 with the high byte first both give 0x0041.
    // The casts to unsigned char keep a byte of 0x80 or more from spreading its sign into the
    // other half.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i + low]) |
                                             (static_cast<unsigned char>(bytes[i + 1 - low]) << 8)));
    return text;
}

std::string EncodeUtf16(std::u16string_view text, ByteOrder order)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t c : text) {
        const char low = static_cast<char>(c & 0xFF);
        const char high = static_cast<char>(c >> 8);
        bytes.push_back(order == ByteOrder::LowFirst ? low : high);
        bytes.push_back(order == ByteOrder::LowFirst ? high : low);
    }
    return bytes;
}

}  // namespace

IniDocument::Line IniDocument::ParseLine(std::u16string text, std::u16string end)
{
    Line line;
    line.end = std::move(end);
    // The trimmed copy only serves to tell the kind of line and a section's name; the untouched
    // text is what gets written back.
    const std::u16string trimmed = Trim(text);
    line.text = std::move(text);
    if (trimmed.empty() || trimmed[0] == u';' || trimmed[0] == u'#')
        return line;
    if (trimmed[0] == u'[') {
        const size_t close = trimmed.find(u']');
        // The name starts after '[', so its length is one less than the position of ']': in "[ab]"
        // that is 3 - 1 = 2. Without a ']' the rest of the line is the name, and what follows a
        // ']' stays in the text but not in the name.
        const size_t length = close == std::u16string::npos ? std::u16string::npos : close - 1;
        line.kind = LineKind::Section;
        line.name = Trim(std::u16string_view(trimmed).substr(1, length));
        return line;
    }
    // The search runs on the untrimmed text because the value offsets index into it. The first '='
    // splits the line, so "a=b=c" has the value "b=c".
    const size_t equals = line.text.find(u'=');
    if (equals == std::u16string::npos)
        return line;
    line.kind = LineKind::Entry;
    line.name = Trim(std::u16string_view(line.text).substr(0, equals));
    line.valueBegin = equals + 1;
    line.valueEnd = line.text.size();
    // For " key = v " the '=' is at 5, so the range starts as 6 to 9 and shrinks to 7 to 8, just
    // the "v". A value of blanks alone leaves an empty range at the end of the line, where Set
    // then puts the new value.
    while (line.valueBegin < line.valueEnd && IsBlank(line.text[line.valueBegin]))
        ++line.valueBegin;
    while (line.valueEnd > line.valueBegin && IsBlank(line.text[line.valueEnd - 1]))
        --line.valueEnd;
    return line;
}

std::vector<IniDocument::Line> IniDocument::SplitLines(const std::u16string& text)
{
    std::vector<Line> lines;
    size_t start = 0;
    // "a\r\nb" gives "a" with its end and "b" with an empty one. Text that finishes with a line
    // end adds no empty line after it, so only the last line can lack an end.
    while (start < text.size()) {
        const size_t stop = text.find_first_of(u"\r\n", start);
        if (stop == std::u16string::npos) {
            lines.push_back(ParseLine(text.substr(start), u""));
            break;
        }
        // At the last unit compare sees a single character, so a closing CR counts as an end of
        // one.
        const size_t endLength = text.compare(stop, 2, u"\r\n") == 0 ? 2 : 1;
        lines.push_back(ParseLine(text.substr(start, stop - start), text.substr(stop, endLength)));
        start = stop + endLength;
    }
    return lines;
}

IniDocument IniDocument::Parse(const std::string& bytes)
{
    IniDocument document;
    const bool littleEndian = StartsWith(bytes, kUtf16LeMark, kUtf16MarkSize);
    if (littleEndian || StartsWith(bytes, kUtf16BeMark, kUtf16MarkSize)) {
        document.m_encoding = littleEndian ? Encoding::Utf16Le : Encoding::Utf16Be;
        const std::string_view units = std::string_view(bytes).substr(kUtf16MarkSize);
        // Half a unit cannot be decoded, so the byte is set aside for Serialize to put last.
        if (units.size() % 2 != 0)
            document.m_oddByte = units.substr(units.size() - 1);
        document.m_lines = SplitLines(DecodeUtf16(units, littleEndian ? ByteOrder::LowFirst : ByteOrder::HighFirst));
        return document;
    }
    const bool marked = StartsWith(bytes, kUtf8Mark, kUtf8MarkSize);
    document.m_encoding = marked ? Encoding::Utf8WithMark : Encoding::Utf8;
    document.m_lines = SplitLines(ToUtf16(std::string_view(bytes).substr(marked ? kUtf8MarkSize : 0)));
    return document;
}

std::string IniDocument::Serialize() const
{
    std::u16string text;
    for (const Line& line : m_lines) {
        text += line.text;
        text += line.end;
    }
    // Parse cut the mark off before splitting, so it has to be put back in front here.
    switch (m_encoding) {
    case Encoding::Utf16Le: return kUtf16LeMark + EncodeUtf16(text, ByteOrder::LowFirst) + m_oddByte;
    case Encoding::Utf16Be: return kUtf16BeMark + EncodeUtf16(text, ByteOrder::HighFirst) + m_oddByte;
    case Encoding::Utf8WithMark: return kUtf8Mark + ToUtf8(text);
    case Encoding::Utf8: break;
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

// Only the first section of that name is searched; a key that stands in a later section of the
// same name is not found.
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

std::u16string IniDocument::LineEndAfter(size_t before) const
{
    // An index past the list means that no line comes before, and the choice falls to the first
    // line or the default.
    if (before < m_lines.size() && !m_lines[before].end.empty())
        return m_lines[before].end;
    if (!m_lines.empty() && !m_lines.front().end.empty())
        return m_lines.front().end;
    return kNewFileLineEnd;
}

void IniDocument::InsertLine(size_t at, std::u16string text)
{
    // At the top there is no line before, which the index past the list stands for.
    const size_t before = at > 0 ? at - 1 : m_lines.size();
    // The end is chosen before the previous line is mended, and both lines get it: adding "j=2" to
    // "[a]\nk=1" gives "[a]\nk=1\nj=2\n".
    std::u16string end = LineEndAfter(before);
    if (before < m_lines.size() && m_lines[before].end.empty())
        m_lines[before].end = end;  // the file's last line had no end; a line now follows it
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), ParseLine(std::move(text), std::move(end)));
}

std::optional<std::u16string> IniDocument::Get(std::u16string_view section, std::u16string_view key) const
{
    const std::optional<size_t> at = FindKey(section, key);
    if (!at)
        return std::nullopt;
    const Line& line = m_lines[*at];
    const std::u16string value = line.text.substr(line.valueBegin, line.valueEnd - line.valueBegin);
    // The size test keeps a lone quote from counting as both the opening and the closing one. The
    // quotes must be of the same kind.
    const bool quoted =
        value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front();
    return quoted ? value.substr(1, value.size() - 2) : value;
}

// Names and value must hold no line end, since the result is kept as a single line.
void IniDocument::Set(std::u16string_view section, std::u16string_view key, std::u16string_view value)
{
    if (const std::optional<size_t> at = FindKey(section, key)) {
        Line& line = m_lines[*at];
        std::u16string text = line.text;
        // Only the value's range is replaced, so "key = old" becomes "key = new" with its blanks
        // kept. Quotes lie inside the range and go with the old value.
        text.replace(line.valueBegin, line.valueEnd - line.valueBegin, value);
        line = ParseLine(std::move(text), std::move(line.end));
        return;
    }
    std::optional<size_t> header = FindSection(section);
    if (!header) {
        InsertLine(m_lines.size(), u"[" + std::u16string(section) + u"]");
        header = m_lines.size() - 1;
    }
    // After the section's last entry, so that blank lines and comments before the next
    // section stay with it.
    size_t insertAt = *header + 1;
    const size_t end = SectionEnd(*header);
    // A section without entries gets its first one right below the header.
    for (size_t i = *header + 1; i < end; ++i)
        if (m_lines[i].kind == LineKind::Entry)
            insertAt = i + 1;
    InsertLine(insertAt, std::u16string(key) + u"=" + std::u16string(value));
}

// Only the first match goes; a later line with the same key in that section then answers for it.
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
    // Comments and blank lines up to the next header go with the section.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*header),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(SectionEnd(*header)));
    return true;
}

}  // namespace platform
