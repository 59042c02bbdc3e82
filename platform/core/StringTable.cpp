/*
 * Keeps texts by language and id in one map that a mutex guards. RegisterText parses a table and
 * passes each entry to Register, which takes the lock for that entry alone, so a reader on another
 * thread can see a table partly loaded. Find returns a copy, which stays valid after a later
 * Register or Clear.
 */
#include "platform/core/StringTable.h"

#include <cstdlib>
#include <string_view>

#include "platform/core/Text.h"

namespace platform {

namespace {

std::string Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // An unknown escape loses its backslash, so \q gives q; a lone backslash at the end is
        // kept.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

StringTable& StringTable::Instance()
{
    static StringTable table;
    return table;
}

void StringTable::RegisterText(uint16_t language, const char* utf8Table)
{
    std::string_view rest(utf8Table ? utf8Table : "");
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Only the first tab separates, so later tabs belong to the text.
        const size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string_view::npos)
            continue;
        // strtoul needs a terminated string, which a view into the table is not.
        const std::string idText(line.substr(0, tab));
        char* idEnd = nullptr;
        const unsigned long id = std::strtoul(idText.c_str(), &idEnd, 10);
        // The number must fill the whole field: "12x" and an empty id are skipped.
        if (idEnd == idText.c_str() || *idEnd != '\0')
            continue;
        Register(language, static_cast<uint32_t>(id), ToUtf16(Unescape(line.substr(tab + 1))));
    }
}

void StringTable::Register(uint16_t language, uint32_t id, std::u16string text)
{
    std::lock_guard<std::mutex> guard(m_lock);
    // A second text for the same language and id replaces the first.
    m_strings[{language, id}] = std::move(text);
}

std::optional<std::u16string> StringTable::Find(uint16_t language, uint32_t id) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto it = m_strings.find({language, id});
    if (it == m_strings.end())
        return std::nullopt;
    return it->second;
}

// A missing entry and a registered empty text look alike here; Find tells them apart.
std::u16string StringTable::Load(uint16_t language, uint32_t id) const
{
    return Find(language, id).value_or(std::u16string());
}

bool StringTable::HasLanguage(uint16_t language) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    // Pairs sort by language first, so the entry at or after id 0 belongs to this language if it
    // has any.
    const auto it = m_strings.lower_bound({language, 0});
    return it != m_strings.end() && it->first.first == language;
}

void StringTable::Clear()
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_strings.clear();
}

}  // namespace platform
