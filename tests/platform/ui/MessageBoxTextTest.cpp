/*
 * Checks how text for a message box is shortened: unbroken runs such as long paths lose their
 * middle to an ellipsis, while short words, blanks and line ends stay. ShortenLongRuns cuts to a
 * given length, and FitLongRuns repeats the cut with smaller lengths until the caller's measure
 * accepts the text or the least length is reached.
 */
#include "platform/ui/MessageBoxText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::FitLongRuns;
using platform::ShortenLongRuns;

// Counts the bytes that do not continue a UTF-8 character, those not of the form 10xxxxxx. The
// ellipsis takes three bytes but counts as one.
size_t Characters(const std::string& utf8)
{
    size_t count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

TEST(MessageBoxText, LongRunsAreShortenedInTheMiddleAndTheWordsAroundThemKept)
{
    // keep counts the characters left, without the ellipsis. With 10, the path keeps its first
    // five, "/medi", and its last five, ".avi:", as the colon belongs to the run; an odd 5 splits
    // into 2 and 3.
    const struct {
        const char* what;
        std::string text;
        size_t keep;
        std::string shortened;
    } cases[] = {
        {"a path", "Cannot open /media/card/abcdefghijklmnop.avi: No such file", 10,
         "Cannot open /medi\u2026.avi: No such file"},
        {"runs of at most keep stay", "one two three", 5, "one two three"},
        {"every long run, blanks and line ends kept", "aaaaaaaa\n\tbbbbbbbb  c", 4, "aa\u2026aa\n\tbb\u2026bb  c"},
        {"an odd keep keeps more of the end", "123456789", 5, "12\u2026789"},
        {"characters, not bytes", "\u3042\u3044\u3046\u3048\u304a\u304b\u304d", 4, "\u3042\u3044\u2026\u304b\u304d"},
        {"empty", "", 4, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShortenLongRuns(c.text, c.keep), c.shortened) << c.what;
}

// The box's measure decides: a text that fits stays as it is, one that does not loses the middle
// of its path until it fits, and the reason after the path is there whole.
TEST(MessageBoxText, AFourThousandBytePathGivesWayToTheReason)
{
    const std::string reason = "The file cannot be read: No such file or directory.";
    const std::string path = "/media/card/" + std::string(4000, 'x') + "/PICT0001.AVI";
    const std::string text = "Cannot open " + path + "\n" + reason;
    constexpr size_t kRoom = 200;
    int measures = 0;
    const std::string fitted = FitLongRuns(text, [&measures](const std::string& tried) {
        ++measures;
        return Characters(tried) <= kRoom;
    });
    EXPECT_LE(Characters(fitted), kRoom);
    // The 24 characters are "Cannot open " and "/media/card/", twelve each.
    EXPECT_EQ(fitted.substr(0, 24), "Cannot open /media/card/");
    EXPECT_NE(fitted.find("\u2026"), std::string::npos);
    const std::string end = "/PICT0001.AVI\n" + reason;
    ASSERT_GE(fitted.size(), end.size());
    EXPECT_EQ(fitted.substr(fitted.size() - end.size()), end);
    // Dropping one character at a time from the path of 4025 would take more than 3800 tries.
    EXPECT_LT(measures, 30) << "each try keeps a share of the last, not one character less";

    EXPECT_EQ(FitLongRuns(text, [](const std::string&) { return true; }), text);
    // A measure that refuses everything must still end, at 32 characters a run.
    const std::string least = FitLongRuns(text, [](const std::string&) { return false; });
    EXPECT_EQ(least, ShortenLongRuns(text, 32)) << "a run keeps its start and end however small the box";
    const std::string words = "Unabhängigkeitserklärungen " + std::string(40, 'y') + " werden gelesen.";
    EXPECT_EQ(FitLongRuns(words, [](const std::string&) { return false; }),
              "Unabhängigkeitserklärungen " + std::string(16, 'y') + "\u2026" + std::string(16, 'y') +
                  " werden gelesen.")
        << "only runs longer than 32 characters are cut";
}

}  // namespace
