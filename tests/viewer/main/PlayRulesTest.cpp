/*
 * Checks the rules for stepping, for placing the on-screen label and for the time text as plain
 * functions, without a window. Most tests run a table of inputs and expected results. The step
 * rules turn a press and the present multiplier into a new multiplier, label and timer, and the
 * timer's period then comes from the frame rate. The placement rules work from the size of the
 * picture inside its pane, and the time text from seconds and frames.
 */
#include "main/OsdPlacement.h"
#include "main/PlayStepping.h"
#include "main/TimeStripText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The mode and multiplierBefore go into StepPress; the remaining values are what the returned
// change must hold.
struct PressCase {
    const char* what;
    int mode;
    int multiplierBefore;
    int multiplierAfter;
    StepLabel label;
    StepTimer timer;
    bool resumesNormal;
};

TEST(StepRules, FastClimbsAndSlowDescendsTheMultipliers)
{
    // The multipliers form a ladder of slow, normal, 2X and 4X. At either end a further press
    // keeps multiplier and label but still names a timer. Landing on normal ends the stepping: no
    // timer, an empty label and normal play. The timer follows the multiplier reached, not the
    // button: slow from 4X lands on 2X and so still runs the fast timer.
    const PressCase cases[] = {
        {"fast from slow", kStepModeFast, kStepMulSlow, kStepMulNormal, StepLabel::Empty, StepTimer::None, true},
        {"fast from normal", kStepModeFast, kStepMulNormal, kStepMulDouble, StepLabel::Double, StepTimer::Fast, false},
        {"fast from 2X", kStepModeFast, kStepMulDouble, kStepMulQuadruple, StepLabel::Quadruple, StepTimer::Fast,
         false},
        {"fast from 4X", kStepModeFast, kStepMulQuadruple, kStepMulQuadruple, StepLabel::Keep, StepTimer::Fast, false},
        {"slow from slow", kStepModeSlow, kStepMulSlow, kStepMulSlow, StepLabel::Keep, StepTimer::Slow, false},
        {"slow from normal", kStepModeSlow, kStepMulNormal, kStepMulSlow, StepLabel::FrameForward, StepTimer::Slow,
         false},
        {"slow from 2X", kStepModeSlow, kStepMulDouble, kStepMulNormal, StepLabel::Empty, StepTimer::None, true},
        {"slow from 4X", kStepModeSlow, kStepMulQuadruple, kStepMulDouble, StepLabel::Double, StepTimer::Fast, false},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.what);
        const StepChange change = StepPress(c.mode, c.multiplierBefore);
        EXPECT_TRUE(change.known);
        EXPECT_EQ(change.multiplier, c.multiplierAfter);
        EXPECT_EQ(change.label, c.label);
        EXPECT_EQ(change.timer, c.timer);
        EXPECT_EQ(change.resumesNormal, c.resumesNormal);
    }
}

TEST(StepRules, UnknownModesAndMultipliersChangeNothing)
{
    EXPECT_FALSE(StepPress(kStepModeNone, kStepMulNormal).known);
    EXPECT_FALSE(StepPress(3, kStepMulNormal).known);
    // The mode is a valid one here, so it is the multiplier off the ladder that makes the press
    // unknown.
    EXPECT_FALSE(StepPress(kStepModeFast, 3).known);
    EXPECT_FALSE(StepPress(kStepModeSlow, 0).known);
}

