/*
 * Follows the small states the views share through calls in the order in which they matter. The
 * fix count, the pending seek with its early-data mark, the two show-info values, the map choice
 * and the current GPS sample are each tested alone, on a fresh object from the fixture. Many
 * checks sit between two calls, so moving a call changes what they prove.
 */
#include "main/ViewCoordination.h"

#include <gtest/gtest.h>

// The rules of what the main window shares with the map and the graph, free of any window.

namespace {

class ViewCoordinationTest : public testing::Test {
protected:
    LibraryExportTable m_library{};
    ViewCoordination m_views{m_library};
};

TEST_F(ViewCoordinationTest, OnlyTheFirstTwoFixesAreCountedAndAMissedFixEndsTheWait)
{
    EXPECT_TRUE(m_views.AwaitingFix());
    // The wait ends with the first fix, yet the second is still accepted. The third is refused and
    // leaves the count at 2.
    EXPECT_TRUE(m_views.TakeFirstFix());
    EXPECT_FALSE(m_views.AwaitingFix());
    EXPECT_TRUE(m_views.TakeFirstFix());
    EXPECT_FALSE(m_views.TakeFirstFix()) << "a third fix decides nothing more";
    EXPECT_EQ(m_views.ValidFixCount(), 2);

    m_views.ResetFixCount();  // another recording
    EXPECT_TRUE(m_views.AwaitingFix());
    // Ending the wait uses up one of the two places, which is why only one more fix is taken
    // afterwards.
    m_views.EndFixWait();
    EXPECT_FALSE(m_views.AwaitingFix());
    EXPECT_TRUE(m_views.TakeFirstFix()) << "a missed fix counts as the first";
    EXPECT_FALSE(m_views.TakeFirstFix());
}

TEST_F(ViewCoordinationTest, GSensorDataIsEarlyOnlyWhenNoSeekWaitsForIt)
{
    m_views.StartSeek();
    EXPECT_TRUE(m_views.SeekPending());
    // Data that arrives during a seek settles the seek and is not marked early; the same call with
    // no seek pending sets the mark.
    m_views.TakeGSensorData();
    EXPECT_FALSE(m_views.SeekPending());
    EXPECT_FALSE(m_views.GDataEarly()) << "the data of the recording sought";

    m_views.TakeGSensorData();
    EXPECT_TRUE(m_views.GDataEarly()) << "nothing was sought";
    m_views.StartSeek();
    EXPECT_FALSE(m_views.GDataEarly()) << "a new seek forgets it";

    // Ending the seek by itself clears the pending state, so the data that follows finds nothing
    // waiting and counts as early.
    m_views.EndSeek();  // the player reported the recording before its data
    m_views.TakeGSensorData();
    EXPECT_TRUE(m_views.GDataEarly());
}

TEST_F(ViewCoordinationTest, ShowingTheMapSetsBothShowInfoValuesTheSettingsOnlyTheMaps)
{
    m_views.SetMapShowInfo(5);
    EXPECT_EQ(m_views.MapShowInfo(), 5);
    EXPECT_EQ(m_views.ShowInfoCopy(), 0) << "a state read from the settings does not permit the highlight";

    m_views.SetShowInfo(5);
    EXPECT_EQ(m_views.ShowInfoCopy(), 5);
    m_views.SetShowInfo(0);
    EXPECT_EQ(m_views.MapShowInfo(), 0);
    EXPECT_EQ(m_views.ShowInfoCopy(), 0);
}

TEST_F(ViewCoordinationTest, TheMapChoiceChangesOnlyToAnotherChoice)
{
    // The choice starts at 0, so choosing 0 is no change. The result tells the caller whether
    // anything changed.
    EXPECT_FALSE(m_views.SelectMap(0));
    EXPECT_TRUE(m_views.SelectMap(1));
    EXPECT_EQ(m_views.MapSelect(), 1);
    EXPECT_FALSE(m_views.SelectMap(1));
}

TEST_F(ViewCoordinationTest, StartsWithNoSampleAndAnUnknownRo1State)
{
    // A time of -1 marks that there is no sample; ForgetGps goes back to the same mark.
    EXPECT_EQ(int32_t{m_views.GpsCur().time}, -1);
    EXPECT_EQ(uint8_t{m_views.GpsCur().valid}, 0);
    EXPECT_EQ(m_views.Ro1State(), -1);

    m_views.SetGpsCur(_GpsValEntry{7, 1, 35.0, 139.0, 40.0, 90.0});
    EXPECT_EQ(int32_t{m_views.GpsCur().time}, 7);
    m_views.ForgetGps();
    EXPECT_EQ(int32_t{m_views.GpsCur().time}, -1);
}

}  // namespace
