/*
 * Keeps texts under keys and converts between them and a flat JSON message. Set and Parse fill the
 * same map, and ToJson writes it out in key order. Parse walks a small state machine, gathers a
 * key and a value, and stores the pair at the comma or brace after the closing quote. It does not
 * empty the map first, so members missing from a message keep their earlier values.
 */
#include "map/JsonHolder.h"

namespace {

// Where the reader stands: outside any object, between members, in a key, after a key, after
// the colon, in a value, after a value.
enum class ParseState { Outside, Members, Key, AfterKey, BeforeValue, Value, AfterValue };

}  // namespace

void CJsonHolder::Set(const std::u16string& key, const std::u16string& value, const std::u16string& separator)
{
    // Replaces the separator along with the value, unlike Parse.
    m_entries[key] = Entry{value, separator};
}

std::u16string CJsonHolder::Value(const std::u16string& key) const
{
    const auto kept = m_entries.find(key);
    return kept == m_entries.end() ? std::u16string() : kept->second.value;
}

std::u16string CJsonHolder::ToJson() const
{
    std::u16string json = u"{";
    for (const auto& [key, entry] : m_entries) {
        json += u'"';
        json += key;
        json += u"\":\"";
        json += entry.value;
        json += u'"';
        // The caller picks separators to suit the sorted order: a=1 with "," and b=2 with none
        // give {"a":"1","b":"2"}.
        json += entry.separator;
    }
    json += u'}';
    return json;
}

void CJsonHolder::Parse(std::u16string_view text)
{
    ParseState state = ParseState::Outside;
    std::u16string key;
    std::u16string value;
    // Key and value only ever grow by appending, so both must be emptied before the next member.
    const auto store = [&] {
        m_entries[key].value = value;
        key.clear();
        value.clear();
    };
    // The loop reads each character of the view once and never looks past its end.
    for (const char16_t c : text) {
        switch (c) {
        case u'{': state = ParseState::Members; break;
        case u'"':
            if (state == ParseState::Members)
                state = ParseState::Key;
            else if (state == ParseState::Key)
                state = ParseState::AfterKey;
            else if (state == ParseState::BeforeValue)
                state = ParseState::Value;
            else if (state == ParseState::Value)
                state = ParseState::AfterValue;
            break;
        case u':':
            // In other states the colon is dropped: the value "12:30" is kept as 1230.
            if (state == ParseState::AfterKey)
                state = ParseState::BeforeValue;
            break;
        case u',':
            if (state == ParseState::AfterValue) {
                store();
                state = ParseState::Members;
            }
            break;
        case u'}':
            // An empty object, or a comma right before the brace, leaves no pair to store.
            if (state == ParseState::Members) {
                state = ParseState::Outside;
            } else if (state == ParseState::AfterValue) {
                store();
                state = ParseState::Outside;
            }
            break;
        default:
            // Characters outside quotes, such as white space, are skipped.
            if (state == ParseState::Key)
                key += c;
            else if (state == ParseState::Value)
                value += c;
            break;
        }
    }
}
