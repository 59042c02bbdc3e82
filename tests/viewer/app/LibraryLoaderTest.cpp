/*
 * Loads a shared library from bytes in memory through LibraryLoader and checks the function table
 * it fills. One test reads a real library, calls some of its exports and looks for its mapping in
 * this process. The other feeds images that must be refused and checks the message, the cleared
 * table and the loader's state.
 */
#include "app/LibraryLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // An unreadable path gives an empty vector, not an error, so a caller that needs the bytes has
    // to check for that.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string MappedFiles()
{
    std::ifstream maps("/proc/self/maps");
    return std::string(std::istreambuf_iterator<char>(maps), {});
}

// One loader for the whole program: the library maps once and stays mapped.
TEST(LibraryLoader, MapsTheLibraryFromMemoryAndBindsEveryExport)
{
    const std::vector<uint8_t> image = ReadFile(WZPLAYLIB_PATH);
    ASSERT_FALSE(image.empty());
    LibraryLoader loader;
    LibraryExportTable table;
    std::string error;
    ASSERT_TRUE(loader.Load(image.data(), image.size(), &table, &error)) << error;
    EXPECT_TRUE(loader.Loaded());
    EXPECT_NE(table.WZ_GetObject_IF, nullptr);
    EXPECT_NE(table.WZ_Stop_IF, nullptr);
    EXPECT_NE(table.WZ_Delete, nullptr);
    EXPECT_NE(table.WZ_DeleteArr, nullptr);
    // Null checks alone would pass if two names were bound to one address, so similar names are
    // compared with each other.
    EXPECT_NE(reinterpret_cast<void*>(table.WZ_Delete), reinterpret_cast<void*>(table.WZ_DeleteArr));
    EXPECT_NE(reinterpret_cast<void*>(table.WZ_Media_LoadFileList_IF),
              reinterpret_cast<void*>(table.WZ_Media_LoadFileList_IF2));

    // The library is alive: a list carrier made and read back through its exports.
    VectStrComp* list = table.VectStrComp_Create();
    ASSERT_NE(list, nullptr);
    const char item[] = "abc";
    // sizeof counts the terminating zero, so the length passed is 4 for "abc".
    table.VectStrComp_Append(list, item, sizeof item);
    EXPECT_EQ(table.VectStrComp_GetNum(list), 1);
    table.VectStrComp_Delete(list);

    const std::string maps = MappedFiles();
    EXPECT_NE(maps.find("/memfd:WZPlayLib"), std::string::npos) << maps;
    loader.Unload();
    EXPECT_FALSE(loader.Loaded());
}

TEST(LibraryLoader, RefusesWhatCannotBeStartedOrBound)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> image;
        const char* named;
    };
    // Each case pairs an image with a piece of the message it must cause; the last must name the
    // export that is absent.
    const std::vector<Case> cases = {
        {"no bytes", {}, "carries no library"},
        {"not a library", std::vector<uint8_t>(4096, 0x5A), "cannot be started"},
        {"an export missing", ReadFile(STOP_LESS_LIBRARY_PATH), "WZ_Stop_IF"},
    };
    for (const Case& c : cases) {
        LibraryLoader loader;
        LibraryExportTable table;
        // A non-null marker, never called, so that the null check below proves Load cleared the
        // slot.
        table.WZ_Delete = reinterpret_cast<decltype(table.WZ_Delete)>(1);
        std::string error;
        EXPECT_FALSE(loader.Load(c.image.data(), c.image.size(), &table, &error)) << c.what;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(table.WZ_Delete, nullptr) << c.what << ": a refused library leaves no slot bound";
        EXPECT_FALSE(loader.Loaded());
        loader.Unload();  // nothing to undo after a failed load
    }
}

}  // namespace
