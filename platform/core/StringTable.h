#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

// The host program's string resources, keyed by language id and string id. The program
// registers its compiled-in tables at start; any module of the process may load from them.
class StringTable {
public:
    static StringTable& Instance();

    // Parses a table text: one "<id><TAB><text>" a line, '#' lines are comments,
    // "\n", "\t" and "\\" in a text are escapes.
    void RegisterText(uint16_t language, const char* utf8Table);
    void Register(uint16_t language, uint32_t id, std::u16string text);

    std::optional<std::u16string> Find(uint16_t language, uint32_t id) const;
    // The text, or the empty text when that language has no such id.
    std::u16string Load(uint16_t language, uint32_t id) const;
    bool HasLanguage(uint16_t language) const;
    void Clear();

private:
    mutable std::mutex m_lock;
    std::map<std::pair<uint16_t, uint32_t>, std::u16string> m_strings;
};

}  // namespace platform
