#include <gtest/gtest.h>

#include "LibraryBinding.h"

namespace {

TEST(LibraryBinding, BindsEveryExportOfTheBuiltLibrary)
{
    std::string error;
    const auto binding = LibraryBinding::Load(WZPLAYLIB_PATH, &error);
    ASSERT_TRUE(binding) << error;
    const LibraryExports& exports = binding->Exports();
#define WZ_EXPORT_BOUND(name) EXPECT_NE(reinterpret_cast<const void*>(exports.name), nullptr) << #name;
    WZ_LIBRARY_EXPORTS(WZ_EXPORT_BOUND)
#undef WZ_EXPORT_BOUND
}

TEST(LibraryBinding, RefusesWhatIsNotTheLibraryAndNamesWhy)
{
    const struct {
        const char* path;
        const char* says;
    } cases[] = {
        // A library without the exports: the first one missing is named with its ordinal.
        {"libm.so.6", "WZ_GetObject_IF (ordinal 1)"},
        {"/nonexistent/libWZPlayLib.so", "cannot load /nonexistent/libWZPlayLib.so"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LibraryBinding::Load(c.path, &error)) << c.path;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.path << ": " << error;
    }
}

}  // namespace
