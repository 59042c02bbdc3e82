#include "ViewerDriveFixture.h"

namespace gtktest {
namespace {

constexpr int kPlayButton = 1002;
constexpr int kSlowButton = 1031;
// A frame of the test recordings is mostly lit.
constexpr int kDarkLevel = 0x20;
constexpr double kFrameShown = 0.5;
constexpr double kStill = 0.002;

TEST_F(ViewerDrive, OpensTheCardAndPlaysPausesStepsAndSeeksAsClicked)
{
    const bool listed = WaitForListedGrid();
    Keep(Shot(), "viewer-opened.png");
    ASSERT_TRUE(listed) << "the card's recordings are not listed; the viewer said:\n" << session.Viewer()->Output();

    // The third row, clicked, is the one marked; its recording's first frame is shown. The mark
    // is drawn at once and the old one goes with the grid's next paint: the person waits for it.
    Click(Point{layout->Grid().left + layout->Grid().Width() / 3, layout->GridRowMiddle(3)});
    PixelBuffer chosen;
    const auto othersUnmarked = [&](const PixelBuffer& shot) {
        return RowColour(shot, 1) == kUnmarkedRow && RowColour(shot, 2) == kUnmarkedRow &&
               RowColour(shot, 4) == kUnmarkedRow;
    };
    WaitForShot([&](const PixelBuffer& shot) {
        chosen = shot;
        return RowColour(shot, 3) != kUnmarkedRow && othersUnmarked(shot) &&
               LitShare(shot, InShot(layout->Video()), kDarkLevel) > kFrameShown;
    });
    Keep(chosen, "viewer-row3.png");
    const uint32_t marked = RowColour(chosen, 3);
    EXPECT_NE(marked, kUnmarkedRow);
    for (int row : {1, 2, 4})
        EXPECT_EQ(RowColour(chosen, row), kUnmarkedRow) << "row " << row;
    EXPECT_GT(LitShare(chosen, InShot(layout->Video()), kDarkLevel), kFrameShown);

    // Play runs the picture and the slider's thumb; Pause holds both.
    const int thumbAtStart = ThumbMiddle(chosen);
    Click(layout->ButtonCentre(kPlayButton));
    EXPECT_TRUE(WaitForVideo(Motion::Moving)) << "the picture does not move while playing";
    Keep(Shot(), "main-window-gtk.png");
    Click(layout->ButtonCentre(kPlayButton));
    EXPECT_TRUE(WaitForVideo(Motion::Still)) << "the picture moves while paused";
    const PixelBuffer paused = Shot();
    Keep(paused, "viewer-paused.png");
    const int thumbPaused = ThumbMiddle(paused);
    EXPECT_GT(thumbPaused, thumbAtStart);

    // Stepping forward shows later frames, one at a time.
    Click(layout->ButtonCentre(kSlowButton));
    const Rect video = InShot(layout->Video());
    PixelBuffer stepped;
    EXPECT_TRUE(WaitForShot([&](const PixelBuffer& shot) {
        stepped = shot;
        return ChangedShare(paused, video, shot, video) > kStill;
    })) << "frame step shows no other frame";
    Keep(stepped, "viewer-stepped.png");

    // Dragging the thumb to the slider's far part seeks there.
    const Rect slider = layout->PositionSlider();
    const int line = (slider.top + slider.bottom) / 2;
    const int from = client.left + ThumbMiddle(stepped);
    const int to = slider.left + slider.Width() * 4 / 5;
    session.Screen().Drag(Point{from, line}, Point{to, line}, kDragSteps);
    PixelBuffer sought;
    WaitForShot([&](const PixelBuffer& shot) {
        sought = shot;
        return ThumbMiddle(shot) > ThumbMiddle(stepped) + slider.Width() / 3 &&
               ChangedShare(stepped, video, shot, video) > kStill;
    });
    Keep(sought, "viewer-sought.png");
    EXPECT_GT(ThumbMiddle(sought), ThumbMiddle(stepped) + slider.Width() / 3);
    EXPECT_GT(ChangedShare(stepped, video, sought, video), kStill) << "the seek shows no other frame";
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

}  // namespace
}  // namespace gtktest
