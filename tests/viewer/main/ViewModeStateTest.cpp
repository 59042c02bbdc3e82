/*
 * Tests the view mode and the display switches as plain values. A change of mode stores the mode
 * being left and drops the overflow, while a request for the current mode leaves everything as it
 * is.
 */
#include "main/ViewModeState.h"

#include <gtest/gtest.h>

// The main window's view state, apart from any window.

namespace {

TEST(ViewModeState, AChangeRemembersTheModeItLeavesAndForgetsTheOverflow)
{
    // The state refers to this very table and does not copy it, as the address check shows, so the
    // table is declared first and outlives it.
    UiLayoutTable table;
    ViewModeState state(table);
    EXPECT_EQ(state.ViewMode(), 2);
    EXPECT_EQ(state.PrevViewMode(), 2);
    EXPECT_EQ(&state.Table(), &table);

    state.SetOverflow(40, 30);
    EXPECT_FALSE(state.ChangeTo(2)) << "the current mode again";
    EXPECT_EQ(state.PrevViewMode(), 2);
    EXPECT_TRUE(state.Overflows()) << "a change to the current mode keeps the overflow";

    // Mode 0 is the large one. The earlier refused change must not have altered the remembered
    // mode, which is still 2.
    EXPECT_TRUE(state.ChangeTo(0));
    EXPECT_TRUE(state.IsLarge());
    EXPECT_EQ(state.PrevViewMode(), 2);
    EXPECT_FALSE(state.Overflows());
    EXPECT_EQ(state.OverWidth(), 0);
    EXPECT_EQ(state.OverHeight(), 0);

    EXPECT_TRUE(state.ChangeTo(1));
    EXPECT_EQ(state.ViewMode(), 1);
    EXPECT_EQ(state.PrevViewMode(), 0);
}

TEST(ViewModeState, TheSwitchesToggleAndTheChannelGoesRound)
{
    UiLayoutTable table;
    ViewModeState state(table);
    EXPECT_TRUE(state.KeepAspect());
    // A toggle returns the new value, not the one before: the aspect starts on, so the first call
    // gives false.
    EXPECT_FALSE(state.ToggleKeepAspect());
    EXPECT_TRUE(state.ToggleKeepAspect());
    EXPECT_FALSE(state.Rotated());
    EXPECT_TRUE(state.ToggleRotation());
    EXPECT_FALSE(state.ToggleRotation());
    EXPECT_FALSE(state.FullScreen());
    std::vector<int> channels;
    for (int i = 0; i < 4; ++i)
        channels.push_back(state.NextChannel());
    // Three channels go round from 0, so the fourth step is at 1 again.
    EXPECT_EQ(channels, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(state.Channel(), 1);
}

}  // namespace
