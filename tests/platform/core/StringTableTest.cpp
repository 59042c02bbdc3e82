/*
 * Feeds the string table one text and checks which lines become entries and how escapes and line
 * ends come out.
 */
#include <gtest/gtest.h>

#include "platform/core/StringTable.h"

using namespace platform;

TEST(StringTable, ParsesTableTextWithEscapesAndComments)
{
    StringTable& table = StringTable::Instance();
    table.RegisterText(9999, "# comment\n10\tfirst\r\n11\ta\\tb\\nc\\\\d\nnot a line\n12x\tbad id\n13\t\n");
    EXPECT_EQ(table.Load(9999, 10), u"first");
    EXPECT_EQ(table.Load(9999, 11), u"a\tb\nc\\d");
    EXPECT_FALSE(table.Find(9999, 12).has_value());
    ASSERT_TRUE(table.Find(9999, 13).has_value());
    EXPECT_EQ(*table.Find(9999, 13), u"");
    // Load gives an empty string for an absent id too, so only Find tells it from entry 13, which
    // is present but empty.
    EXPECT_EQ(table.Load(9999, 14), u"");
    EXPECT_EQ(table.Load(9998, 10), u"");
    EXPECT_TRUE(table.HasLanguage(9999));
    EXPECT_FALSE(table.HasLanguage(9998));
}
