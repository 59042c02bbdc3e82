/*
 * Turns registry text into a map of keys and writes it back out. Parse walks the bytes line by
 * line: a bracketed line makes or reopens a key through Create, and the value lines below it are
 * appended to that key. The map is keyed by the result of Fold, so the lookups ignore case, while
 * the spelling to write back stays in the key's own data. Serialize therefore emits keys in the
 * order of their folded paths and values in the order they were added.
 */
#include "platform/core/RegistryFile.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cwctype>

namespace platform {

namespace {

constexpr std::string_view kDwordPrefix = "dword:";
constexpr int kHexBase = 16;

std::string Quote(const std::u16string& text)
{
    std::string out = "\"";
    for (char c : ToUtf8(text)) {
        if (c == '"' || c == '\\')
            out.push_back('\\');
        // Parse splits at real newlines before it looks at quotes, so a newline inside a text has
        // to be written as a backslash and an n to stay on its line.
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out.push_back(c);
    }
    return out + "\"";
}

// Reads a quoted text at `at` and moves past it; false when it is not closed.
bool Unquote(const std::string& line, size_t* at, std::u16string* text)
{
    std::string out;
    for (size_t i = *at + 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            *at = i + 1;
            *text = ToUtf16(out);
            return true;
        }
        // The escaped character is consumed here, so \" does not reach the test for the closing
        // quote. Only n has a meaning of its own; others stand for themselves.
        if (c == '\\' && i + 1 < line.size()) {
            c = line[++i];
            if (c == 'n')
                c = '\n';
        }
        out.push_back(c);
    }
    return false;
}

// On false the name may already be filled in, which is why Parse hands over a fresh value for each
// line.
bool ParseValue(const std::string& line, RegistryValue* value)
{
    size_t at = 0;
    if (!Unquote(line, &at, &value->name) || at >= line.size() || line[at] != '=')
        return false;
    ++at;
    // `at` is at most line.size() here, which compare accepts; a larger position would throw.
    if (line.compare(at, kDwordPrefix.size(), kDwordPrefix) == 0) {
        value->isDword = true;
        // The digits are read as hexadecimal: dword:0000001f gives 31.
        value->dword = static_cast<uint32_t>(std::strtoul(line.c_str() + at + kDwordPrefix.size(), nullptr, kHexBase));
        return true;
    }
    return at < line.size() && line[at] == '"' && Unquote(line, &at, &value->text);
}

}  // namespace

std::u16string RegistryFile::Fold(const std::u16string& path)
{
    std::u16string folded = path;
    // Folding goes unit by unit, so the length stays the same. towlower follows the C locale, so a
    // path must be folded under the same locale when stored and when looked up.
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](char16_t c) { return static_cast<char16_t>(std::towlower(c)); });
    return folded;
}

RegistryFile RegistryFile::Parse(const std::string& bytes)
{
    RegistryFile file;
    // Points into the map; it survives later Create calls because inserting into a std::map does
    // not move its elements.
    RegistryKeyData* current = nullptr;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        RegistryValue value;
        // The size test keeps "[]" from making a key with an empty path. Value lines before the
        // first key are dropped, as are lines that do not parse.
        if (line.size() > 2 && line.front() == '[' && line.back() == ']')
            current = &file.Create(ToUtf16(line.substr(1, line.size() - 2)));
        else if (current && ParseValue(line, &value))
            current->values.push_back(std::move(value));
    }
    return file;
}

std::string RegistryFile::Serialize() const
{
    std::string out;
    for (const auto& entry : m_keys) {
        out += "[" + ToUtf8(entry.second.path) + "]\n";
        for (const RegistryValue& value : entry.second.values) {
            // Nine chars: eight digits and the terminator.
            char dword[sizeof "ffffffff"];
            std::snprintf(dword, sizeof dword, "%08" PRIx32, value.dword);
            out += Quote(value.name) + "=" + (value.isDword ? std::string(kDwordPrefix) + dword : Quote(value.text)) +
                   "\n";
        }
        out += "\n";
    }
    return out;
}

// The pointer holds until that key is erased.
RegistryKeyData* RegistryFile::Find(const std::u16string& path)
{
    auto it = m_keys.find(Fold(path));
    return it == m_keys.end() ? nullptr : &it->second;
}

RegistryKeyData& RegistryFile::Create(const std::u16string& path)
{
    RegistryKeyData& key = m_keys[Fold(path)];
    // An empty path marks an entry that operator[] has just made; an existing key keeps its first
    // spelling.
    if (key.path.empty())
        key.path = path;
    return key;
}

bool RegistryFile::HasSubkeys(const std::u16string& path) const
{
    // The trailing backslash keeps a sibling from matching: "soft\" is no prefix of "software\x".
    // Keys with the prefix sort together, so looking at the first key not below it is enough.
    const std::u16string prefix = Fold(path) + u"\\";
    auto it = m_keys.lower_bound(prefix);
    return it != m_keys.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

// Removes this one key; entries for its subkeys stay in the map.
bool RegistryFile::Erase(const std::u16string& path)
{
    return m_keys.erase(Fold(path)) != 0;
}

// With duplicate names the first one wins. The pointer goes stale when key.values grows.
RegistryValue* FindValue(RegistryKeyData& key, const std::u16string& name)
{
    const std::u16string folded = RegistryFile::Fold(name);
    for (RegistryValue& value : key.values)
        if (RegistryFile::Fold(value.name) == folded)
            return &value;
    return nullptr;
}

}  // namespace platform
