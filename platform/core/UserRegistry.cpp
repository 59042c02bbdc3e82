/*
 * Keeps keys and values in one text file and offers them through calls that work on handles. A
 * call that needs stored data takes the single lock, turns its handle into a full key path, loads
 * and parses the file, works on that copy and, if it changed something, replaces the file. Value
 * calls share these steps through ReadValue and ChangeKey. Only the handle table lives in memory
 * between calls; a handle stands for a path, not for loaded data, and can outlive its key.
 */
#include "platform/core/UserRegistry.h"

#include "platform/core/RegistryFile.h"
#include "platform/core/ReplaceFile.h"

#include <cstdlib>
#include <map>
#include <mutex>

namespace platform {

namespace {

constexpr uintptr_t kFirstHandle = 0x1000;
constexpr uintptr_t kHandleStep = 4;

struct OpenKeys {
    std::mutex lock;
    std::map<HKEY, std::u16string> paths;  // open handle -> full key path
    uintptr_t next = kFirstHandle;
};

OpenKeys& Keys()
{
    static OpenKeys keys;
    return keys;
}

std::string StorePath()
{
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && *config)
        return std::string(config) + "/OndraViewer/registry.txt";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/.config/OndraViewer/registry.txt";
}

// The keys as the file holds them. A file that is there but cannot be used (not a regular file,
// too large, unreadable) reads as empty and is never replaced, so that it stays as it is.
struct Store {
    RegistryFile keys;
    bool usable = true;
};

Store LoadStore()
{
    std::string bytes;
    const FileRead read = ReadWholeFile(StorePath(), kMaxSettingsFileBytes, &bytes);
    // A missing file counts as usable, so that the first change can create it. After any other
    // failed read, SaveStore refuses to write.
    return {RegistryFile::Parse(bytes), read == FileRead::Read || read == FileRead::Missing};
}

bool SaveStore(const Store& store)
{
    return store.usable && ReplaceFileContents(StorePath(), store.keys.Serialize());
}

// The full path of a root or open key; false for an unknown handle. Hold the lock.
bool PathOf(HKEY key, std::u16string* path)
{
    // The roots have fixed handles and work without being opened; other handles must be in the
    // table.
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) {
        *path = key == HKEY_CURRENT_USER ? u"HKEY_CURRENT_USER" : u"HKEY_LOCAL_MACHINE";
        return true;
    }
    auto it = Keys().paths.find(key);
    if (it == Keys().paths.end())
        return false;
    *path = it->second;
    return true;
}

// The parts of a "A\B\C" path, without empty ones.
std::vector<std::u16string> PartsOf(std::u16string_view subKey)
{
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (start <= subKey.size()) {
        size_t end = subKey.find(u'\\', start);
        if (end == std::u16string_view::npos)
            end = subKey.size();
        if (end > start)
            parts.emplace_back(subKey.substr(start, end - start));
        // Steps over the backslash. When the part reached the end of the text, start becomes size
        // + 1 and the loop ends. Doubled, leading and trailing backslashes only give empty parts,
        // which are skipped.
        start = end + 1;
    }
    return parts;
}

HKEY NewHandle(const std::u16string& path)
{
    // A number in the form of a pointer, not to be dereferenced. Numbers run 0x1000, 0x1004 and so
    // on without reuse, so a closed handle is refused instead of naming another key. Being
    // multiples of 4, they cannot equal the roots, which end in 1 and 2.
    HKEY handle = reinterpret_cast<HKEY>(Keys().next);
    Keys().next += kHandleStep;
    Keys().paths.emplace(handle, path);
    return handle;
}

// Runs `change` on the key's stored data and saves the store when it reports success.
template <typename Change>
long ChangeKey(HKEY key, Change change)
{
    // Held from load to save. Otherwise two threads could both load the old file, and the later
    // save would undo the other's change.
    std::lock_guard<std::mutex> guard(Keys().lock);
    std::u16string path;
    if (!PathOf(key, &path))
        return ERROR_INVALID_HANDLE;
    Store store = LoadStore();
    RegistryKeyData* data = store.keys.Find(path);
    // RegDeleteKey leaves open handles in the table, so a valid handle can name a key that is
    // gone.
    if (!data)
        return ERROR_KEY_DELETED;
    const long result = change(*data);
    // A refused change is dropped with the loaded copy, and the file is not written.
    if (result != ERROR_SUCCESS)
        return result;
    return SaveStore(store) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

// Finds the value as ChangeKey finds its key, but saves nothing. A deleted key and a missing value
// both give ERROR_FILE_NOT_FOUND.
template <typename Read>
long ReadValue(HKEY key, std::u16string_view name, Read read)
{
    std::lock_guard<std::mutex> guard(Keys().lock);
    std::u16string path;
    if (!PathOf(key, &path))
        return ERROR_INVALID_HANDLE;
    Store store = LoadStore();
    RegistryKeyData* data = store.keys.Find(path);
    RegistryValue* value = data ? FindValue(*data, std::u16string(name)) : nullptr;
    return value ? read(*value) : ERROR_FILE_NOT_FOUND;
}

long SetValue(HKEY key, const RegistryValue& value)
{
    return ChangeKey(key, [&](RegistryKeyData& data) {
        // The whole entry is replaced, type included, so a string can become a number under the
        // same name.
        if (RegistryValue* existing = FindValue(data, value.name))
            *existing = value;
        else
            data.values.push_back(value);
        return static_cast<long>(ERROR_SUCCESS);
    });
}

}  // namespace

