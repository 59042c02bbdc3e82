#pragma once

#include <map>
#include <string>
#include <string_view>

// The small key-to-text map the map page's state messages pass through: a flat JSON writer
// that sends every value as a string, and a lenient reader of flat objects of string members.
// Keys sort by their UTF-16 code units, so a message's members always come in one order.
class CJsonHolder {
public:
    struct Entry {
        std::u16string value;
        // Written after the entry: "," between members, nothing after the last one.
        std::u16string separator;
    };

    virtual ~CJsonHolder() = default;

    void Set(const std::u16string& key, const std::u16string& value, const std::u16string& separator);
    // The value kept for the key; empty for a member the message lacked.
    std::u16string Value(const std::u16string& key) const;
    // {"key":"value"<separator>...}: no escaping, no spaces.
    std::u16string ToJson() const;
    // Reads the string members of a flat object into the map; entries already there keep their
    // separators, new ones get none. Only string values are understood, there are no escapes,
    // and the five characters { } " : , always act (or are dropped), even inside quotes.
    void Parse(std::u16string_view text);
    void Clear() { m_entries.clear(); }

    const std::map<std::u16string, Entry>& Entries() const { return m_entries; }

private:
    std::map<std::u16string, Entry> m_entries;
};
