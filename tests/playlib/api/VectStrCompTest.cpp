/*
 * Exercises a list that packs its strings end to end in one byte block and keeps an offset and a
 * length for each entry. The first test appends three entries and checks the raw fields and one
 * lookup. The second passes bad indexes, lengths and pointers and expects the list to stay as it
 * was.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "api/VectStrComp.h"

TEST(VectStrComp, AppendsKeepOffsetsLengthsAndOneBlock)
{
    VectStrComp* list = VectStrCompNew();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->data, nullptr);
    ASSERT_TRUE(VectStrCompAdd(list, "abc", 3));
    ASSERT_TRUE(VectStrCompAdd(list, nullptr, 0));
    ASSERT_TRUE(VectStrCompAdd(list, "defgh", 5));
    EXPECT_EQ(list->count, 3);
    EXPECT_EQ(list->offsets[0], 0);
    // The empty entry takes no bytes, so entries 1 and 2 both start at 3 and only their lengths
    // tell them apart.
    EXPECT_EQ(list->offsets[1], 3);
    EXPECT_EQ(list->offsets[2], 3);
    EXPECT_EQ(list->lengths[0], 3);
    EXPECT_EQ(list->lengths[1], 0);
    EXPECT_EQ(list->lengths[2], 5);
    EXPECT_EQ(std::memcmp(list->data, "abcdefgh", 8), 0);

    int32_t length = -1;
    EXPECT_EQ(VectStrCompItem(list, 2, &length), list->data + 3);
    EXPECT_EQ(length, 5);
    VectStrCompFree(list);
}

TEST(VectStrComp, RefusesWhatWouldBreakTheList)
{
    VectStrComp* list = VectStrCompNew();
    ASSERT_TRUE(VectStrCompAdd(list, "x", 1));
    int32_t length = 99;
    for (int32_t index : {-1, 1, 1000}) {
        EXPECT_EQ(VectStrCompItem(list, index, &length), nullptr) << index;
        EXPECT_EQ(length, 0);
    }
    EXPECT_EQ(VectStrCompItem(nullptr, 0, nullptr), nullptr);
    EXPECT_FALSE(VectStrCompAdd(list, "y", -1));
    EXPECT_FALSE(VectStrCompAdd(list, nullptr, 4));
    EXPECT_FALSE(VectStrCompAdd(nullptr, "y", 1));
    EXPECT_EQ(list->count, 1);
    VectStrCompFree(list);
    VectStrCompFree(nullptr);
}
