#include "ViewerDriveFixture.h"

namespace gtktest {
namespace {

constexpr int kPlayButton = 1002;
constexpr int kSlowButton = 1031;
// A frame of the test recordings is mostly lit; a moving picture changes much of it at once.
constexpr int kDarkLevel = 0x20;
constexpr double kFrameShown = 0.5;
constexpr double kMoving = 0.05;
constexpr double kStill = 0.002;

TEST_F(ViewerDrive, OpensTheCardAndPlaysPausesStepsAndSeeksAsClicked)
{
    const bool listed = WaitForListedGrid();
    std::this_thread::sleep_for(kSettle);
    Keep(Shot(), "viewer-opened.png");
    ASSERT_TRUE(listed) << "the card's recordings are not listed; the viewer said:\n" << session.Viewer()->Output();

    // The third row, clicked, is the one marked; its recording's first frame is shown.
    Click(Point{layout->Grid().left + layout->Grid().Width() / 3, layout->GridRowMiddle(3)});
    const PixelBuffer chosen = Shot();
    Keep(chosen, "viewer-row3.png");
    const uint32_t marked = RowColour(chosen, 3);
    EXPECT_NE(marked, kUnmarkedRow);
    for (int row : {1, 2, 4})
        EXPECT_EQ(RowColour(chosen, row), kUnmarkedRow) << "row " << row;
    EXPECT_GT(LitShare(chosen, InShot(layout->Video()), kDarkLevel), kFrameShown);

    // Play runs the picture and the slider's thumb; Pause holds both.
    const int thumbAtStart = ThumbMiddle(chosen);
    Click(layout->ButtonCentre(kPlayButton));
    EXPECT_GT(VideoChange(), kMoving) << "the picture does not move while playing";
    Keep(Shot(), "main-window-gtk.png");
    Click(layout->ButtonCentre(kPlayButton));
    EXPECT_LT(VideoChange(), kStill) << "the picture moves while paused";
    const PixelBuffer paused = Shot();
    Keep(paused, "viewer-paused.png");
    const int thumbPaused = ThumbMiddle(paused);
    EXPECT_GT(thumbPaused, thumbAtStart);

    // Stepping forward shows later frames, one at a time.
    Click(layout->ButtonCentre(kSlowButton));
    const PixelBuffer stepped = Shot();
    const Rect video = InShot(layout->Video());
    EXPECT_GT(ChangedShare(paused, video, stepped, video), kStill) << "frame step shows no other frame";
    Keep(stepped, "viewer-stepped.png");

    // Dragging the thumb to the slider's far part seeks there.
    const Rect slider = layout->PositionSlider();
    const int line = (slider.top + slider.bottom) / 2;
    const int from = client.left + ThumbMiddle(stepped);
    const int to = slider.left + slider.Width() * 4 / 5;
    session.Screen().Drag(Point{from, line}, Point{to, line}, kDragSteps);
    std::this_thread::sleep_for(kSettle);
    const PixelBuffer sought = Shot();
    Keep(sought, "viewer-sought.png");
    EXPECT_GT(ThumbMiddle(sought), ThumbMiddle(stepped) + slider.Width() / 3);
    EXPECT_GT(ChangedShare(stepped, video, sought, video), kStill) << "the seek shows no other frame";
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

}  // namespace
}  // namespace gtktest
