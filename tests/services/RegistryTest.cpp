/*
 * Runs the registry functions against a store kept as a text file under the user's configuration
 * folder. The fixture points XDG_CONFIG_HOME at a temporary folder for each test, so the user's
 * own settings are left alone, and puts the variable back afterwards. The tests create, reopen and
 * delete keys and check the returned codes, one of them also the text that reaches the file.
 */
#include "platform/core/ReplaceFile.h"
#include "platform/core/UserRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace platform;

namespace {

constexpr char16_t kStyles[] = u"Software\\Microsoft\\Internet Explorer\\Styles";

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/registry_test_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_folder = folder;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        // Copied before setenv below, which may invalidate the pointer that getenv returned.
        m_old = old ? old : "";
        // Kept apart from the text, because a variable that was set but empty must be restored as
        // empty and not removed.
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
    std::string Stored() const
    {
        std::string bytes;
        ReadWholeFile(m_folder + "/OndraViewer/registry.txt", &bytes);
        return bytes;
    }

    std::string m_folder;
    std::string m_old;
    bool m_hadOld = false;
};

TEST_F(RegistryTest, TheMapPagesScriptLimitIsCreatedSetFlushedAndDeleted)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kStyles, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegSetDwordValue(key, u"MaxScriptStatements", 0xFFFFFFFFu), ERROR_SUCCESS);
    EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // A key is stored as a heading with its full path, and a number as eight hexadecimal digits.
    EXPECT_NE(Stored().find("[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Styles]\n"
                            "\"MaxScriptStatements\"=dword:ffffffff\n"),
              std::string::npos)
        << Stored();

    HKEY again = nullptr;
    // Key and value names match in any case: this path and the value name below are spelled
    // differently from those written.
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
    // Quotes, a backslash, a line break and characters beyond ASCII, all of which must survive
    // being stored in a file made of lines.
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
    // A value of the wrong type is told apart from a missing one, which gives ERROR_FILE_NOT_FOUND
    // below.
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
    // The same path under the other root is not found, so the two roots are separate trees.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Client\\Sub", &key), ERROR_FILE_NOT_FOUND);

    HKEY sub = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Client\\Sub", &sub), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"Software\\Client\\Sub"), ERROR_SUCCESS);
    // The handle is still open although its key is gone, which gives a different error from a
    // handle already closed.
    EXPECT_EQ(RegSetDwordValue(sub, u"x", 1), ERROR_KEY_DELETED);
    RegCloseKey(sub);
    EXPECT_EQ(RegCloseKey(sub), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegSetDwordValue(sub, u"x", 1), ERROR_INVALID_HANDLE);
    // Succeeds now that the subkey is gone.
    EXPECT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, u"Software\\Client"), ERROR_SUCCESS);
}

}  // namespace
