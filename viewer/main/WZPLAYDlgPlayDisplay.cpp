/*
 * Draws the play state in two places: a label over the video, through the library, and a strip
 * with the time at the foot of the window. Both take their data from the current record and the
 * playback state at the moment of drawing and store nothing. The strip is composed in a bitmap of
 * its own and then copied to the window, while the date and time are drawn by the info panel
 * straight onto the window.
 */
#include "main/WZPLAYDlg.h"

#include "controls/ColorCStatic/ColorCStatic.h"
#include "gsensor/InfoView.h"
#include "main/OsdLabelFont.h"
#include "main/OsdPlacement.h"
#include "main/TimeStripText.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/PenBrush.h"
#include "platform/ui/Window.h"

// What the window draws of the play state: the label on the video and the time strip.

namespace {

constexpr uint32_t kOsdColour = 0x00FF00;
constexpr int32_t kOsdEnabled = 1;
constexpr int kCornerSize = 11;
// The strip stands on the skin's two-pixel frame at the window's foot.
constexpr int kStripHeight = 20;
constexpr int kSkinFrame = 2;
constexpr int kStripParts = 7;
constexpr uint32_t kStripBack = 0x3F3F3F;
constexpr uint32_t kStripText = 0xFFFFFF;
constexpr uint32_t kStripFrame = 0xFFFFFF;
constexpr int kTimeTextX = 15;
constexpr int kTimeTextY = 1;
constexpr int kDateTimeLeft = 400;
constexpr int kDateTimeUp = 51;

}  // namespace

void CWZPLAYDlg::SetOsdText(const std::u16string& text)
{
    if (CColorCStatic* video = Video1())
        video->SetOsdText(text);
}

void CWZPLAYDlg::DrawOsdText()
{
    const RecordEntry* record = m_lists.CurrentRecord();
    const CColorCStatic* video = Video1();
    if (m_lists.CurFile() < 1 || !record || !video)
        return;
    platform::Rect client;
    platform::GetClientRect(video->Handle(), &client);
    const std::u16string& text = video->OsdText();
    const auto point = OsdLabelPoint(record->resolution, {client.Width(), client.Height()}, m_viewState.FullScreen(),
                                     OsdLabelWidth(text));
    // No point means there is no place for the label at this size and resolution, so nothing is
    // drawn.
    if (!point)
        return;
    // The length passed is the number of UTF-16 units, not of bytes.
    m_lib.WZ_Media_OsdDraw_IF(point->x, point->y, text.c_str(), static_cast<int32_t>(text.size()), kOsdColour,
                              kOsdOutline, kOsdEnabled);
}

void CWZPLAYDlg::GetLetterboxMargins(int a, int b, int* xMargin, int* yMargin) const
{
    platform::Rect client;
    if (const CColorCStatic* video = Video1())
        platform::GetClientRect(video->Handle(), &client);
    const LetterboxMargins margins = ComputeLetterboxMargins({client.Width(), client.Height()}, a, b);
    *xMargin = margins.x;
    *yMargin = margins.y;
}

void CWZPLAYDlg::DrawTimeStrip(platform::DeviceContext& dc)
{
    platform::Rect body;
    platform::GetClientRect(Handle(), &body);
    // One corner size is left free on each side: a body 1000 wide gives a strip of 978. A window
    // too narrow for both corners gets no strip.
    const int width = body.Width() - 2 * kCornerSize;
    if (width <= 0)
        return;
    platform::DeviceContext strip;
    // Composing off screen and copying once keeps the half-drawn strip from being visible.
    strip.SelectBitmap(platform::Bitmap::CreateColor(width, kStripHeight));
    strip.FillSolidRect({0, 0, width, kStripHeight}, kStripBack);
    const platform::Brush frame = platform::Brush::Solid(kStripFrame);
    strip.FrameRect({0, 0, width, kStripHeight}, frame);
    // A second frame marks off the left seventh, rounded down: 978 gives 139.
    strip.FrameRect({0, 0, width / kStripParts, kStripHeight}, frame);
    DrawTimeText(strip);
    // For a body 700 high the strip starts at 678, which leaves the two frame pixels below it.
    dc.BitBlt(kCornerSize, body.Height() - kSkinFrame - kStripHeight, width, kStripHeight, &strip, 0, 0,
              platform::SRCCOPY);
    // The offsets count from the right and bottom edges, so a body of 1000 by 700 puts the text at
    // 600, 649.
    if (m_lists.CurFile() > 0)
        if (CInfoView* panel = InfoView())
            panel->DrawDateTime(dc, body.Width() - kDateTimeLeft, body.Height() - kDateTimeUp);
}

void CWZPLAYDlg::DrawTimeText(platform::DeviceContext& dc)
{
    const auto previous = dc.SelectFont(TimeStripFont());
    dc.SetTextColor(kStripText);
    dc.SetBkColor(kStripBack);
    dc.SetBkMode(platform::OPAQUE);
    TimeStripInput input;
    // Without a current recording the input stays as created, and TimeStripText still supplies the
    // text to draw.
    if (const RecordEntry* record = m_lists.CurrentRecord(); record && m_lists.CurFile() >= 1) {
        input.hasRecording = true;
        input.playPos = m_playback.PlayPos();
        input.frameRate = record->frameRate;
        input.start = record->start;
        input.end = record->end;
    }
    dc.TextOut(kTimeTextX, kTimeTextY, TimeStripText(input));
    // The earlier font goes back in so that the strip's font is no longer selected when the device
    // context ends.
    dc.SelectFont(previous);
}