TEST(StepRules, ReapplyAfterASwitchKeepsTheMultiplierAndTheLabel)
{
    // The multiplier outweighs the mode: reapplying in fast mode with the slow multiplier still
    // gives the slow timer.
    const StepChange slow = StepReapply(kStepModeFast, kStepMulSlow);
    EXPECT_EQ(slow.timer, StepTimer::Slow);
    EXPECT_EQ(slow.multiplier, kStepMulSlow);
    for (const int multiplier : {kStepMulDouble, kStepMulQuadruple}) {
        const StepChange fast = StepReapply(kStepModeFast, multiplier);
        EXPECT_EQ(fast.timer, StepTimer::Fast);
        EXPECT_EQ(fast.multiplier, multiplier);
        EXPECT_EQ(fast.label, StepLabel::Keep);
        EXPECT_FALSE(fast.resumesNormal);
    }
    // At the normal multiplier the mode decides: leaving fast mode resumes normal play, while with
    // no step mode there is nothing to resume.
    EXPECT_TRUE(StepReapply(kStepModeFast, kStepMulNormal).resumesNormal);
    const StepChange normal = StepReapply(kStepModeNone, kStepMulNormal);
    EXPECT_FALSE(normal.resumesNormal);
    EXPECT_EQ(normal.timer, StepTimer::None);
}

TEST(StepRules, TimerIdsAndPeriodsFollowTheFrameRate)
{
    struct Case {
        int fps;
        uint32_t slow;
        uint32_t fast;
    };
    // The fast period is 1000 / fps in whole milliseconds, and the slow one is six times that
    // rounded value: at 30 fps 33 and 198, not 200. A rate of 0 gives 0 instead of a division by
    // zero.
    for (const Case& c : {Case{30, 198, 33}, Case{5, 1200, 200}, Case{25, 240, 40}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.fps);
        EXPECT_EQ(StepTimerPeriodMs(StepTimer::Slow, c.fps), c.slow);
        EXPECT_EQ(StepTimerPeriodMs(StepTimer::Fast, c.fps), c.fast);
    }
    EXPECT_EQ(StepTimerId(StepTimer::Slow), 0u);
    EXPECT_EQ(StepTimerId(StepTimer::Fast), 1u);
    EXPECT_EQ(FramesPerTick(kStepMulSlow), 1);
    EXPECT_EQ(FramesPerTick(kStepMulQuadruple), 4);
}

TEST(OsdPlacementTest, LetterboxMarginsFollowTheWiderSide)
{
    struct Case {
        platform::Size pane;
        int a, b;
        int x, y;
    };
    // A margin is all the space left over, both bars together: 300 * 16 / 9 is 533 in whole
    // numbers, which leaves 267 of 800. In a pane of no height the picture has no width either, so
    // the full 100 is margin.
    const Case cases[] = {
        {{800, 300}, 16, 9, 800 - 300 * 16 / 9, 0},  // wider than 16:9: bars left and right
        {{400, 400}, 16, 9, 0, 400 - 400 * 9 / 16},  // taller: bars above and below
        {{640, 480}, 4, 3, 0, 0},                    // exactly 4:3
        {{0, 0}, 16, 9, 0, 0},                       // an empty pane divides by nothing
        {{100, 0}, 4, 3, 100, 0},
    };
    for (const Case& c : cases) {
        const LetterboxMargins margins = ComputeLetterboxMargins(c.pane, c.a, c.b);
        EXPECT_EQ(margins.x, c.x) << c.pane.cx << "x" << c.pane.cy;
        EXPECT_EQ(margins.y, c.y) << c.pane.cx << "x" << c.pane.cy;
    }
}

