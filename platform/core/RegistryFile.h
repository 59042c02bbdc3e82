#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

// The registry's keys and values as one text file:
//   [HKEY_CURRENT_USER\Software\Microsoft\Internet Explorer\Styles]
//   "MaxScriptStatements"=dword:ffffffff
//   "Name"="text with \" and \\ escaped"
// Keys are found by their full path without regard to case; each keeps the spelling it was
// created with.
struct RegistryValue {
    std::u16string name;
    bool isDword = false;
    uint32_t dword = 0;
    std::u16string text;
};

struct RegistryKeyData {
    std::u16string path;
    std::vector<RegistryValue> values;
};

class RegistryFile {
public:
    static RegistryFile Parse(const std::string& bytes);
    std::string Serialize() const;

    // The folded form of a full key path, for finding it.
    static std::u16string Fold(const std::u16string& path);

    RegistryKeyData* Find(const std::u16string& path);
    RegistryKeyData& Create(const std::u16string& path);
    bool HasSubkeys(const std::u16string& path) const;
    bool Erase(const std::u16string& path);

private:
    std::map<std::u16string, RegistryKeyData> m_keys;  // by folded path
};

// The value named `name` of the key, none when it has none.
RegistryValue* FindValue(RegistryKeyData& key, const std::u16string& name);

}  // namespace platform
