/*
 * Paints the graph into the back buffer m_back and copies the result to the window. Each paint
 * goes in layers: background, scale banner, traces, markers and last the cursor, so a later layer
 * covers an earlier one. The banner's height sets the baseline that the traces are drawn around.
 * While the traces are drawn, each visited row also gives its markers, which are gathered and
 * painted after the last trace. Short recordings are fitted to the width, long ones scroll around
 * the cursor.
 */
#include "gsensor/GSensor.h"

#include "platform/gfx/PenBrush.h"
#include "platform/gfx/RasterOps.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"

#include <algorithm>

using namespace platform;

namespace {

// The traces' pens, as COLORREF (0x00BBGGRR): X red, Y green, Z light blue.
constexpr uint32_t kPenX = 0x0000FF;
constexpr uint32_t kPenY = 0x00FF00;
constexpr uint32_t kPenZ = 0xFF8080;
constexpr uint32_t kCursorColour = 0x00FFFF;     // yellow
constexpr uint32_t kSpeedOverColour = 0x0000AA;  // dark red
constexpr uint32_t kGlyphColour = 0xFFFFFF;
// The scale banner's height, for a graph whose picture is missing.
constexpr int kScaleHeight = 44;
// The band above the traces that a paint leaves to the scale banner.
constexpr int kScaleBand = 15;
// Height units of the graph: the markers and the cursor run from the bottom to the top.
constexpr double kHeightUnits = 35.0;
constexpr int kPixelsPerGUnits = 15;
// In view type 0 the baseline lies higher.
constexpr int kVideoOnlyLift = 12;
// Long recordings scroll: rows this many pixels apart around the cursor.
constexpr int kScrollPitch = 3;
constexpr double kFitMinimumStep = 3.0;
// One pixel right of kLeftEdge, so PaintSegment never drops a scrolled segment for ending at the
// edge.
constexpr int kScrollLeftEnd = 21;
constexpr int kSpeedOverTop = 42;
constexpr int kSpeedOverHeight = 22;
constexpr int kSpeedOverMaxWidth = 1000;
constexpr double kOffScaleG = 2.0;
constexpr int kGlyphGap = 2;
constexpr int kGlyphPicture = 11;

struct VerticalScale {
    double unit;  // pixels of one height unit
    int pixelsPerG;
    int limit;  // the traces stay this far within the baseline, less two pixels
};

// For a height of 225 the unit is (225 - 15) / 35 = 6 pixels and g is 90. One g then takes 180
// pixels at HalfG, 90 at OneG, 67 at OneAndHalfG and 45 at TwoG, so each level's full value comes
// to about the same limit of 90.
VerticalScale ScaleFor(int clientHeight, GraphLevel level)
{
    const double unit = (clientHeight - kScaleBand) / kHeightUnits;
    const int g = static_cast<int>(unit * kPixelsPerGUnits);
    int perG = g;
    switch (level) {
    case GraphLevel::HalfG: perG = 2 * g; break;
    case GraphLevel::OneG: perG = g; break;
    case GraphLevel::OneAndHalfG: perG = 3 * g / 4; break;
    case GraphLevel::TwoG: perG = g / 2; break;
    }
    return {unit, perG, g};
}

// Positive values go up. With baseline 100, limit 90 and 180 pixels per g, 0.25 lies at 55, while
// 1.0 would lie at -80 and is held at 12.
int ValueY(double value, int baseline, const VerticalScale& scale)
{
    const int y = baseline - static_cast<int>(scale.pixelsPerG * value);
    return std::max(baseline - scale.limit + 2, std::min(y, baseline + scale.limit - 2));
}

// Reverses the division in ScaleFor, which gives the client height again, apart from truncation.
int BottomOf(const VerticalScale& scale)
{
    return static_cast<int>(kHeightUnits * scale.unit) + kScaleBand;
}

}  // namespace

void CGSensor::EnsureBackBuffer(DeviceContext& dc, const Rect& client)
{
    const int width = client.Width();
    const int height = client.Height() * 2 + kBufferExtra;
    const Bitmap* current = m_back.CurrentBitmap().get();
    if (current && current->Width() == width && current->Height() == height)
        return;
    m_back.SelectBitmap(dc.CreateCompatibleBitmap(width, height));
    // The new bitmap holds no picture yet, so the next fill must include the band at the top that
    // ordinary paints leave out.
    m_bBackgroundDirty = true;
}

