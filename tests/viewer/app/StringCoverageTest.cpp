/*
 * Checks the viewer's string tables across its languages: which ids each table holds, and whether
 * translations keep what the code relies on. The fixture reloads the shared table set for each
 * test, and IdsOf turns one language's table into a set of ids to compare with English.
 * Conversions and LineBreaks reduce a text to the parts that must match between languages.
 * Conversions has a test of its own, since the translation check is only as good as that parser.
 */
#include "ViewerLanguages.h"

#include "HostStrings.h"
#include "platform/core/StringTable.h"
#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

using namespace viewer_strings;

namespace {

class ViewerStringsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tables().Clear();
        RegisterHostStringTables();
    }
    void TearDown() override { Tables().Clear(); }

    static platform::StringTable& Tables() { return platform::StringTable::Instance(); }

    // Probes each id from 0 to kLastId, so an entry above that limit goes unnoticed by the tests
    // built on this set. An entry counts if Find returns one, whatever its text.
    static std::set<uint32_t> IdsOf(uint16_t language)
    {
        std::set<uint32_t> ids;
        for (uint32_t id = 0; id <= kLastId; ++id)
            if (Tables().Find(language, id))
                ids.insert(id);
        return ids;
    }
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsFlag(char c)
{
    return std::string_view("-+ #0").find(c) != std::string_view::npos;
}

// The printf conversions of a text in order ("%%" is a plain percent sign, not a conversion).
std::vector<std::string> Conversions(const std::u16string& wide)
{
    // In UTF-8 the bytes of a non-ASCII character are all 0x80 or above, so the byte-wise search
    // for '%' and letters cannot match inside one.
    const std::string text = platform::ToUtf8(wide);
    static const std::string kLetters = "diouxXcseEfgGpSC";
    std::vector<std::string> found;
    for (size_t at = text.find('%'); at != std::string::npos; at = text.find('%', at)) {
        size_t end = at + 1;
        // Flags, width and precision are skipped as one run without checking their order; the
        // whole run ends up in the result, so "%02d" and "%2d" still differ.
        while (end < text.size() && (IsFlag(text[end]) || IsDigit(text[end]) || text[end] == '.'))
            ++end;
        // Longer prefixes come first: with "l" tried before "ll", "%lld" would stop at the second
        // l and count as stray. At the end of the text compare sees an empty rest and matches
        // nothing.
        for (const char* size : {"I64", "ll", "l", "h"})
            if (text.compare(end, std::char_traits<char>::length(size), size) == 0) {
                end += std::char_traits<char>::length(size);
                break;
            }
        // Only two adjacent signs make a plain percent; in "% %d" the first is stray and the
        // second starts a conversion.
        if (end < text.size() && text[end] == '%' && end == at + 1) {
            at = end + 1;
            continue;
        }
        const bool isConversion = end < text.size() && kLetters.find(text[end]) != std::string::npos;
        found.push_back(isConversion ? text.substr(at, end - at + 1) : "% (stray)");
        // After a stray sign the scan resumes at the character that stopped it, which may itself
        // be a '%'.
        at = end + (isConversion ? 1 : 0);
    }
    return found;
}

size_t LineBreaks(const std::u16string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), u'\n'));
}

}  // namespace