// Adds the missing levels from the top down: "A\B" below the user root makes
// "HKEY_CURRENT_USER\A", then "HKEY_CURRENT_USER\A\B". An empty subKey gives another handle to the
// parent.
long RegCreateKeyEx(HKEY parent, std::u16string_view subKey, HKEY* result)
{
    std::lock_guard<std::mutex> guard(Keys().lock);
    std::u16string path;
    if (!result || !PathOf(parent, &path))
        return ERROR_INVALID_HANDLE;
    Store store = LoadStore();
    bool created = false;
    for (const std::u16string& part : PartsOf(subKey)) {
        path += u"\\" + part;
        if (!store.keys.Find(path)) {
            store.keys.Create(path);
            created = true;
        }
    }
    // Saved only if a level was added, and before a handle is given out, so a failed save leaves
    // no handle behind.
    if (created && !SaveStore(store))
        return ERROR_CANTWRITE;
    *result = NewHandle(path);
    return ERROR_SUCCESS;
}

long RegOpenKeyEx(HKEY parent, std::u16string_view subKey, HKEY* result)
{
    std::lock_guard<std::mutex> guard(Keys().lock);
    std::u16string path;
    if (!result || !PathOf(parent, &path))
        return ERROR_INVALID_HANDLE;
    for (const std::u16string& part : PartsOf(subKey))
        path += u"\\" + part;
    // A path without a backslash is a root, which opens even if the file holds nothing.
    if (path.find(u'\\') != std::u16string::npos && !LoadStore().keys.Find(path))
        return ERROR_FILE_NOT_FOUND;
    *result = NewHandle(path);
    return ERROR_SUCCESS;
}

long RegCloseKey(HKEY key)
{
    // The roots are not in the table, so closing one gives ERROR_INVALID_HANDLE.
    std::lock_guard<std::mutex> guard(Keys().lock);
    return Keys().paths.erase(key) != 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

long RegFlushKey(HKEY key)
{
    std::lock_guard<std::mutex> guard(Keys().lock);
    std::u16string path;
    return PathOf(key, &path) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

long RegSetDwordValue(HKEY key, std::u16string_view name, uint32_t value)
{
    RegistryValue entry;
    entry.name = name;
    entry.isDword = true;
    entry.dword = value;
    return SetValue(key, entry);
}

long RegSetStringValue(HKEY key, std::u16string_view name, std::u16string_view value)
{
    RegistryValue entry;
    entry.name = name;
    entry.text = value;
    return SetValue(key, entry);
}

long RegGetDwordValue(HKEY key, std::u16string_view name, uint32_t* value)
{
    // The output is written only on success, and its pointer must not be null. The same holds for
    // RegGetStringValue.
    return ReadValue(key, name, [value](const RegistryValue& found) {
        if (!found.isDword)
            return static_cast<long>(ERROR_UNSUPPORTED_TYPE);
        *value = found.dword;
        return static_cast<long>(ERROR_SUCCESS);
    });
}

long RegGetStringValue(HKEY key, std::u16string_view name, std::u16string* value)
{
    return ReadValue(key, name, [value](const RegistryValue& found) {
        if (found.isDword)
            return static_cast<long>(ERROR_UNSUPPORTED_TYPE);
        *value = found.text;
        return static_cast<long>(ERROR_SUCCESS);
    });
}

long RegDeleteValue(HKEY key, std::u16string_view name)
{
    return ChangeKey(key, [&](RegistryKeyData& data) {
        const RegistryValue* value = FindValue(data, std::u16string(name));
        if (!value)
            return static_cast<long>(ERROR_FILE_NOT_FOUND);
        // The found value lies inside the vector, so its distance from data() is the index to
        // erase.
        data.values.erase(data.values.begin() + (value - data.values.data()));
        return static_cast<long>(ERROR_SUCCESS);
    });
}

long RegDeleteKey(HKEY parent, std::u16string_view subKey)
{
    std::lock_guard<std::mutex> guard(Keys().lock);
    std::u16string path;
    if (!PathOf(parent, &path))
        return ERROR_INVALID_HANDLE;
    const std::vector<std::u16string> parts = PartsOf(subKey);
    // Without parts the path would be the parent itself, possibly a root, so the call is refused.
    if (parts.empty())
        return ERROR_ACCESS_DENIED;
    for (const std::u16string& part : parts)
        path += u"\\" + part;
    Store store = LoadStore();
    if (!store.keys.Find(path))
        return ERROR_FILE_NOT_FOUND;
    // A tree has to be deleted from the bottom up; otherwise subkeys would remain without their
    // parent.
    if (store.keys.HasSubkeys(path))
        return ERROR_ACCESS_DENIED;
    store.keys.Erase(path);
    return SaveStore(store) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

}  // namespace platform