void CGSensor::OnPaint()
{
    PaintDC paint(Handle());
    Rect client;
    GetClientRect(Handle(), &client);
    if (client.IsEmpty())
        return;
    // Has to come before the buffer is used: the lines below read the height of its bitmap without
    // a check.
    EnsureBackBuffer(paint.Dc(), client);
    const int width = client.Width();
    const int bufferHeight = m_back.CurrentBitmap()->Height();
    if (m_bBackgroundDirty) {
        m_back.FillSolidRect({0, 0, width, client.Height()}, m_bkColor);
        m_bBackgroundDirty = false;
        ShowGValues(0.0, 0.0, 0.0);
    }
    m_back.FillSolidRect({0, kScaleBand, width, bufferHeight}, m_bkColor);
    const int baseline = PaintScale(width);
    PaintTraces(baseline - 1, client);
    if (m_nDrawCount > 0)
        PaintCursor(client.Height());
    // The buffer is higher than the client area; the window clips the surplus.
    paint.Dc().BitBlt(0, 0, width, bufferHeight, &m_back, 0, 0, SRCCOPY);
}

// The banner, and its grid repeated to the right across the graph. Answers the baseline.
int CGSensor::PaintScale(int width)
{
    int height = kScaleHeight;
    if (m_scale) {
        DeviceContext picture;
        picture.SelectBitmap(m_scale);
        const int scaleWidth = m_scale->Width();
        height = m_scale->Height();
        m_back.BitBlt(0, 0, scaleWidth, height, &picture, 0, 0, SRCCOPY);
        // The strip right of the axis labels is what repeats. A picture 120 wide gives a grid of
        // 100, copied to x = 120 and 220 in a graph 300 wide. A grid of 0 or less would never
        // advance x, hence the test in the loop.
        const int grid = scaleWidth - kLeftEdge;
        for (int x = scaleWidth; grid > 0 && x < width; x += grid)
            m_back.BitBlt(x, 0, grid, height, &picture, kLeftEdge, 0, SRCCOPY);
    }
    return height / 2 - (m_nViewType == 0 ? kVideoOnlyLift : 0);
}

void CGSensor::PaintTraces(int baseline, const Rect& client)
{
    if (m_nDrawCount < 2)
        return;
    // The source refers to this vector by pointer, so it must stay alive until the traces are
    // done.
    const std::vector<UserDataEntry> entries = m_host.UserDataEntries();
    const GEventSource source = EventSource(entries);
    std::vector<PlacedMark> marks;
    if (m_dXStep >= kFitMinimumStep)
        PaintFitted(baseline, client, source, marks);
    else
        PaintScrolled(baseline, client, source, marks);
    PaintMarks(marks, client.Height());
}

void CGSensor::PaintSegment(int fromX, const GSensorRow& from, int toX, const GSensorRow& to, int baseline, int height)
{
    if (toX <= kLeftEdge)
        return;
    // A segment that crosses the left edge is cut there but keeps the height of its first row;
    // nothing is interpolated.
    const int startX = std::max(fromX, kLeftEdge);
    const VerticalScale scale = ScaleFor(height, m_nLevel);
    const struct {
        bool shown;
        uint32_t pen;
        double GSensorRow::*value;
    } axes[] = {{m_rules.shown.x, kPenX, &GSensorRow::x},
                {m_rules.shown.y, kPenY, &GSensorRow::y},
                {m_rules.shown.z, kPenZ, &GSensorRow::z}};
    for (const auto& axis : axes) {
        if (!axis.shown)
            continue;
        m_back.SelectPen(Pen::Solid(axis.pen));
        m_back.MoveTo(startX, ValueY(from.*axis.value, baseline, scale));
        m_back.LineTo(toX, ValueY(to.*axis.value, baseline, scale));
    }
}

void CGSensor::PaintFitted(int baseline, const Rect& client, const GEventSource& source, std::vector<PlacedMark>& marks)
{
    // Each position is computed from the row number, so truncation does not add up: a step of 3.4
    // puts rows 0 to 3 at 20, 23, 26 and 30.
    const auto xOf = [this](int row) { return static_cast<int>(row * m_dXStep) + kLeftEdge; };
    for (int row = 0; row < m_nDrawCount; ++row) {
        if (row > 0)
            PaintSegment(xOf(row - 1), m_drawRows[static_cast<size_t>(row - 1)], xOf(row),
                         m_drawRows[static_cast<size_t>(row)], baseline, client.Height());
        CollectMarks(xOf(row), row, m_dXStep, source, marks);
    }
    // The last row reaches one step further at its own height; off the scale it lies on the baseline.
    GSensorRow last = m_drawRows[static_cast<size_t>(m_nDrawCount - 1)];
    GSensorRow end = last;
    // Works on copies, so the drawing rows keep their values; each axis is judged by itself.
    for (double GSensorRow::*value : {&GSensorRow::x, &GSensorRow::y, &GSensorRow::z})
        if (last.*value >= kOffScaleG)
            last.*value = end.*value = 0.0;
    PaintSegment(xOf(m_nDrawCount - 1), last, xOf(m_nDrawCount), end, baseline, client.Height());
}

