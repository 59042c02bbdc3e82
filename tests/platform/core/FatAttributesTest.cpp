/*
 * Checks GetFatAttributes and SetFatHidden on a file of a mounted FAT volume, where hiding
 * replaces the archive attribute instead of joining it. A file outside such a volume has no
 * attribute byte to read or set, and a missing file gives no value or false.
 */
#include "platform/core/FatAttributes.h"
#include "platform/core/FatRecords.h"
#include "platform/core/Text.h"

#include "support/FatMount.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

// The FAT attribute byte of files on a mounted FAT volume, and its absence elsewhere.

namespace {

using platform::ToUtf16;

TEST(FatAttributes, HiddenBecomesTheOnlyAttributeOfAFileOnAFatVolume)
{
    testsupport::FatMount volume;
    if (!volume.Mounted())
        GTEST_SKIP() << "no right to mount a FAT volume here";
    const std::string file = volume.File("Default_Folder.ini");
    // The unnamed stream is destroyed at the semicolon, so the file is written and closed before
    // its attributes are read.
    std::ofstream(file) << "[System]\n";
    const std::optional<uint8_t> before = platform::GetFatAttributes(ToUtf16(file));
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(*before, platform::kFatAttrArchive) << "a new file is marked for archiving";
    EXPECT_TRUE(platform::SetFatHidden(ToUtf16(file)));
    EXPECT_EQ(platform::GetFatAttributes(ToUtf16(file)), platform::kFatAttrHidden);
    EXPECT_FALSE(platform::SetFatHidden(ToUtf16(volume.File("missing.ini"))));
}

TEST(FatAttributes, FilesElsewhereHaveNoneAndAreLeftAlone)
{
    testsupport::TempDir dir;
    const std::string file = dir.File("Default_Folder.ini");
    std::ofstream(file) << "[System]\n";
    EXPECT_FALSE(platform::GetFatAttributes(ToUtf16(file)).has_value());
    EXPECT_FALSE(platform::SetFatHidden(ToUtf16(file)));
    EXPECT_FALSE(platform::GetFatAttributes(ToUtf16(dir.File("missing.ini"))).has_value());
}

}  // namespace
