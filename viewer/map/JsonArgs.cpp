/*
 * Reads the argument text of a page call in one pass from left to right. Arguments takes the outer
 * array and gives each element to Value, which chooses a reader by the first character and goes
 * through Composite for nested arrays and objects. The readers share m_pos and leave it just past
 * what they took. A nullopt from an element's reader ends the whole parse, so callers get a full
 * list or none. Nested content is checked but dropped, except a callback's id.
 */
#include "map/JsonArgs.h"

#include "platform/core/Text.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char16_t kCallbackKey[] = u"ondraCallback";
// Ids a double holds exactly.
constexpr double kMaxCallbackId = 9007199254740991.0;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A recursive-descent reader over the whole text; every step checks the end first.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : m_text(text) {}

    std::optional<std::vector<JsonArg>> Arguments()
    {
        SkipSpace();
        if (!Take('['))
            return std::nullopt;
        std::vector<JsonArg> args;
        SkipSpace();
        // The empty array is handled apart, so a value must follow each comma: "[1,]" fails
        // because "]" starts no value.
        if (!Take(']')) {
            do {
                // The outer array is level 1; Composite passes its own members one level more.
                std::optional<JsonArg> arg = Value(1);
                if (!arg)
                    return std::nullopt;
                args.push_back(std::move(*arg));
                SkipSpace();
            } while (Take(','));
            if (!Take(']'))
                return std::nullopt;
        }
        SkipSpace();
        // Text after the closing bracket, as in "[1] x", makes the whole input invalid.
        if (m_pos != m_text.size())
            return std::nullopt;
        return args;
    }

