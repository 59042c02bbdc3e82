/*
 * Checks the texts drawn over the picture: the label for each speed value and the shortening of
 * long file names.
 */
#include "control/OsdLabels.h"

#include <gtest/gtest.h>

TEST(OsdLabels, SpeedValuesNameTheirFactor)
{
    const std::pair<int32_t, std::u16string> cases[] = {
        {2, u"X2"},   {3, u"X3"},   {4, u"X4"}, {5, u"X5"}, {6, u"X1/2"}, {7, u"X1/3"},
        {8, u"X1/4"}, {9, u"X1/5"}, {1, u""},   {0, u""},   {10, u""},    {-1, u""},
    };
    for (const auto& [value, label] : cases)
        EXPECT_EQ(SpeedLabelText(value), label) << value;
}

TEST(OsdLabels, LongSavedNamesKeepTheirEnd)
{
    const std::u16string forty = u"/media/card/shots/20200101-12-00-00.jpg!";
    ASSERT_EQ(forty.size(), 40u);
    // Of 40 characters the last 34 stay, and the two dots make 36.
    EXPECT_EQ(NoticeName(forty), u".." + forty.substr(6));
    EXPECT_EQ(NoticeName(forty).size(), 36u);
    const std::u16string thirtyFour(34, u'a');
    EXPECT_EQ(NoticeName(thirtyFour), thirtyFour);
    // One character over the limit: 35 become 36, longer than the name itself.
    EXPECT_EQ(NoticeName(thirtyFour + u"b"), u".." + std::u16string(33, u'a') + u"b");
    EXPECT_EQ(NoticeName(u""), u"");
}
