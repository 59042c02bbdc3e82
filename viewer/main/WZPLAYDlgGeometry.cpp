/*
 * Computes the view mode 2 layout as a chain in which each rectangle is built from earlier ones.
 * The video comes first, the slider, map and grid hang on its edges, the body's height follows
 * from the grid's bottom, and the volume controls and buttons follow from the body. The order of
 * the steps in ComputeViewMode2Geometry therefore matters. Screen overflow is taken from the video
 * and the body's width, not from the map's edge or the grid's height.
 */
#include "WZPLAYDlgGeometry.h"

#include <algorithm>
#include <array>

using platform::Point;
using platform::Rect;

namespace {

constexpr int kVideoWidth = 640;
constexpr int kVideoHeight = 360;
constexpr int kVideoLeft = 5;  // one pixel right of the table's video origin in this mode
// The map (and its placeholder) is square: the design width less the video and its margin.
constexpr int kMapEdge = 928;
constexpr int kBodyBelowGrid = 56;
// The grid's height: the mode-2 video width times the grid's share of it.
constexpr float kGridScale = 0.35F;
constexpr int kProgressHeight = 20;
constexpr int kButtonPitch = 45;
constexpr int kButtonRowLeft = 16;
constexpr int kButtonRowY = 712;
constexpr int kGroup3Inset = 174;
constexpr int kViewButtonsAbove = 16;
constexpr int kViewButtonsInset = 33;
constexpr int kViewButtonsPitch = 25;
constexpr int kGroup4Offset = 984;
constexpr int kVolumeAboveBottom = 36;
constexpr int kVolumeIconInset = 150;
constexpr int kVolumeSliderInset = 130;
constexpr int kVolumeIconSize = 16;
constexpr int kVolumeSliderWidth = 74;
constexpr int kVolumeSliderHeight = 13;
// These widths must add up to kBaseColumnSum, which ColumnWidths subtracts: 60 + 50 + 130 + 70 +
// 70 = 380.
constexpr std::array<int, 5> kBaseColumnWidths{60, 50, 130, 70, 70};
constexpr int kBaseColumnSum = 380;
constexpr int kColumnSlack = 5;

Rect At(int x, int y, int width, int height)
{
    return {x, y, x + width, y + height};
}

void PlaceTitleButtons(int bodyWidth, std::vector<ViewMode2Geometry::Place>* out)
{
    out->push_back({1011, {bodyWidth - 50, 1}, true});
    out->push_back({1000, {bodyWidth - 75, 1}, true});
    out->push_back({1015, {bodyWidth - 100, 1}, true});
}

void PlaceRow(const std::vector<int>& ids, int x0, int y, bool shown, std::vector<ViewMode2Geometry::Place>* out)
{
    for (size_t k = 0; k < ids.size(); ++k)
        out->push_back({ids[k], {x0 + kButtonPitch * static_cast<int>(k), y}, shown});
}

void PlaceButtons(const UiLayoutTable& table, const Rect& body, const Rect& video, ViewMode2Geometry* out)
{
    const int bodyWidth = body.Width();
    // A body 20 pixels taller than the table's moves the button row from 712 to 732.
    const int rowTop = body.Height() - table.m_rcBody.height;  // the rows follow the body's height
    const int rowY = rowTop + kButtonRowY;
    PlaceTitleButtons(bodyWidth, &out->buttons);
    const std::vector<int> viewButtons{1116, 1117, 1118};
    // Runs leftwards from the video's right edge: with that edge at 645 the buttons start at 612,
    // 587 and 562, all hidden.
    for (size_t k = 0; k < viewButtons.size(); ++k)
        out->buttons.push_back(
            {viewButtons[k],
             {video.right - kViewButtonsInset - kViewButtonsPitch * static_cast<int>(k), video.top - kViewButtonsAbove},
             false});
    const std::vector<int> playRow{1001, 1013, 1002, 1031, 1096, 1012, 1003, 1004};
    PlaceRow(playRow, kButtonRowLeft, rowY, true, &out->buttons);
    // The tools keep clear of the eight play buttons, which end at 16 + 45 * 8 = 376. A video edge
    // at 645 gives 471; an edge at 545 would give 371, so 376 is used.
    const int toolsLeft =
        std::max(video.right - kGroup3Inset, kButtonRowLeft + kButtonPitch * static_cast<int>(playRow.size()));
    PlaceRow({32786, 1112, 1126, 1121, 1014, 1125}, toolsLeft, rowY, true, &out->buttons);
    const std::vector<int> outside{1124, 1113};
    // The large offset puts these hidden buttons beyond the body's right edge.
    PlaceRow(outside, bodyWidth - kButtonPitch * static_cast<int>(outside.size()) + kGroup4Offset, rowY, false,
             &out->buttons);
}

std::vector<int> ColumnWidths(int gridWidth, int scrollBarWidth)
{
    // Shares the spare width equally. A grid 924 wide with a scroll arrow of 17 leaves 522, so
    // each column gains 104 and the division drops 2 pixels. A grid that is too narrow makes this
    // negative and shrinks the columns.
    const int extra = (gridWidth - kBaseColumnSum - scrollBarWidth - kColumnSlack) / 5;
    std::vector<int> widths;
    for (int base : kBaseColumnWidths)
        widths.push_back(base + extra);
    return widths;
}

}  // namespace

ViewMode2Geometry ComputeViewMode2Geometry(const UiLayoutTable& table, int overWidth, int overHeight,
                                           int scrollBarWidth)
{
    ViewMode2Geometry out;
    out.video = At(kVideoLeft, table.m_rcVideo.y, kVideoWidth - overWidth, kVideoHeight - overHeight);
    out.slider = At(out.video.left, out.video.bottom, out.video.Width(), table.m_rcSlider.height);
    // With a table video x of 4 the edge is 928 - 4 - 640 = 284. Overflow moves the map left with
    // the video's right edge but does not shrink it.
    const int mapEdge = kMapEdge - table.m_rcVideo.x - kVideoWidth;
    out.map = At(out.video.right, out.video.top, mapEdge, mapEdge);
    // The slider takes up height only when m_bSliderDef is 1; otherwise the grid starts right
    // below the video.
    const int gridTop = out.video.bottom + (table.m_bSliderDef == 1 ? out.slider.Height() : 0);
    // Uses the full design width, so the height stays 640 * 0.35 = 224 even when the video is
    // narrowed.
    const int gridHeight = static_cast<int>(static_cast<float>(kVideoWidth) * kGridScale);
    out.grid = {out.video.left, gridTop, out.video.right + out.map.Width(), gridTop + gridHeight};
    out.body = At(0, 0, table.m_rcBody.width - overWidth, out.grid.bottom + kBodyBelowGrid);
    // Lies over the lowest 20 pixels of the video and takes no room of its own.
    out.progress = {out.video.left, out.video.bottom - kProgressHeight, out.video.right, out.video.bottom};
    // Fills what the map leaves, so the panel ends level with the slider's bottom edge.
    out.info =
        At(out.map.left, out.map.bottom, out.map.Width(), out.slider.Height() + out.video.Height() - out.map.Height());
    const int volumeY = out.body.Height() - kVolumeAboveBottom;
    out.volumeIcon = At(out.body.Width() - kVolumeIconInset, volumeY, kVolumeIconSize, kVolumeIconSize);
    out.volumeSlider = At(out.body.Width() - kVolumeSliderInset, volumeY + 1, kVolumeSliderWidth, kVolumeSliderHeight);
    PlaceButtons(table, out.body, out.video, &out);
    out.columnWidths = ColumnWidths(out.grid.Width(), scrollBarWidth);
    return out;
}
