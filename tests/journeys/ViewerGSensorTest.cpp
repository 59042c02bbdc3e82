#include "GraphShots.h"
#include "ViewerDriveFixture.h"

#include "main/WZPLAYDlg.h"

namespace gtktest {
namespace {

// The real viewer playing a card whose recordings carry G-sensor jolts and the recorder's tags:
// the graph under the video shows their traces, the cursor and the markers.
class ViewerGSensorTest : public ViewerDrive {
protected:
    Rect Graph() const { return GraphUnder(InShot(layout->PositionSlider())); }
    static int Count(const PixelBuffer& shot, const Rect& area, uint32_t colour)
    {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += (shot.At(x, y) & 0xFFFFFF) == colour ? 1 : 0;
        return count;
    }
    // Waits until the graph shows a trace and the cursor; the last shot taken.
    bool WaitForTraceAndCursor(PixelBuffer* shot)
    {
        return WaitFor([&] {
            *shot = Shot();
            return Count(*shot, Graph(), kZTrace) > Graph().Width() / 2 && Count(*shot, Graph(), kCursor) > 0;
        });
    }
};

TEST_F(ViewerGSensorTest, ThePlayingRecordingsAccelerationShowsUnderTheVideo)
{
    ASSERT_TRUE(WaitForListedGrid()) << "the card's recordings are not listed; the viewer said:\n"
                                     << session.Viewer()->Output();
    // Playing moves the cursor away from the graph's left edge, where it would hide.
    Click(layout->ButtonCentre(CWZPLAYDlg::kPlayButton));
    PixelBuffer shot;
    const bool drawn = WaitForTraceAndCursor(&shot);
    Keep(shot, "gsensor-gtk.png");
    ASSERT_TRUE(drawn) << "no trace or no cursor in the graph; the viewer said:\n" << session.Viewer()->Output();
    const Rect graph = Graph();
    EXPECT_GT(Count(shot, graph, kGraphGround), graph.Width() * 4) << "the graph's own ground";
    EXPECT_TRUE(session.Viewer()->Running()) << session.Viewer()->Output();
}

}  // namespace
}  // namespace gtktest
