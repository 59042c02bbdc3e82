#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// A small registry of keys and values for the program's per-user and machine settings, kept in
// "$XDG_CONFIG_HOME/OndraViewer/registry.txt" (default "~/.config/OndraViewer/"). Keys are
// paths like "Software\Microsoft\Internet Explorer\Styles" below a root; names of keys and
// values match without regard to case. Every change is written to the file at once (replaced
// whole), so a flush has nothing left to do. Safe from any thread.
struct RegistryKeyTag;
using HKEY = RegistryKeyTag*;

inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u));

// The calls' results, with the system's numbers.
enum RegistryResult : long {
    ERROR_SUCCESS = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_HANDLE = 6,
    ERROR_CANTWRITE = 1013,
    ERROR_KEY_DELETED = 1018,
    ERROR_UNSUPPORTED_TYPE = 1630,
};

enum RegistryValueType : uint32_t { REG_SZ = 1, REG_DWORD = 4 };

// Opens the key below `parent` (a root or an open key), creating it and its missing parents.
long RegCreateKeyEx(HKEY parent, std::u16string_view subKey, HKEY* result);
// Opens an existing key; ERROR_FILE_NOT_FOUND when there is none.
long RegOpenKeyEx(HKEY parent, std::u16string_view subKey, HKEY* result);
long RegCloseKey(HKEY key);
long RegFlushKey(HKEY key);

long RegSetDwordValue(HKEY key, std::u16string_view name, uint32_t value);
long RegSetStringValue(HKEY key, std::u16string_view name, std::u16string_view value);
// ERROR_FILE_NOT_FOUND when there is no such value, ERROR_UNSUPPORTED_TYPE when it has the other type.
long RegGetDwordValue(HKEY key, std::u16string_view name, uint32_t* value);
long RegGetStringValue(HKEY key, std::u16string_view name, std::u16string* value);
long RegDeleteValue(HKEY key, std::u16string_view name);
// Deletes a key with its values; ERROR_ACCESS_DENIED while it has subkeys.
long RegDeleteKey(HKEY parent, std::u16string_view subKey);

}  // namespace platform