TEST(OsdPlacementTest, LabelPointByResolutionPaneAndFullScreen)
{
    struct Case {
        const char* what;
        int resolution;
        platform::Size pane;
        // When set, the pane is ignored: the full-screen rows pass 300 x 200 and still get points
        // for the full-sized picture.
        bool fullScreen;
        // The limit is 112, which is 120 - 8: up to there the label keeps its place, and beyond it
        // moves left.
        int labelWidth;
        platform::Point point;
    };
    // A short label ("2X") stands 120 pixels left of the picture's right edge; a wider one ends
    // 8 pixels inside it, and one wider than the picture starts at its left edge. The panes are
    // those of the view modes (1280 x 720 the large one, as wide as a 1280-pixel screen leaves
    // it) and some smaller ones.
    const Case cases[] = {
        {"HD letterboxed", 1, {640, 480}, false, 40, {640 - 120, 360 - 40}},
        {"HD fills the large pane", 1, {1280, 720}, false, 40, {1280 - 120, 720 - 40}},
        {"VGA fills", 2, {640, 480}, false, 40, {520, 440}},
        {"VGA shrunk to the small pane", 2, {640, 360}, false, 40, {480 - 120, 360 - 40}},
        {"VGA shows 630 columns in the large pane", 2, {1280, 720}, false, 40, {630 - 120, 440}},
        {"a pane just wider than VGA shows 630 columns", 2, {641, 480}, false, 40, {630 - 120, 440}},
        {"VGA shows 630 columns in a narrowed large pane", 2, {1271, 700}, false, 40, {510, 440}},
        {"VGA shows 630 columns in the 853-pixel pane", 2, {853, 480}, false, 40, {510, 440}},
        {"SD like HD", 6, {640, 480}, false, 40, {520, 320}},
        {"SD keeps its own size in the large pane", 6, {1280, 720}, false, 40, {520, 320}},
        {"SD keeps its own size in the 853-pixel pane", 6, {853, 480}, false, 40, {520, 320}},
        {"HD full screen", 1, {300, 200}, true, 40, {1280 - 120, 720 - 40}},
        {"VGA full screen", 2, {300, 200}, true, 40, {520, 440}},
        {"SD full screen", 6, {300, 200}, true, 40, {624 - 120, 351 - 40}},
        {"a label of just 112 pixels keeps its place", 2, {640, 480}, false, 112, {520, 440}},
        {"a wider label ends inside", 2, {640, 480}, false, 150, {640 - 8 - 150, 440}},
        {"a wider label ends inside VGA in the large pane", 2, {1280, 720}, false, 150, {630 - 8 - 150, 440}},
        {"wider still in an SD picture in the large pane", 6, {1280, 720}, false, 180, {640 - 8 - 180, 320}},
        {"wider than the picture", 2, {200, 150}, false, 250, {0, 150 - 40}},
    };
    // Points count from the picture's own corner, with no margin added. HD in a 640 x 480 pane is
    // 640 x 360, so the label stands at 520, 320. A label 150 wide in a 640-pixel picture starts
    // at 640 - 8 - 150 = 482.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto point = OsdLabelPoint(c.resolution, c.pane, c.fullScreen, c.labelWidth);
        ASSERT_TRUE(point.has_value());
        EXPECT_EQ(*point, c.point);
    }
    // Other resolutions give no point at all, so a caller has to test the result before using it.
    for (const int resolution : {0, 3, 4, 5, 7})
        EXPECT_FALSE(OsdLabelPoint(resolution, {640, 480}, false, 40).has_value()) << resolution;
}

TEST(TimeStripTextTest, PositionAndLengthOrBlanks)
{
    const std::u16string blanks(19, u' ');
    TimeStripInput none;
    EXPECT_EQ(TimeStripText(none), blanks);

    TimeStripInput input;
    input.hasRecording = true;
    input.frameRate = 30;
    input.start = 1000;
    // Start and end are in seconds and only their difference is shown: 3723 = 3600 + 2 * 60 + 3.
    input.end = 1000 + 3723;       // 1 h 2 min 3 s
    // The position is in frames: 1979 / 30 gives 65 whole seconds, and the last 29 frames don't
    // round it up to 66.
    input.playPos = 30 * 65 + 29;  // whole seconds only
    EXPECT_EQ(TimeStripText(input), u"00:01:05\uFF0F01:02:03");
    // A negative position counts as zero and leaves the length as it was.
    input.playPos = -1;
    EXPECT_EQ(TimeStripText(input), u"00:00:00\uFF0F01:02:03");
    // Without a frame rate no position can be worked out, so the whole text goes blank, length
    // included.
    input.frameRate = 0;
    EXPECT_EQ(TimeStripText(input), blanks);
}

}  // namespace
