/*
 * Checks the stored form of the string table files, one per entry of kLanguages. ReadTableFile
 * loads a file's raw bytes; the test then judges the content as a whole (encoding, line ends) and
 * after that each line as id, tab and text. The helpers only answer yes or no, so each failure is
 * reported in the test, under the language's number.
 */
#include "ViewerLanguages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

using namespace viewer_strings;

namespace {

std::string ReadTableFile(uint16_t language)
{
    // Language 1041 reads 1041.txt. A file that does not open gives an empty string, which the
    // test's first assertion catches.
    const std::string path = std::string(VIEWER_STRINGS_DIR) + "/" + std::to_string(language) + ".txt";
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// Length of the UTF-8 sequence that starts at text[at], 0 when it is not a well-formed one.
size_t Utf8SequenceLength(const std::string& text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    // The lead byte's top bits give the length: 0xE2 >> 4 is 0xE, so 3. A continuation byte such
    // as 0x80 fits no row and gives 0.
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    // Must precede the loop, which would otherwise read past the end of a cut-off sequence.
    if (length == 0 || at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
    return length;
}

bool IsUtf8(const std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8SequenceLength(text, at);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

// A text may hold only the three escapes the loader knows; any other backslash would lose itself.
bool HasOnlyKnownEscapes(const std::string& text)
{
    // Stepping by two skips the escaped character, so the second backslash of a pair does not
    // start an escape of its own.
    for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 2))
        if (at + 1 >= text.size() || std::string("nt\\").find(text[at + 1]) == std::string::npos)
            return false;
    return true;
}

}  // namespace

TEST(ViewerStringFiles, AreUtf8WithoutByteOrderMarkAndOneStringALineInAscendingOrder)
{
    for (uint16_t language : kLanguages) {
        SCOPED_TRACE(language);
        const std::string content = ReadTableFile(language);
        ASSERT_FALSE(content.empty());
        EXPECT_NE(content.rfind("\xEF\xBB\xBF", 0), 0u) << "byte order mark";
        EXPECT_TRUE(IsUtf8(content));
        EXPECT_EQ(content.find('\r'), std::string::npos);
        EXPECT_EQ(content.back(), '\n');
        std::istringstream lines(content);
        std::string line;
        long previous = 0;
        while (std::getline(lines, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            const size_t tab = line.find('\t');
            ASSERT_NE(tab, std::string::npos) << line;
            char* idEnd = nullptr;
            const long id = std::strtol(line.c_str(), &idEnd, 10);
            // The number must end right at the tab: "101x" before it stops strtol at the x.
            EXPECT_EQ(idEnd, line.c_str() + tab) << line;
            EXPECT_GT(id, previous) << "ids ascend without repeats: " << line;
            previous = id;
            const std::string text = line.substr(tab + 1);
            EXPECT_FALSE(text.empty()) << line;
            EXPECT_EQ(text.find('\t'), std::string::npos) << line;
            EXPECT_TRUE(HasOnlyKnownEscapes(text)) << line;
        }
    }
}
