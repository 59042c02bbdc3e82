/*
 * Checks that a page buffer is aligned, zeroed, movable and rounded up, and that page requests of
 * 0 or SIZE_MAX give null.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/core/PageBuffer.h"

using namespace platform;

TEST(PageBuffer, IsPageAlignedZeroedAndWholeSectors)
{
    // 700 rounds up to two 512-byte sectors.
    PageBuffer buffer(700);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.data()) % kPageSize, 0u);
    EXPECT_EQ(buffer.size(), 1024u);
    for (size_t i = 0; i < buffer.size(); ++i)
        ASSERT_EQ(buffer.data()[i], 0);
    PageBuffer moved(std::move(buffer));
    EXPECT_FALSE(buffer);
    EXPECT_EQ(moved.size(), 1024u);
    EXPECT_EQ(AllocPages(0), nullptr);
    EXPECT_EQ(AllocPages(SIZE_MAX), nullptr);
}