void CGSensor::PaintScrolled(int baseline, const Rect& client, const GEventSource& source,
                             std::vector<PlacedMark>& marks)
{
    // The current row is -1 until one is set. The caller guarantees at least two rows, so the
    // clamp's range is valid.
    const int current = std::clamp(m_nCurRow, 0, m_nDrawCount - 1);
    // The traces move only when the current row does. A repaint at the same row keeps the old
    // anchor, even if the cursor's pixel has changed.
    if (current != m_nLastPaintRow)
        m_nAnchorX = m_nCursorX;
    m_nLastPaintRow = current;
    const auto rowAt = [this](int row) -> const GSensorRow& { return m_drawRows[static_cast<size_t>(row)]; };
    int x = m_nAnchorX;
    for (int row = current; row < m_nDrawCount; ++row, x += kScrollPitch) {
        CollectMarks(x, row, kScrollPitch, source, marks);
        // Tested after the marks are collected, so the last row reached still gets its own. With
        // an anchor of 20 and a width of 100 the traces end at x = 95.
        if (row + 1 >= m_nDrawCount || x + 2 * kScrollPitch >= client.Width())
            break;
        PaintSegment(x, rowAt(row), x + kScrollPitch, rowAt(row + 1), baseline, client.Height());
    }
    x = m_nAnchorX;
    // From an anchor of 30 this reaches 27, 24 and 21. Marks are taken for row - 1, because the
    // loop to the right has already collected those of the current row.
    for (int row = current; row > 0 && x - kScrollPitch >= kScrollLeftEnd; --row, x -= kScrollPitch) {
        PaintSegment(x - kScrollPitch, rowAt(row - 1), x, rowAt(row), baseline, client.Height());
        CollectMarks(x - kScrollPitch, row - 1, kScrollPitch, source, marks);
    }
}

void CGSensor::CollectMarks(int x, int row, double step, const GEventSource& source, std::vector<PlacedMark>& marks)
{
    const RowMarks found = MarkRow(source, m_rules, row);
    if (found.speedOverBar) {
        // Truncated positions can lie one pixel further apart than the truncated step; the extra
        // pixel closes that gap between the bars of neighbouring rows.
        const int width = std::min(static_cast<int>(step) + 1, kSpeedOverMaxWidth);
        m_back.FillSolidRect({x + 1, kSpeedOverTop, x + 1 + width, kSpeedOverTop + kSpeedOverHeight}, kSpeedOverColour);
    }
    for (const RowMarker& marker : found.markers)
        marks.push_back({x, marker.list, marker.type});
}

void CGSensor::PaintMarks(std::vector<PlacedMark>& marks, int height)
{
    // The order of the lists decides which marker lies on top. The stable sort keeps markers of
    // one list in the order they were collected.
    std::stable_sort(marks.begin(), marks.end(),
                     [](const PlacedMark& a, const PlacedMark& b) { return a.list < b.list; });
    const int bottom = BottomOf(ScaleFor(height, m_nLevel));
    const int middle = bottom / 2;
    m_back.SetTextColor(kGlyphColour);
    for (const PlacedMark& mark : marks) {
        if (mark.x < kLeftEdge)
            continue;
        const MarkerLook look = LookOf(mark.type);
        m_back.SelectPen(Pen::Solid(look.colour));
        m_back.MoveTo(mark.x, bottom);
        m_back.LineTo(mark.x, 0);
        if (look.text) {
            const Size extent = m_back.GetTextExtent(look.text);
            m_back.TextOut(mark.x + kGlyphGap, middle - extent.cy / 2, look.text);
        } else if (const auto picture = LoadBitmapResource(look.picture)) {
            DeviceContext source;
            source.SelectBitmap(picture);
            m_back.TransparentBlt(mark.x + kGlyphGap, middle - kGlyphPicture / 2, kGlyphPicture, kGlyphPicture, &source,
                                  0, 0, kGlyphPicture, kGlyphPicture, look.pictureKey);
        }
    }
}

void CGSensor::PaintCursor(int height)
{
    // A cursor left of the edge would run through the scale's labels, so it is not drawn.
    if (m_nCursorX < kLeftEdge)
        return;
    m_back.SelectPen(Pen::Solid(kCursorColour));
    m_back.MoveTo(m_nCursorX, BottomOf(ScaleFor(height, m_nLevel)));
    m_back.LineTo(m_nCursorX, 0);
}
