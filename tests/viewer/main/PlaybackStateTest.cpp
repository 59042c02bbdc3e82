/*
 * Checks a PlaybackState by itself: each test makes a fresh one, sets it up through its setters
 * and then reads back what a request or a tick did to it. The returned answers matter as much as
 * the stored values, since ToggleActs, TakePlayTime and StepForward tell the caller whether to go
 * on, and the tests pair that answer with the state left behind. Order counts within a test,
 * because later checks build on the position, pause or drag flag that earlier lines left.
 */
#include "main/PlaybackState.h"

#include <gtest/gtest.h>

// The playback rules the main window keeps apart from its windows.

namespace {

TEST(PlaybackState, TheToggleNotificationActsOnlyAgainstThePlayStateItFinds)
{
    PlaybackState playback;
    playback.SetPaused(false);
    // The argument is the state being asked for, true for a pause, so a request acts only when it
    // differs from the state in force.
    EXPECT_TRUE(playback.ToggleActs(true)) << "a pause request while playing";
    EXPECT_FALSE(playback.ToggleActs(false)) << "a resume request while playing";

    playback.PauseByCommand();
    EXPECT_TRUE(playback.Paused());
    EXPECT_FALSE(playback.ToggleActs(true)) << "a pause request while paused";
    EXPECT_TRUE(playback.ToggleActs(false)) << "the command's pause may be resumed";
}

TEST(PlaybackState, TheLibrarysTimeMovesThePositionForwardOnlyUnlessForced)
{
    struct Case {
        int lastTime;
        bool forced;
        int time;
        bool follows;
    };
    const Case cases[] = {
        {10, false, 11, true}, {10, false, 10, false}, {10, false, 3, false}, {10, true, 3, true}, {-1, false, 0, true},
    };
    // Each case gets a new state, so the time remembered by one cannot decide the next. The last
    // case starts from -1, which lets time 0 count as a move forward.
    for (const Case& c : cases) {
        PlaybackState playback;
        playback.SetLastTime(c.lastTime);
        playback.SetForcePos(c.forced);
        EXPECT_EQ(playback.TakePlayTime(c.time), c.follows) << c.lastTime << " -> " << c.time;
        EXPECT_EQ(playback.LastTime(), c.time) << "the time is remembered whether followed or not";
    }
}

TEST(PlaybackState, ARestartForcesThePositionAndTheGraphUntilCleared)
{
    PlaybackState playback;
    playback.RestartAtSliderPosition();
    EXPECT_TRUE(playback.ForcePos());
    EXPECT_TRUE(playback.GSensorRestart());
    // Five below the remembered time is a step back, which only the force lets through.
    EXPECT_TRUE(playback.TakePlayTime(playback.LastTime() - 5));

    playback.ClearRestart();
    EXPECT_FALSE(playback.ForcePos());
    EXPECT_FALSE(playback.GSensorRestart());
}

TEST(PlaybackState, SteppingMovesByTheMultipliersFramesAndHoldsAtTheLastFrame)
{
    PlaybackState playback;
    playback.SetSliderMax(10);
    playback.SetPlayPos(2);
    playback.SetStepMode(kStepModeSlow);
    playback.SetStepMul(kStepMulSlow);
    EXPECT_TRUE(playback.Stepping());
    playback.StepForward();
    EXPECT_EQ(playback.PlayPos(), 3) << "slow play moves one frame a tick";

    playback.SetStepMul(kStepMulQuadruple);
    // Quadruple adds four frames a step: 3 becomes 7, then 7 + 4 = 11 is held at the slider's
    // maximum of 10 and still returns true. Only a step begun on frame 10 returns false.
    EXPECT_TRUE(playback.StepForward());
    EXPECT_EQ(playback.PlayPos(), 7);
    EXPECT_TRUE(playback.StepForward());
    EXPECT_EQ(playback.PlayPos(), 10) << "a step past the end stops on the last frame, which it shows";
    EXPECT_FALSE(playback.StepForward()) << "the step after the last frame's ends the recording";
    EXPECT_EQ(playback.PlayPos(), 10);

    playback.SetStepMul(kStepMulSlow);
    playback.SetPlayPos(9);
    EXPECT_TRUE(playback.StepForward());
    EXPECT_EQ(playback.PlayPos(), 10) << "slow play reaches the last frame";
    EXPECT_FALSE(playback.StepForward());

    playback.EndStepping();
    EXPECT_FALSE(playback.Stepping());
    EXPECT_EQ(playback.StepMul(), kStepMulNormal);
}

TEST(PlaybackState, TheDragRemembersThePlayStateOfItsFirstPressOrMove)
{
    PlaybackState playback;
    playback.SetPaused(false);
    playback.NoteDragStart();
    // The flag goes on after the first note: while it is on, NoteDragStart keeps the state already
    // noted.
    playback.SetSliderDrag(true);
    playback.SetPaused(true);  // the drag pauses the player while it seeks
    playback.NoteDragStart();
    EXPECT_FALSE(playback.DragStartPaused()) << "later moves of the same drag change nothing";

    playback.SetSliderDrag(false);
    playback.NoteDragStart();
    EXPECT_TRUE(playback.DragStartPaused()) << "a new drag notes the state anew";
}

TEST(PlaybackState, TheVolumeStaysWithinItsRange)
{
    // Pairs of the volume set and the volume read back, one of them below zero and one just past
    // the top.
    const int levels[][2] = {{-3, 0},
                             {0, 0},
                             {7, 7},
                             {PlaybackState::kMaxVolume, PlaybackState::kMaxVolume},
                             {PlaybackState::kMaxVolume + 1, PlaybackState::kMaxVolume}};
    for (const auto& level : levels) {
        PlaybackState playback;
        playback.SetVolume(level[0]);
        EXPECT_EQ(playback.Volume(), level[1]) << level[0];
    }
}

}  // namespace
