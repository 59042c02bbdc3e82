/*
 * Serves settings from a process-wide store that holds each file's parsed text with the stamp it
 * had when read. A look-up or write takes the one lock and asks the store for the current file,
 * which examines the path and reads it again only when the stamp differs. A write edits a copy of
 * the document, and the held text changes only once the file has been replaced. Names and values
 * are checked beforehand, because the document puts them into its lines as they stand.
 */
#include "platform/core/IniFile.h"

#include "platform/core/IniDocument.h"
#include "platform/core/Text.h"

#include <map>
#include <mutex>
#include <sys/stat.h>

namespace platform {

namespace {

// What the system says of a file: when any of it differs, the file has changed.
struct FileStamp {
    // Two stamps of a missing file are equal, so a missing file is not read again until it
    // appears.
    bool found = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    // Catches a change that kept the size and set the modification time back.
    timespec changed{};
};

bool SameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool operator==(const FileStamp& a, const FileStamp& b)
{
    return a.found == b.found && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           SameTime(a.modified, b.modified) && SameTime(a.changed, b.changed);
}

FileStamp StampOf(const std::string& path)
{
    struct stat st {};
    FileStamp stamp;
    if (stat(path.c_str(), &st) != 0)
        return stamp;
    stamp.found = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return stamp;
}

// A missing file counts as used so that a write can create it.
bool IsUsed(FileRead state)
{
    return state == FileRead::Read || state == FileRead::Missing;
}

// A file as it was last read.
struct HeldFile {
    FileStamp stamp;
    FileRead state = FileRead::Missing;
    IniDocument document;
};

// References into the map stay valid while others are added, as its entries do not move and none
// is erased; their contents still need the lock.
class HeldFiles {
public:
    std::mutex& Lock() { return m_lock; }
    // The file as it is now; read again when it changed. Hold the lock.
    HeldFile& Current(const std::string& path)
    {
        // The stamp is taken before the read: if the file changes in between, the held stamp is
        // the older one and the next call reads again.
        const FileStamp stamp = StampOf(path);
        const auto held = m_files.find(path);
        if (held != m_files.end() && held->second.stamp == stamp)
            return held->second;
        HeldFile& file = m_files[path];
        std::string bytes;
        file.stamp = stamp;
        file.state = ReadWholeFile(path, kMaxSettingsFileBytes, &bytes);
        file.document = IniDocument::Parse(bytes);
        return file;
    }
    // Replaces the file with `document`; the held copy follows when that worked. Hold the lock.
    bool Replace(const std::string& path, HeldFile& file, IniDocument document)
    {
        if (!ReplaceFileContents(path, document.Serialize()))
            return false;
        file.document = std::move(document);
        file.state = FileRead::Read;
        // Without the new stamp the next call would read back what was just written.
        file.stamp = StampOf(path);
        return true;
    }

private:
    std::mutex m_lock;
    std::map<std::string, HeldFile> m_files;
};

HeldFiles& Files()
{
    static HeldFiles files;
    return files;
}

bool HasLineEnd(std::u16string_view text)
{
    return text.find_first_of(u"\r\n") != std::u16string_view::npos;
}

// A ']' would end the name early when the header is parsed.
bool SafeSection(std::u16string_view section)
{
    return !section.empty() && !HasLineEnd(section) && section.find(u']') == std::u16string_view::npos;
}

// A key "a=b" would be read back as "a", and a first '[', ';' or '#' would make the line a section
// or a comment.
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
    // Unsigned arithmetic wraps instead of overflowing: "-12px" gathers 12 and gives -12, while
    // "4294967297" gives 1.
    uint32_t value = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at)
        value = value * 10 + static_cast<uint32_t>(text[at] - u'0');
    return static_cast<int>(negative ? 0u - value : value);
}

std::optional<std::u16string> Lookup(const char16_t* section, const char16_t* key, const std::u16string& path)
{
    std::lock_guard<std::mutex> guard(Files().Lock());
    // The value is returned as a string of its own, so it outlives the lock.
    return Files().Current(ToUtf8(path)).document.Get(section, key);
}

}  // namespace

std::u16string GetPrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* defaultValue,
                                       const std::u16string& path)
{
    const std::u16string fallback = defaultValue ? defaultValue : u"";
    if (!section || !key)
        return fallback;
    return Lookup(section, key, path).value_or(fallback);
}

int GetPrivateProfileInt(const char16_t* section, const char16_t* key, int defaultValue, const std::u16string& path)
{
    if (!section || !key)
        return defaultValue;
    const std::optional<std::u16string> value = Lookup(section, key, path);
    return value ? LeadingNumber(*value) : defaultValue;
}

bool WritePrivateProfileString(const char16_t* section, const char16_t* key, const char16_t* value,
                               const std::u16string& path)
{
    // The null test of the section comes first, as the checks after it read the text.
    if (!section || !SafeSection(section) || (key && !SafeKey(key)) || (value && HasLineEnd(value)))
        return false;
    const std::string utf8Path = ToUtf8(path);
    std::lock_guard<std::mutex> guard(Files().Lock());
    HeldFile& file = Files().Current(utf8Path);
    if (!IsUsed(file.state))
        return false;
    IniDocument document = file.document;
    if (!key || !value) {
        // A null key removes the section even when a value is given.
        const bool removed = key ? document.RemoveKey(section, key) : document.RemoveSection(section);
        if (!removed)
            return true;  // nothing to remove: the file stays as it is (or missing)
    } else {
        document.Set(section, key, value);
    }
    return Files().Replace(utf8Path, file, std::move(document));
}

FileRead GetPrivateProfileFileState(const std::u16string& path)
{
    std::lock_guard<std::mutex> guard(Files().Lock());
    // This may read the file again, so the answer is about the file as it is now.
    return Files().Current(ToUtf8(path)).state;
}

}  // namespace platform
