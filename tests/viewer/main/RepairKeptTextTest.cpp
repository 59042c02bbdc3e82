/*
 * Compares the whole sentence built from a repair's figures with literal text, in English and in
 * German. The wording comes from a string table shared by the process, so the fixture fills that
 * table before a test and empties it afterwards. One list of cases drives the check, and the name
 * of a case is traced so that a failure tells which one it was.
 */
#include "HostStrings.h"
#include "app/LangStrings.h"
#include "main/RepairKeptText.h"

#include "platform/core/StringTable.h"

#include <gtest/gtest.h>

// The viewer's line about what a repair kept of a recording, read from the real string tables:
// the clauses each where they have something to say, and the seconds as the language writes them.

namespace {

class RepairKeptTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing first keeps strings that an earlier test registered from mixing with the host's
        // tables.
        platform::StringTable::Instance().Clear();
        RegisterHostStringTables();
    }
    void TearDown() override { platform::StringTable::Instance().Clear(); }
};

TEST_F(RepairKeptTextTest, EachClauseStandsOnlyWhereItHasSomethingToSayInTheLanguagesWords)
{
    struct Case {
        const char* what;
        uint16_t language;
        WzRepairKept kept;
        const char16_t* line;
    };
    // The last figure, not the byte position before it, decides whether the clause on sectors
    // behind appears: byte 1315840 with 0 sectors prints none, byte 0 with 3 sectors does. A
    // single frame lasts 1 / 30.0 = 0.0333 s and reads 0.03.
    const Case cases[] = {
        {"kept only",
         kEnglishLanguage,
         {0, 249, 30, 8.3, 8, 0, 0, 0, 1315840, 0},
         u"The recording of T was repaired. Frames kept: 249 (8.30 s); sound kept: 8 s."},
        {"damage and sectors behind",
         kEnglishLanguage,
         {0, 1, 30, 1 / 30.0, 0, 2, 1, 1, 1024, 6669},
         u"The recording of T was repaired. Frames kept: 1 (0.03 s); sound kept: 0 s. Unreadable sectors crossed: 2; "
         u"frames lost in them: 1; sound lost in them: 1 s. Sectors behind byte 1024 not added, as they are not this "
         u"recording's chunks: 6669."},
        {"German seconds with a decimal comma, one decimal from 10 s on",
         1031,
         {0, 309, 30, 10.3, 10, 0, 0, 0, 0, 3},
         u"Die Aufnahme von T wurde repariert. Erhaltene Bilder: 309 (10,3 s); erhaltener Ton: 10 s. Nicht "
         u"aufgenommene Sektoren hinter Byte 0, da sie keine Blöcke dieser Aufnahme sind: 3."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(RepairKeptLine(LangStringsOf(c.language), u"T", c.kept), c.line);
    }
}

}  // namespace
