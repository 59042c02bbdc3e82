/*
 * Runs the registry calls against a text file in a temporary configuration folder and checks both
 * their result codes and what reaches the disk. The fixture points XDG_CONFIG_HOME at a new folder
 * before each test and puts the old setting back afterwards, so the user's own settings stay out
 * of it. Keys are created or opened into a handle, values go through that handle, and the handle
 * is then closed. The variable belongs to the whole process, so these tests cannot share one
 * process in parallel.
 */
#include "platform/core/ReplaceFile.h"
#include "platform/core/UserRegistry.h"
#include "support/EndsInTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

constexpr char16_t kStyles[] = u"Software\\Microsoft\\Internet Explorer\\Styles";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char folder[] = "/tmp/registry_test_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // Copied because the pointer from getenv may no longer hold the old value once setenv has
        // run.
        m_old = old ? old : "";
        m_hadOld = old != nullptr;
        setenv("XDG_CONFIG_HOME", folder, 1);
    }
    void TearDown() override
    {
        if (m_hadOld)
            setenv("XDG_CONFIG_HOME", m_old.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::system(("rm -rf " + m_folder).c_str());
    }
    // Reads the store directly from the disk, past the registry calls, so that a test sees what
    // was really saved.
    std::string Stored() const
    {
        std::string bytes;
        ReadWholeFile(m_folder + "/OndraViewer/registry.txt", kMaxSettingsFileBytes, &bytes);
        return bytes;
    }

    std::string m_folder;
    std::string m_old;
    // Tells an unset variable from one set to an empty string; m_old is empty for both, but
    // TearDown has to restore them differently.
    bool m_hadOld = false;
};

TEST_F(RegistryTest, TheMapPagesScriptLimitIsCreatedSetFlushedAndDeleted)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kStyles, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetDwordValue(key, u"MaxScriptStatements", 0xFFFFFFFFu), ERROR_SUCCESS);
    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The value must follow directly under its key's header, written as eight lower-case hex
    // digits.
    EXPECT_NE(Stored().find("[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Styles]\n"
                            "\"MaxScriptStatements\"=dword:ffffffff\n"),
              std::string::npos)
        << Stored();

    HKEY again = nullptr;
    // Key and value names are matched without regard to case.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"software\\MICROSOFT\\internet explorer\\styles", &again),
              ERROR_SUCCESS);
    uint32_t value = 0;
    EXPECT_EQ(RegGetDwordValue(again, u"maxscriptstatements", &value), ERROR_SUCCESS);
    EXPECT_EQ(value, 0xFFFFFFFFu);
    RegCloseKey(again);

    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, kStyles), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, kStyles, &again), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, kStyles), ERROR_FILE_NOT_FOUND);
    // Its parents stay, as created on the way.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Microsoft", &again), ERROR_SUCCESS);
    RegCloseKey(again);
}

TEST_F(RegistryTest, StringsAndDwordsRoundTripAndValuesCanBeDeleted)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Ondra", &key), ERROR_SUCCESS);
    // Quotes, a backslash, a line break and non-ASCII letters could each upset a line-based file
    // with quoted strings, so all of them have to come back unchanged.
    const std::u16string text = u"proxy \"host\":8080\\path\nnext 日本";
    ASSERT_EQ(RegSetStringValue(key, u"ProxyServer", text), ERROR_SUCCESS);
    ASSERT_EQ(RegSetDwordValue(key, u"Count", 7), ERROR_SUCCESS);
    ASSERT_EQ(RegSetDwordValue(key, u"count", 8), ERROR_SUCCESS);  // the same value
    RegCloseKey(key);

    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Ondra", &key), ERROR_SUCCESS);
    std::u16string read;
    uint32_t number = 0;
    EXPECT_EQ(RegGetStringValue(key, u"ProxyServer", &read), ERROR_SUCCESS);
    EXPECT_EQ(read, text);
    EXPECT_EQ(RegGetDwordValue(key, u"COUNT", &number), ERROR_SUCCESS);
    EXPECT_EQ(number, 8u);
    // A string is not converted to a number; the type has to match.
    EXPECT_EQ(RegGetDwordValue(key, u"ProxyServer", &number), ERROR_UNSUPPORTED_TYPE);
    EXPECT_EQ(RegDeleteValue(key, u"Count"), ERROR_SUCCESS);
    EXPECT_EQ(RegGetDwordValue(key, u"Count", &number), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValue(key, u"Count"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

TEST_F(RegistryTest, KeysWithSubkeysStayAndClosedOrDeletedHandlesAreRefused)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Client\\Sub", &key), ERROR_SUCCESS);
    // A key that still has a subkey cannot be deleted.
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"Software\\Client"), ERROR_ACCESS_DENIED);
    // The two roots are separate trees: the path exists under the local machine only.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Client\\Sub", &key), ERROR_FILE_NOT_FOUND);

    HKEY sub = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Client\\Sub", &sub), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"Software\\Client\\Sub"), ERROR_SUCCESS);
    // The handle outlives its key: until it is closed it is still known, but reports the key as
    // deleted.
    EXPECT_EQ(RegSetDwordValue(sub, u"x", 1), ERROR_KEY_DELETED);
    RegCloseKey(sub);
    EXPECT_EQ(RegCloseKey(sub), ERROR_INVALID_HANDLE);
    // The same call as before the close now gives another error, because the handle itself is
    // gone.
    EXPECT_EQ(RegSetDwordValue(sub, u"x", 1), ERROR_INVALID_HANDLE);
    // With Sub removed, the deletion refused above goes through.
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"Software\\Client"), ERROR_SUCCESS);
}

TEST_F(RegistryTest, AStoreThatIsNoFileOrTooLargeIsNeitherWaitedForNorReplaced)
{
    constexpr unsigned kWatchdogSeconds = 20;
    const std::string folder = m_folder + "/OndraViewer";
    const std::string store = folder + "/registry.txt";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    // The header line comes on top of a full limit's worth of filler, so the file is too large by
    // the length of that line.
    const std::string tooLarge = "[HKEY_CURRENT_USER\\Software]\n" + std::string(kMaxSettingsFileBytes, ';');
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(store.c_str(), 0644), 0); }},
        {"a link to /dev/zero", [&] { ASSERT_EQ(symlink("/dev/zero", store.c_str()), 0); }},
        {"a file over the limit", [&] { ASSERT_TRUE(ReplaceFileContents(store, tooLarge)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away what the previous case put there; in the first round there is nothing to
        // remove.
        unlink(store.c_str());
        c.make();
        struct stat before {};
        // lstat looks at the link itself; stat would follow it to /dev/zero.
        ASSERT_EQ(lstat(store.c_str(), &before), 0);
        HKEY key = nullptr;
        // Opening a FIFO without a writer can block and /dev/zero never ends, so the first call
        // runs under a time limit. Its result is checked by the repeated call below.
        ASSERT_TRUE(testsupport::EndsInTime(kWatchdogSeconds, [&key] {
            RegCreateKeyEx(HKEY_CURRENT_USER, kStyles, &key);
        })) << "waits for ever or runs out of memory";
        EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kStyles, &key), ERROR_CANTWRITE);
        // The failed creation must not leave the parent keys behind either.
        EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Microsoft", &key), ERROR_FILE_NOT_FOUND);
        struct stat after {};
        ASSERT_EQ(lstat(store.c_str(), &after), 0);
        // A replacement file moved into place would have another inode number.
        EXPECT_EQ(after.st_ino, before.st_ino) << "left in its place";
        EXPECT_EQ(after.st_size, before.st_size);
    }
}

}  // namespace
