#include <gtest/gtest.h>

#include "platform/core/File.h"
#include "platform/core/FindFile.h"
#include "platform/core/Text.h"
#include "support/TempDir.h"

#include <fstream>

using namespace platform;

namespace {

// Names as the file system may hold them: each goes to wide text and back to the same bytes.
TEST(FileNameBytes, EveryByteSequenceComesBackUnchanged)
{
    const std::string names[] = {
        "PICT0001.AVI",
        "trip.2026/\xE8\xAA\xAD.avi",  // well-formed UTF-8
        "caf\xE9.avi",                 // Latin-1
        "\xFF\xFE",                    // bytes that never begin a sequence
        "\xC0\x80",                    // an overlong zero
        "\xED\xA0\x80",                // a surrogate written as UTF-8
        "\xE3\x81",                    // a sequence cut short at the end
        "\xF4\x90\x80\x80",            // beyond U+10FFFF
        "\xED\xB2\x80",                // an escape character itself, written as UTF-8
        "a\xF0\x9F\x98\x80"
        "b",  // a character outside the basic plane
    };
    for (const std::string& name : names)
        EXPECT_EQ(ToUtf8(ToUtf16(name)), name) << name;
}

TEST(FileNameBytes, WellFormedNamesReadAsTheirTextAndOtherBytesAsEscapes)
{
    EXPECT_EQ(ToUtf16("\xE8\xAA\xAD.avi"), u"\u8aad.avi");
    EXPECT_EQ(ToUtf16("caf\xE9"), u"caf\xDCE9");
    EXPECT_EQ(ToUtf16("\xE3\x81"
                      "a"),
              u"\xDCE3\xDC81"
              u"a");
    EXPECT_EQ(ToUtf8(u"\u8aad"), "\xE8\xAA\xAD");
    EXPECT_EQ(ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80") << "a pair whose low half looks like an escape";
}

TEST(FileNameBytes, AFileWhoseNameIsNotUtf8IsListedFoundAndOpened)
{
    testsupport::TempDir dir;
    const std::string bytes = dir.File("caf\xE9.avi");
    std::ofstream(bytes) << "recording";

    std::vector<FoundFile> entries;
    ASSERT_TRUE(ListFolder(ToUtf16(dir.File("")), &entries));
    ASSERT_EQ(entries.size(), 1u);
    const std::u16string path = ToUtf16(dir.File("")) + entries.front().name;
    EXPECT_EQ(ToUtf8(path), bytes);
    const std::optional<FoundFile> found = FindFile(path);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size, 9u);
    FILE* file = OpenFile(path, u"rb");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
}

}  // namespace
