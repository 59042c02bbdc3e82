#include "app/LangStrings.h"

#include "platform/core/StringTable.h"

#include <gtest/gtest.h>

namespace {

class LangStringsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& tables = platform::StringTable::Instance();
        tables.Clear();
        tables.RegisterText(1033, "101\tOpen\n102\tPlay\n1032\tSel All\n");
        tables.RegisterText(1041, "101\t開く\n102\t再生\n266\tランタイムがありません\n");
        tables.RegisterText(1031, "101\tÖffnen\n");
        tables.RegisterText(1028, "101\t開啟\n");
        tables.RegisterText(2052, "101\t打开\n");
        tables.RegisterText(10, "101\tAbrir\n");
        tables.Register(1031, 103, u"");
    }
    void TearDown() override { platform::StringTable::Instance().Clear(); }
};

TEST_F(LangStringsTest, LanguagesReadTheirTableOrTheNearestOne)
{
    struct Case {
        uint16_t language;
        uint16_t table;
    };
    const Case cases[] = {
        {1041, 1041},                // Japanese has its own
        {1033, 1033}, {2057, 1033},  // British English: the primary language's default region
        {3076, 1028},                // Chinese (Hong Kong): the default region of Chinese
        {2052, 2052}, {3082, 10},    // Spanish (Spain, modern sort): the table without a region
        {1054, 1033},                // Thai: no table of that language at all
        {0, 1033},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TableLanguageFor(c.language), c.table) << c.language;
}

TEST_F(LangStringsTest, MissingTextsComeFromEnglish)
{
    EXPECT_EQ(LoadLangStringFor(1041, 101), u"開く");
    EXPECT_EQ(LoadLangStringFor(1031, 101), u"Öffnen");
    EXPECT_EQ(LoadLangStringFor(1031, 102), u"Play");      // missing in German
    EXPECT_EQ(LoadLangStringFor(1041, 1032), u"Sel All");  // English only
    EXPECT_EQ(LoadLangStringFor(2057, 102), u"Play");
    EXPECT_EQ(LoadLangStringFor(1033, 266), u"");  // Japanese only: nothing in English
    EXPECT_EQ(LoadLangStringFor(1041, 266), u"ランタイムがありません");
    EXPECT_EQ(LoadLangStringFor(1031, 103), u"");  // present but empty stays empty
    EXPECT_EQ(LoadLangStringFor(1033, 99999), u"");
}

}  // namespace