private:
    std::optional<JsonArg> Value(size_t depth)
    {
        SkipSpace();
        if (m_pos >= m_text.size())
            return std::nullopt;
        const char c = m_text[m_pos];
        if (c == '"') {
            std::optional<std::u16string> text = String();
            if (!text)
                return std::nullopt;
            return JsonArg{std::move(*text)};
        }
        if (c == '[' || c == '{')
            return Composite(depth);
        // Word does not look at what follows: "truex" yields true here and then fails where the
        // caller wants a comma or a bracket.
        if (Word("true"))
            return JsonArg{true};
        if (Word("false"))
            return JsonArg{false};
        if (Word("null"))
            return JsonArg{nullptr};
        return Number();
    }

    std::optional<JsonArg> Composite(size_t depth)
    {
        // Bounds the recursion, and so the stack. Nested levels 1 to 63 pass, which with the outer
        // array makes 64.
        if (depth >= kMaxJsonDepth)
            return std::nullopt;
        const bool object = m_text[m_pos] == '{';
        const char close = object ? '}' : ']';
        ++m_pos;
        SkipSpace();
        if (Take(close))
            return JsonArg{JsonComposite{}};
        size_t members = 0;
        std::optional<double> callbackId;
        do {
            std::optional<std::u16string> key;
            if (object) {
                SkipSpace();
                // String skips its first character unchecked, so the quote must be seen before the
                // call.
                key = Peek('"') ? String() : std::nullopt;
                SkipSpace();
                if (!key || !Take(':'))
                    return std::nullopt;
            }
            std::optional<JsonArg> value = Value(depth + 1);
            if (!value)
                return std::nullopt;
            ++members;
            // Arrays have no key, so [7] can never become a callback.
            if (key && *key == kCallbackKey && std::holds_alternative<double>(*value))
                callbackId = std::get<double>(*value);
            SkipSpace();
        } while (Take(','));
        if (!Take(close))
            return std::nullopt;
        // The id counts only when it is the sole member: {"ondraCallback":7} is a callback, while
        // {"ondraCallback":7,"a":1} is a plain composite.
        return CallbackOr(members == 1 ? callbackId : std::nullopt);
    }

    // The page hands a function over as {"ondraCallback": id} with a whole, non-negative id.
    static JsonArg CallbackOr(std::optional<double> id)
    {
        // Ids such as -1 or 1.5 leave a plain composite. The bounds come before the cast, which
        // therefore always fits int64_t.
        if (id && *id >= 0 && *id <= kMaxCallbackId && std::floor(*id) == *id)
            return JsonArg{JsonCallback{static_cast<int64_t>(*id)}};
        return JsonArg{JsonComposite{}};
    }

    std::optional<JsonArg> Number()
    {
        const size_t start = m_pos;
        Take('-');
        if (!Digits())
            return std::nullopt;
        if (Take('.') && !Digits())
            return std::nullopt;
        if (Take('e') || Take('E')) {
            if (!Take('+'))
                Take('-');
            if (!Digits())
                return std::nullopt;
        }
        // The view need not end in a terminator, which strtod requires, so the scanned characters
        // are copied first.
        const std::string text(m_text.substr(start, m_pos - start));
        return JsonArg{std::strtod(text.c_str(), nullptr)};
    }

    // Plain bytes gather in run and are converted together, so a multi-byte character is never
    // split; escapes add UTF-16 units directly. The caller must stand on the opening quote.
    std::optional<std::u16string> String()
    {
        ++m_pos;
        std::u16string text;
        std::string run;  // unescaped UTF-8 since the last escape
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos++];
            if (c == '"')
                return text + platform::ToUtf16(run);
            // Without the cast, bytes from 0x80 up would be negative where char is signed and be
            // refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                return std::nullopt;
            if (c != '\\') {
                run += c;
                continue;
            }
            // The bytes before the escape must be added first to keep the text in order.
            text += platform::ToUtf16(run);
            run.clear();
            std::optional<char16_t> unit = Escape();
            if (!unit)
                return std::nullopt;
            text += *unit;
        }
        return std::nullopt;
    }

    std::optional<char16_t> Escape()
    {
        if (m_pos >= m_text.size())
            return std::nullopt;
        switch (m_text[m_pos++]) {
        case '"': return u'"';
        case '\\': return u'\\';
        case '/': return u'/';
        case 'b': return u'\b';
        case 'f': return u'\f';
        case 'n': return u'\n';
        case 'r': return u'\r';
        case 't': return u'\t';
        case 'u': return HexUnit();
        default: return std::nullopt;
        }
    }

    std::optional<char16_t> HexUnit()
    {
        constexpr size_t kHexDigits = 4;
        // m_pos never passes the end, so the subtraction cannot wrap.
        if (m_text.size() - m_pos < kHexDigits)
            return std::nullopt;
        unsigned value = 0;
        for (size_t i = 0; i < kHexDigits; ++i) {
            const char c = m_text[m_pos++];
            const char* digits = "0123456789abcdef";
            const char* at = c ? std::strchr(digits, c | 0x20) : nullptr;
            if (!at)
                return std::nullopt;
            // Each digit shifts the earlier ones by four bits: 00e9 gives 0, 0, 14, then 14 * 16 +
            // 9 = 233.
            value = value * 16 + static_cast<unsigned>(at - digits);
        }
        return static_cast<char16_t>(value);
    }

    // False when no digit was there, which is how Number refuses "-", "1." and "1e".
    bool Digits()
    {
        const size_t start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] >= '0' && m_text[m_pos] <= '9')
            ++m_pos;
        return m_pos > start;
    }

    bool Word(std::string_view word)
    {
        // substr stops at the end of the text, so a shorter rest just compares unequal.
        if (m_text.substr(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        return true;
    }

    bool Peek(char c) const { return m_pos < m_text.size() && m_text[m_pos] == c; }

    // Moves on only when the character matches, so after a false the caller can try another.
    bool Take(char c)
    {
        if (!Peek(c))
            return false;
        ++m_pos;
        return true;
    }

    void SkipSpace()
    {
        while (m_pos < m_text.size() && IsSpace(m_text[m_pos]))
            ++m_pos;
    }

    // A view, not a copy: the text must outlive the reader.
    std::string_view m_text;
    size_t m_pos = 0;
};

}  // namespace

std::optional<std::vector<JsonArg>> ParseJsonArgs(std::string_view json)
{
    return JsonReader(json).Arguments();
}