TEST(ViewerStringConversions, FindsConversionsInOrderAndStrayPercentSigns)
{
    struct Case {
        std::u16string text;
        std::vector<std::string> conversions;
    };
    const Case cases[] = {
        {u"Please make sure your disk is %c:\\ .", {"%c"}},
        {u"%s%d kB/sec  %s%d kB/sec", {"%s", "%d", "%s", "%d"}},
        {u"%02d-%03d %I64d %1.2f %lu", {"%02d", "%03d", "%I64d", "%1.2f", "%lu"}},
        {u"100%% done", {}},
        {u"100 % done", {"% d"}},  // a spaced percent sign still reads as a conversion
        {u"5%.", {"% (stray)"}},
        {u"ends in %", {"% (stray)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Conversions(c.text), c.conversions) << platform::ToUtf8(c.text);
}

TEST_F(ViewerStringsTest, EveryLanguageHasItsTable)
{
    for (uint16_t language : kLanguages)
        EXPECT_TRUE(Tables().HasLanguage(language)) << language;
}

TEST_F(ViewerStringsTest, SharedIdsWithAnEnglishTextHaveATextInEveryLanguage)
{
    const std::set<uint32_t> english = IdsOf(kEnglish);
    size_t shared = 0;
    for (uint32_t id : SharedIds()) {
        // Shared ids without an English text are not required of the other languages either.
        if (!english.count(id))
            continue;
        ++shared;
        for (uint16_t language : kLanguages) {
            const auto text = Tables().Find(language, id);
            EXPECT_TRUE(text && !text->empty()) << "language " << language << ", id " << id;
        }
    }
    EXPECT_GT(shared, 100u);  // the English table itself was read
}

TEST_F(ViewerStringsTest, TablesHoldOnlyIdsEnglishHas)
{
    const std::set<uint32_t> english = IdsOf(kEnglish);
    // Shows that English does hold 1032, so its absence from the other tables below means
    // something.
    EXPECT_TRUE(english.count(1032));
    for (uint16_t language : kLanguages) {
        if (language == kEnglish)
            continue;
        for (uint32_t id : IdsOf(language))
            EXPECT_TRUE(english.count(id)) << "language " << language << ", id " << id;
        EXPECT_FALSE(Tables().Find(language, 1032)) << language;  // English only
    }
}

// The texts about a map without its web view are this system's, in every language.
TEST_F(ViewerStringsTest, JapaneseHasEveryEnglishIdButOneAndEveryLanguageTheWebViewTexts)
{
    // One comparison checks both directions: 1032 must be absent from Japanese and every other
    // English id present.
    for (uint32_t id : IdsOf(kEnglish))
        EXPECT_EQ(Tables().Find(kJapanese, id).has_value(), id != 1032) << id;
    for (uint32_t id : {266u, 267u}) {
        for (uint16_t language : kLanguages) {
            const std::u16string text = Tables().Load(language, id);
            EXPECT_FALSE(text.empty()) << "language " << language << ", id " << id;
            EXPECT_EQ(text.find(u"WebView2"), std::u16string::npos) << "language " << language << ", id " << id;
        }
    }
}

TEST_F(ViewerStringsTest, TranslationsKeepConversionsAndLineBreaks)
{
    for (uint32_t id : IdsOf(kEnglish)) {
        const std::u16string english = Tables().Load(kEnglish, id);
        for (uint16_t language : kLanguages) {
            const auto text = Tables().Find(language, id);
            // Gaps are left to the coverage tests; here only texts that exist are compared.
            if (!text)
                continue;
            // Order counts as well as kind, because printf arguments are matched by position: a
            // translation that swapped "%s" and "%d" would read the wrong arguments.
            EXPECT_EQ(Conversions(*text), Conversions(english)) << "language " << language << ", id " << id;
            EXPECT_EQ(LineBreaks(*text), LineBreaks(english)) << "language " << language << ", id " << id;
        }
    }
}

// The comparison is exact, down to spelling, spaces and punctuation, so an edit to one of these
// texts in the tables needs the same edit here.
TEST_F(ViewerStringsTest, TextsTheWindowsQuoteStandAsQuoted)
{
    struct Case {
        uint16_t language;
        uint32_t id;
        std::u16string text;
    };
    const Case cases[] = {
        {kEnglish, 124, u"Fram Rate :"},
        {kEnglish, 174, u" -Locked"},
        {kEnglish, 175, u" -Repairable"},
        {kEnglish, 161, u"Sel All"},
        {kEnglish, 314, u"Please make sure your disk is %c:\\ ."},
        {kEnglish, 321, u"Wrong password !!\""},
        {kEnglish, 323,
         u"Remove format finished and this program will close.\n\n"
         u"Please remove the SD card, and then re-plug in."},
        {kEnglish, 339, u"Speed : "},
        {kEnglish, 411, u"&About PVX Viewer"},
        {kJapanese, 132, u"読み取り速度："},
        {kJapanese, 133, u"書き込み速度："},
        {kJapanese, 353, u"ディスクの容量を確認してください。"},
        {kJapanese, 314, u"ディスクが%c:\\であることを確認してください。"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tables().Load(c.language, c.id), c.text) << "language " << c.language << ", id " << c.id;
}

// A reverse search limited to position 0 can match only at the very start, which makes it a prefix
// test.
TEST_F(ViewerStringsTest, RowSuffixesKeepTheirSeparatorInEveryLanguage)
{
    // A group's row reads "007 -Locked": the suffix is appended to the number, and the jobs
    // find it past the start of the row text and cut it off again.
    for (uint16_t language : kLanguages)
        for (uint32_t id : {174u, 175u})
            EXPECT_EQ(Tables().Load(language, id).rfind(u" -", 0), 0u) << "language " << language << ", id " << id;
}

TEST_F(ViewerStringsTest, FrameRateLabelEndsInAColonTheGridTitleCanDrop)
{
    // The recording grid titles its frame-rate column with this label less its last character.
    for (uint16_t language : kLanguages) {
        const std::u16string label = Tables().Load(language, 124);
        // Guards back() against an empty label and ensures something is left once the colon is
        // dropped. The full-width colon is a single UTF-16 unit, so cutting one character removes
        // either form.
        ASSERT_GT(label.size(), 1u) << language;
        EXPECT_TRUE(label.back() == u':' || label.back() == u'：') << language;
    }
}
