#include "platform/core/IniFile.h"

#include "platform/core/IniDocument.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/Text.h"

#include <mutex>

namespace platform {

namespace {

std::mutex& IniLock()
{
    static std::mutex lock;
    return lock;
}

IniDocument Load(const std::u16string& path)
{
    std::string bytes;
    return ReadWholeFile(ToUtf8(path), &bytes) ? IniDocument::Parse(bytes) : IniDocument();
}

bool HasLineEnd(std::u16string_view text) { return text.find_first_of(u"\r\n") != std::u16string_view::npos; }

bool SafeSection(std::u16string_view section)
{
    return !section.empty() && !HasLineEnd(section) && section.find(u']') == std::u16string_view::npos;
}

bool SafeKey(std::u16string_view key)
{
    return !key.empty() && !HasLineEnd(key) && key.find(u'=') == std::u16string_view::npos && key[0] != u'[' &&
           key[0] != u';' && key[0] != u'#';
}

int LeadingNumber(const std::u16string& text)
{
    size_t at = 0;
    const bool negative = !text.empty() && text[0] == u'-';
    if (!text.empty() && (text[0] == u'-' || text[0] == u'+'))
        ++at;
    uint32_t value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
        value = value * 10 + static_cast<uint32_t>(text[at] - u'0');
    return static_cast<int>(negative ? 0u - value : value);
}

}  // namespace

std::u16string GetPrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                                       const std::u16string& path)
{
    const std::u16string fallback = defaultValue ? defaultValue : u"";
    if (!section || !key)
        return fallback;
    std::lock_guard<std::mutex> guard(IniLock());
    return Load(path).Get(section, key).value_or(fallback);
}

int GetPrivateProfileInt(const char16_t* section, const char16_t* key, int defaultValue, const std::u16string& path)
{
    if (!section || !key)
        return defaultValue;
    std::lock_guard<std::mutex> guard(IniLock());
    const std::optional<std::u16string> value = Load(path).Get(section, key);
    return value ? LeadingNumber(*value) : defaultValue;
}

bool WritePrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                               const std::u16string& path)
{
    if (!section || !SafeSection(section) || (key && !SafeKey(key)) || (value && HasLineEnd(value)))
        return false;
    std::lock_guard<std::mutex> guard(IniLock());
    IniDocument document = Load(path);
    if (!key || !value) {
        const bool removed = key ? document.RemoveKey(section, key) : document.RemoveSection(section);
        if (!removed)
            return true;  // nothing to remove: the file stays as it is (or missing)
    } else {
        document.Set(section, key, value);
    }
    return ReplaceFileContents(ToUtf8(path), document.Serialize());
}

}  // namespace platform
