/*
 * Checks when a copy of the sensor samples is kept. TakeInfo copies the player's record, and
 * TakeBlock, which gets a bare pointer without a length, keeps the bytes only while the player's
 * own record still agrees with that copy. The record is looked at again with each block, so it has
 * to stay alive between the calls.
 */
#include "main/KeptGSensorBlock.h"

#include <gtest/gtest.h>

#include <cstring>

// The samples are kept only while the player's information record still describes them.

namespace {

TEST(KeptGSensorBlock, ABlockIsKeptOnlyWhileThePlayersRecordGivesItsLength)
{
    const GSENSOR_VALENTRY samples[2] = {{0, 1, 2, 512}, {15, -3, 4, 500}};
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples);
    // The length is in bytes and covers both samples.
    GSensorInfo record{static_cast<int32_t>(sizeof samples), {1, 2, 3}};
    KeptGSensorBlock kept;

    kept.TakeBlock(bytes);
    EXPECT_FALSE(kept.HasData()) << "no information record yet";

    kept.TakeInfo(&record);
    EXPECT_EQ(kept.Info().length, record.length);
    EXPECT_EQ(kept.Info().gain[1], 2);
    kept.TakeBlock(bytes);
    ASSERT_EQ(kept.Data().size(), sizeof samples);
    EXPECT_EQ(std::memcmp(kept.Data().data(), samples, sizeof samples), 0);

    // Changes the player's record but not the copy, so the lengths differ and the samples held
    // before go as well.
    record.length = static_cast<int32_t>(sizeof samples[0]);  // the player opened another recording
    kept.TakeBlock(bytes);
    EXPECT_FALSE(kept.HasData());
    EXPECT_EQ(kept.Info().length, static_cast<int32_t>(sizeof samples)) << "the copy stays as it was taken";

    // Copy and record agree again, so the null block alone leaves nothing kept.
    kept.TakeInfo(&record);
    kept.TakeBlock(nullptr);
    EXPECT_FALSE(kept.HasData());
}

TEST(KeptGSensorBlock, ForgettingLeavesNoSamplesAndNoLength)
{
    const GSENSOR_VALENTRY samples[1] = {{0, 1, 2, 3}};
    GSensorInfo record{static_cast<int32_t>(sizeof samples), {1, 1, 1}};
    KeptGSensorBlock kept;
    kept.TakeInfo(&record);
    kept.TakeBlock(reinterpret_cast<const uint8_t*>(samples));
    ASSERT_TRUE(kept.HasData());
    kept.Forget();
    EXPECT_FALSE(kept.HasData());
    EXPECT_EQ(kept.Info().length, 0);
    // The player's record is unchanged, so only the forgotten length can refuse this block.
    kept.TakeBlock(reinterpret_cast<const uint8_t*>(samples));
    EXPECT_FALSE(kept.HasData()) << "a block after a close has no length to be kept with";
}

}  // namespace
