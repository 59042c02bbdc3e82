/*
 * Checks the library's binary interface from outside, using dlopen and dlsym in place of linking.
 * The tests compare the dynamic symbol table with the list of interface names, pass items through
 * the list carrier, and try the global setters at their limits. A last test binds the whole
 * interface through BoundLibrary, which also checks the export order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <set>
#include <string>

#include "api/ExportNames.h"
#include "base/WZPlayLib.h"
#include "BoundLibrary.h"

namespace {

class LoadedLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        handle = dlopen(WZPLAYLIB_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
    }
    void TearDown() override
    {
        if (handle)
            dlclose(handle);
    }
    // F is the function pointer type to cast to. An unknown name gives null, so tests assert their
    // pointers before the first call.
    template <typename F>
    F Bind(const char* name)
    {
        return reinterpret_cast<F>(dlsym(handle, name));
    }
    void* handle = nullptr;
};

}  // namespace

TEST_F(LoadedLibrary, DynamicSymbolTableShowsOnlyInterfaceNames)
{
    const std::set<std::string> names(std::begin(kWZExportNames), std::end(kWZExportNames));
    // The -D option reads the dynamic table and --defined-only drops the symbols the library
    // merely imports. The path macro is a string literal, joined to the command at compile time.
    FILE* nm = popen("nm -D --defined-only " WZPLAYLIB_PATH, "r");
    ASSERT_NE(nm, nullptr);
    char line[512];
    int exported = 0;
    while (std::fgets(line, sizeof line, nm)) {
        char address[64], type[8], symbol[400];
        // Each width is one less than its buffer, leaving room for the terminator: %63s fills at
        // most 64 bytes. Lines without three fields are skipped.
        if (std::sscanf(line, "%63s %7s %399s", address, type, symbol) != 3)
            continue;
        EXPECT_TRUE(names.count(symbol)) << "exported but not an interface name: " << symbol;
        EXPECT_NE(dlsym(handle, symbol), nullptr);
        ++exported;
    }
    // A failing nm would otherwise look like a library with too few exports.
    EXPECT_EQ(pclose(nm), 0);
    // The loop shows that no foreign name is exported; the count shows that no interface name is
    // left out.
    EXPECT_EQ(exported, kWZExportCount);
}

TEST_F(LoadedLibrary, ListCarrierThroughTheExports)
{
    auto create = Bind<decltype(&VectStrComp_Create)>("VectStrComp_Create");
    auto append = Bind<decltype(&VectStrComp_Append)>("VectStrComp_Append");
    auto getAt = Bind<decltype(&VectStrComp_GetAt)>("VectStrComp_GetAt");
    auto getNum = Bind<decltype(&VectStrComp_GetNum)>("VectStrComp_GetNum");
    auto destroy = Bind<decltype(&VectStrComp_Delete)>("VectStrComp_Delete");
    ASSERT_TRUE(create && append && getAt && getNum && destroy);

    VectStrComp* list = create();
    ASSERT_NE(list, nullptr);
    // Items lie back to back in data: "abc" takes bytes 0 to 2, the empty item takes none, and
    // "defgh" takes bytes 3 to 7. Item 2 therefore starts at data + 3 with length 5, and the empty
    // item still counts towards the 3.
    append(list, "abc", 3);
    append(list, "", 0);
    append(list, "defgh", 5);
    EXPECT_EQ(getNum(list), 3);
    int32_t length = 0;
    const auto* item = static_cast<const uint8_t*>(getAt(list, 2, &length));
    EXPECT_EQ(item, list->data + 3);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(std::memcmp(list->data, "abcdefgh", 8), 0);
    // With three items the last index is 2, so 3 is the first one out of range.
    EXPECT_EQ(getAt(list, 3, &length), nullptr);
    EXPECT_EQ(getNum(nullptr), -1);
    destroy(list);
    destroy(nullptr);
}

TEST_F(LoadedLibrary, GlobalSettersAnswerAsDocumented)
{
    auto setPassword = Bind<decltype(&WZ_Media_SetBackupPassword_IF)>("WZ_Media_SetBackupPassword_IF");
    auto setCallback = Bind<decltype(&WZ_Media_Set_Event_Callback_IF)>("WZ_Media_Set_Event_Callback_IF");
    auto setVendor = Bind<decltype(&WZ_Media_SetVendorID_IF)>("WZ_Media_SetVendorID_IF");
    auto release = Bind<decltype(&WZ_Delete)>("WZ_Delete");
    auto releaseArray = Bind<decltype(&WZ_DeleteArr)>("WZ_DeleteArr");
    ASSERT_TRUE(setPassword && setCallback && setVendor && release && releaseArray);
    // The limit lies between these two calls: 63 characters are accepted and 64 are refused.
    EXPECT_EQ(setPassword(nullptr, std::string(63, 'a').c_str(), u"hint"), 0);
    EXPECT_EQ(setPassword(nullptr, std::string(64, 'a').c_str(), u"hint"), -1);
    EXPECT_EQ(setPassword(nullptr, nullptr, nullptr), -1);
    // A lambda without captures converts to the plain function pointer the export takes.
    EXPECT_EQ(setCallback(
                  nullptr, 1, [](int32_t, void*, uintptr_t) { return 1; }, 0),
              0);
    setVendor(nullptr, 0x2000, 0);
    release(nullptr);
    releaseArray(nullptr);
}

TEST(BoundLibraryTest, EveryExportBindsByNameInExportOrder)
{
    interfacetest::BoundLibrary lib;
    EXPECT_TRUE(lib.Bound()) << "missing or out of place: " << lib.Missing();
}
