/*
 * Works out where the parts of the main window go for a view mode, without touching a window
 * itself: a pass yields a list of moves for the caller to carry out. Build sets the starting
 * places, and Relayout then runs the Layout steps in a fixed order. The steps share the m_ci
 * objects, whose places outlive a pass, so a step that runs before its neighbour sees the place
 * left by the previous pass. For that reason some steps run twice, and a later move for an id
 * overrides an earlier one.
 */
#include "main/WZPLAYDlgUI.h"

#include <algorithm>

using platform::Rect;
using platform::Size;

namespace {

// Indexed by view mode: 0 is the large mode, 1 and 2 are smaller sizes of the same shape, and 3 to
// 5 are wide pictures.
constexpr std::array<Size, 6> kViewSizes{{{1280, 720}, {853, 480}, {640, 360}, {1280, 480}, {853, 320}, {640, 240}}};
constexpr int kLargeMode = 0;
constexpr int kStartMode = 2;

// The parts the layout places, by control id.
constexpr int kVideo = 1078;
constexpr int kProgressBar = 1010;
constexpr int kGrid = 1033;
constexpr int kGroupList = 1034;
constexpr int kMap = 1161;
constexpr int kInfoPanel = 1160;
constexpr int kPositionSlider = 1088;
constexpr int kVolumeSlider = 1090;
constexpr int kVolumeIcon = 1162;
constexpr int kHyperLink = 1136;
constexpr int kExitButton = 1011;
constexpr int kSizeButton = 1000;
constexpr int kMinimizeButton = 1015;
constexpr int kSaveButton = 1003;
constexpr int kSnapshotButton = 1004;
constexpr int kUnlockButton = 1113;
constexpr int kMapButton = 1115;
constexpr int kKmlButton = 1124;
constexpr int kCsvButton = 1125;
constexpr int kSpeedUnitButton = 1119;
// The button groups: view modes above the video, the play row, the tools right of it, and the
// two that sit right of the window.
constexpr std::array<int, 3> kViewButtons{1116, 1117, 1118};
// The order is the order on screen: a button's index times the pitch gives its x.
constexpr std::array<int, 8> kPlayRow{1001, 1013, 1002, 1031, 1096, 1012, 1003, 1004};
constexpr std::array<int, 6> kToolRow{32786, 1112, 1126, 1121, 1014, 1125};
constexpr std::array<int, 2> kOutsideRow{1124, 1113};

// In the large mode the video starts higher and the play row sits higher.
constexpr platform::Point kLargeVideoOrigin{4, 30};
constexpr platform::Point kListlessVideoOrigin{1, 30};
constexpr int kStartModeVideoLeft = 5;
constexpr int kLargeBodyExtraWidth = 9;
constexpr int kLargeBodyExtraHeight = 73;
constexpr int kListlessBodyExtraWidth = 4;
constexpr int kBodyBelowVideo = 48;
constexpr int kBodyBelowGrid = 56;
constexpr int kMode1ExtraWidth = 212;
constexpr int kWideModesExtraWidth = 16;
constexpr int kScreenShiftMin = 640;
constexpr int kScreenShiftMax = 2000;
constexpr int kFreeBelowWindow = 32;
// The map is square beside the video: the design width less the video and its margin.
constexpr int kMapEdge = 928;
constexpr int kStartModeVideoWidth = 640;
// The graph under the video: a pixel in from the video's left, three narrower; in the large mode it
// sits this far above the slider's foot. A graph with a sizing frame is that much taller.
constexpr int kGraphInset = 1;
constexpr int kGraphNarrower = 3;
constexpr int kLargeGraphAboveFoot = 48;
constexpr int kFramedGraphExtra = 25;
constexpr int kMapMargin = 2;
constexpr float kGridScale = 0.35F;
constexpr int kProgressHeight = 20;
constexpr int kLargeSliderLeft = 200;
constexpr int kLargeSliderShare = 226;
constexpr int kLargeSliderBase = 1280;
constexpr int kLargeSliderAboveBottom = 44;
constexpr int kVolumeAboveBottom = 36;
constexpr int kLargeVolumeRaise = 10;
constexpr int kVolumeIconInset = 150;
constexpr int kVolumeSliderInset = 130;
constexpr int kVolumeIconSize = 16;
constexpr int kVolumeSliderWidth = 74;
constexpr int kVolumeSliderHeight = 13;
constexpr int kButtonPitch = 45;
constexpr int kButtonRowLeft = 16;
constexpr int kButtonRowY = 712;
constexpr int kLargeButtonRowY = 698;
constexpr int kToolRowInset = 174;
constexpr int kViewButtonsAbove = 16;
constexpr int kViewButtonsInset = 33;
constexpr int kLargeViewButtonsInset = 253;
constexpr int kViewButtonsPitch = 25;
constexpr int kOutsideRowOffset = 984;
constexpr int kTitleButtonY = 1;
constexpr int kExitInset = 50;
constexpr int kSizeInset = 75;
constexpr int kMinimizeInset = 100;
constexpr Size kMapButtonSize{6, 3};
constexpr platform::Point kMapButtonInset{7, 4};
// The entries of the tool-button places the layout reads.
constexpr size_t kSpeedUnitPlace = 7;
constexpr size_t kOutsideRowPlace = 1;
// The widths must add up to kBaseColumnSum, which ColumnWidths subtracts: 60 + 50 + 130 + 70 + 70
// = 380.
constexpr std::array<int, 5> kBaseColumnWidths{60, 50, 130, 70, 70};
constexpr int kBaseColumnSum = 380;
constexpr int kColumnSlack = 5;
constexpr Rect kFirstGrid{4, 520, 204, 620};
constexpr int kFirstMapEdge = 300;

Rect At(int x, int y, int width, int height)
{
    return {x, y, x + width, y + height};
}

}  // namespace

// Searches from the back, since a pass may record several moves for one id and the latest counts.
// The pointer leads into moves and is good only until that vector changes.
const LayoutMove* LayoutPass::Last(int id) const
{
    const auto found = std::find_if(moves.rbegin(), moves.rend(), [id](const LayoutMove& m) { return m.id == id; });
    return found == moves.rend() ? nullptr : &*found;
}

// Unlike Last, this skips entries that say Keep, so a plain move doesn't undo an earlier show or
// hide. In the large mode with GPS on, button 1125 gets Show and then Hide from the tool row, and
// the answer is Hide.
Shown LayoutPass::ShownOf(int id) const
{
    Shown shown = Shown::Keep;
    for (const LayoutMove& move : moves)
        if (move.id == id && move.shown != Shown::Keep)
            shown = move.shown;
    return shown;
}

// The working state of one Relayout. It holds the inputs by reference, so they must outlive it,
// but copies the view windows because docking changes them on the way.
struct CObjLayout::Pass {
    const LayoutInputs& in;
    LayoutPass out;
    Rect window;  // the main window's rectangle as the pass has moved it
    // The views' windows as the pass leaves them: a docked window has lost its frame.
    LayoutViewWindow mapWindow;
    LayoutViewWindow graphWindow;

    bool Large() const { return in.viewMode == kLargeMode; }
    void Move(int id, const Rect& rect, Shown shown = Shown::Keep)
    {
        out.moves.push_back({id, rect, Placing::Rect, shown});
    }
    // Records the origin only: the rectangle is empty and Placing::Origin marks that its size
    // means nothing.
    void MoveButton(int id, int x, int y, Shown shown = Shown::Keep)
    {
        out.moves.push_back({id, At(x, y, 0, 0), Placing::Origin, shown});
    }
    void SetShown(int id, Shown shown) { out.moves.push_back({id, Rect{}, Placing::None, shown}); }
};

// Modes out of range are clamped, not refused: -1 gives 1280 by 720 and 9 gives 640 by 240.
Size CObjLayout::ViewSize(int viewMode)
{
    return kViewSizes[static_cast<size_t>(std::clamp(viewMode, 0, static_cast<int>(kViewSizes.size()) - 1))];
}

CObjLayout::CObjLayout(const UiLayoutTable& table) : m_table(table) {}

// Must run before the first Relayout. LayoutBody uses the screen size stored here, not the one in
// the inputs of a later pass.
void CObjLayout::Build(const LayoutInputs& inputs)
{
    const UiLayoutTable::Box& body = m_table.m_rcBody;
    m_ciBody.SetPlace(
        {inputs.window.left, inputs.window.top, inputs.window.left + body.width, inputs.window.top + body.height});
    m_ciFileGrid.SetPlace(kFirstGrid);
    m_ciFileGrid.SetEnabled(true);
    m_ciFileList.SetEnabled(true);
    m_ciGoogleMap.SetEnabled(true);
    m_ciGSensor.SetEnabled(m_table.m_bGsensorDef == 1);
    m_ciGoogleMap.SetPlace(At(m_table.m_rcMap.x, m_table.m_rcMap.y, kFirstMapEdge, kFirstMapEdge));
    m_nScreenCx = inputs.screen.cx;
    m_nScreenCy = inputs.screen.cy;
}

void CObjLayout::LayoutView(Pass& pass)
{
    const Size size = ViewSize(pass.in.viewMode);
    const int width = size.cx - pass.in.overWidth;
    int height = size.cy - pass.in.overHeight;
    platform::Point origin{m_table.m_rcVideo.x, m_table.m_rcVideo.y};
    if (pass.Large()) {
        origin = kLargeVideoOrigin;
        // The slider sits over the video's foot when the window is short: the video gives way.
        const int previousBottom = m_ciView.Place().bottom;
        // With a previous bottom of 750 and the slider's top at 740, the video loses 10 rows. An
        // empty slider place is left out, as its top says nothing about an overlap.
        if (m_ciSliderBar.Top() < previousBottom && !m_ciSliderBar.Place().IsEmpty())
            height -= previousBottom - m_ciSliderBar.Top();
    } else if (!m_ciFileGrid.IsEnabled()) {
        origin = kListlessVideoOrigin;
    } else if (pass.in.viewMode == kStartMode) {
        origin.x = kStartModeVideoLeft;
    }
    m_ciView.SetPlace(At(origin.x, origin.y, width, height));
}

// Sizes the window around the video and grid, then shifts it back onto the screen. With the grid
// enabled, or in the wide modes, the height follows the grid's bottom, which is why Relayout calls
// this again once the grid has its new place.
void CObjLayout::LayoutBody(Pass& pass)
{
    const Rect& view = m_ciView.Place();
    const Rect& grid = m_ciFileGrid.Place();
    const int sliderHeight = m_table.m_rcSlider.height;
    const int overWidth = pass.in.overWidth;
    int width = 0;
    int height = 0;
    switch (pass.in.viewMode) {
    case kLargeMode:
        width = view.Width() + kLargeBodyExtraWidth;
        height = view.Height() + sliderHeight + kLargeBodyExtraHeight;
        break;
    case 1:
    case kStartMode:
        if (m_ciFileGrid.IsEnabled()) {
            width = m_table.m_rcBody.width - overWidth + (pass.in.viewMode == 1 ? kMode1ExtraWidth : 0);
            height = grid.bottom + kBodyBelowGrid;
        } else {
            width = pass.in.viewMode == 1 ? view.Width() - overWidth + kListlessBodyExtraWidth
                                          : m_table.m_rcBody.width - overWidth;
            height = view.bottom + sliderHeight + kBodyBelowVideo;
        }
        break;
    default:
        width = view.Width() + grid.Width() - overWidth + kWideModesExtraWidth;
        height = grid.bottom + kBodyBelowGrid;
        break;
    }
    int x = pass.window.left;
    int y = pass.window.top;
    // On a screen 1920 wide, a window at x 1000 and 1000 wide is 80 over and moves to 920. At x 10
    // and 1950 wide it is 40 over, more than x can give, so it goes to 1. Downwards the same is
    // done with 32 rows kept free below the window and 0 as the limit.
    if (m_nScreenCx > kScreenShiftMin && m_nScreenCx < kScreenShiftMax) {
        const int over = x + width - m_nScreenCx;
        if (over > 0)
            x = x < over ? 1 : x - over;
        const int overDown = y + height - m_nScreenCy + kFreeBelowWindow;
        if (overDown > 0)
            y = y < overDown ? 0 : y - overDown;
    }
    m_ciBody.SetPlace(At(x, y, width, height));
    // Later steps measure from pass.window, so it has to take the new place at once.
    pass.window = m_ciBody.Place();
    pass.Move(kLayoutBodyId, pass.window);
}

void CObjLayout::LayoutButtons(Pass& pass)
{
    const Rect& view = m_ciView.Place();
    const int bodyWidth = m_ciBody.Width();
    const int top = m_ciButton.Top();
    const bool large = pass.Large();
    // The flag lives in the layout object, so this happens in its first pass and not again.
    if (!m_bToolPlaced) {
        // Only the first speed-unit button is placed, once; the other keeps its own place.
        m_bToolPlaced = true;
        pass.MoveButton(kSpeedUnitButton, m_table.m_ptTool[kSpeedUnitPlace].x, m_table.m_ptTool[kSpeedUnitPlace].y);
    }
    if (large)
        pass.SetShown(kUnlockButton, Shown::Show);
    if (m_table.m_bGpsDef == 1)
        for (int id : {kMapButton, kKmlButton, kCsvButton})
            pass.SetShown(id, Shown::Show);
    pass.MoveButton(kExitButton, bodyWidth - kExitInset, kTitleButtonY);
    pass.MoveButton(kSizeButton, bodyWidth - kSizeInset, kTitleButtonY);
    pass.MoveButton(kMinimizeButton, bodyWidth - kMinimizeInset, kTitleButtonY);
    const int rowY = top + (large ? kLargeButtonRowY : kButtonRowY);
    for (size_t k = 0; k < kPlayRow.size(); ++k) {
        const int id = kPlayRow[k];
        const bool hiddenWhenLarge = id == kSaveButton || id == kSnapshotButton;
        const Shown shown = hiddenWhenLarge ? (large ? Shown::Hide : Shown::Show) : Shown::Keep;
        pass.MoveButton(id, kButtonRowLeft + kButtonPitch * static_cast<int>(k), rowY, shown);
    }
    // The view buttons run leftwards: with the video's right edge at 645 they stand at 612, 587
    // and 562 outside the large mode.
    const int viewButtonsX = view.right - (large ? kLargeViewButtonsInset : kViewButtonsInset);
    for (size_t k = 0; k < kViewButtons.size(); ++k)
        pass.MoveButton(kViewButtons[k], viewButtonsX - kViewButtonsPitch * static_cast<int>(k),
                        view.top - kViewButtonsAbove);
    const int toolRowY = top + kButtonRowY;
    // Keeps the tools clear of the play row, whose eight buttons end at 16 + 45 * 8 = 376. A video
    // ending at 645 puts the tools at 471, while one ending at 500 would give 326 and is raised to
    // 376.
    const int toolRowX =
        std::max(view.right - kToolRowInset, kButtonRowLeft + kButtonPitch * static_cast<int>(kPlayRow.size()));
    for (size_t k = 0; k < kToolRow.size(); ++k) {
        if (large)
            pass.SetShown(kToolRow[k], Shown::Hide);
        else
            pass.MoveButton(kToolRow[k], toolRowX + kButtonPitch * static_cast<int>(k), toolRowY, Shown::Show);
    }
    // The sum is the body's width plus 894, well past the window's right edge.
    const int outsideX = bodyWidth - kButtonPitch * static_cast<int>(kOutsideRow.size()) + kOutsideRowOffset;
    for (size_t k = 0; k < kOutsideRow.size(); ++k)
        pass.MoveButton(kOutsideRow[k], outsideX + kButtonPitch * static_cast<int>(k),
                        top + m_table.m_ptTool[kOutsideRowPlace].y);
    pass.Move(kMapButton,
              At(bodyWidth - view.left - kMapButtonInset.x, view.top - kMapButtonInset.y, kMapButtonSize.cx,
                 kMapButtonSize.cy),
              Shown::Hide);
}

// A window 700 high gives 664, or 654 in the large mode. It reads pass.window, so LayoutBody has
// to come first.
int CObjLayout::VolumeTop(const Pass& pass)
{
    return pass.window.Height() - kVolumeAboveBottom - (pass.Large() ? kLargeVolumeRaise : 0);
}

void CObjLayout::LayoutBottom(Pass& pass)
{
    LayoutGoogleMap(pass);
    LayoutGSensor(pass);
    const int bodyWidth = m_ciBody.Width();
    const int y = VolumeTop(pass);
    pass.Move(kVolumeIcon, At(bodyWidth - kVolumeIconInset, y, kVolumeIconSize, kVolumeIconSize));
    pass.Move(kVolumeSlider, At(bodyWidth - kVolumeSliderInset, y + 1, kVolumeSliderWidth, kVolumeSliderHeight));
    pass.SetShown(kHyperLink, Shown::Hide);
}

// The bar lies over the last 20 rows of the video rather than below it. In the large mode it runs
// on to nearly the window's width.
void CObjLayout::LayoutProgressBar(Pass& pass)
{
    const Rect& view = m_ciView.Place();
    const int right = pass.Large() ? view.left + pass.window.Width() - 2 : view.right;
    m_ciProgressBar.SetPlace({view.left, view.bottom - kProgressHeight, right, view.bottom});
    pass.Move(kProgressBar, m_ciProgressBar.Place());
}

void CObjLayout::ShowLists(Pass& pass)
{
    const auto shown = [&pass](const CObjLayoutBase& object) {
        return object.IsEnabled() && !pass.Large() ? Shown::Show : Shown::Hide;
    };
    pass.SetShown(kGrid, shown(m_ciFileGrid));
    pass.SetShown(kGroupList, shown(m_ciFileList));
}

void CObjLayout::LayoutFileList(Pass& pass)
{
    // The group list keeps no visible area in any mode; its columns still follow the grid's.
    m_ciFileList.SetPlace({});
    pass.Move(kGroupList, m_ciFileList.Place());
}

// The graph takes its room from the grid. The full height is 640 * 0.35 = 224, and a graph 100
// high moves the top down by 100 and leaves 124, so the grid's bottom stays put. The graph must
// therefore be placed before this step.
void CObjLayout::LayoutFileGrid(Pass& pass)
{
    if (pass.Large()) {
        pass.SetShown(kGrid, Shown::Hide);
        return;
    }
    const Rect& view = m_ciView.Place();
    const int graphHeight = m_ciGSensor.Height();
    const int top = view.bottom + graphHeight + (m_table.m_bSliderDef == 1 ? m_ciSliderBar.Height() : 0);
    const int height = static_cast<int>(static_cast<float>(kStartModeVideoWidth) * kGridScale);
    m_ciFileGrid.SetPlace({view.left, top, view.right + m_ciGoogleMap.Width(), top + height - graphHeight});
    pass.Move(kGrid, m_ciFileGrid.Place(), Shown::Show);
}

void CObjLayout::LayoutGoogleMap(Pass& pass)
{
    // The placeholder goes with the map: hidden while the map is off, and in the large mode,
    // which shows the video alone. The map keeps its place for the modes that show it.
    if (!m_ciGoogleMap.IsEnabled() || pass.Large()) {
        pass.SetShown(kMap, Shown::Hide);
        return;
    }
    if (m_ciGoogleMap.IsDetached())
        return;
    const Rect& view = m_ciView.Place();
    // Beside the grid the edge is fixed by the design: a video x of 4 gives 928 - 4 - 640 = 284.
    // Without the grid the map takes the width left in the body.
    const int edge = m_ciFileGrid.IsEnabled() ? kMapEdge - m_table.m_rcVideo.x - kStartModeVideoWidth
                                              : m_ciBody.Width() - view.right - kMapMargin;
    m_ciGoogleMap.SetPlace(At(view.right, view.top, edge, edge));
    // The placeholder picture and the map's own window share the place.
    pass.Move(kMap, m_ciGoogleMap.Place(), Shown::Show);
    if (pass.mapWindow.exists)
        pass.Move(kLayoutMapWindowId, m_ciGoogleMap.Place());
}

// Places the graph under the video, or above the slider in the large mode. A detached graph keeps
// its left edge, and outside the large mode its top, but its width still follows the layout.
void CObjLayout::LayoutGSensor(Pass& pass)
{
    const LayoutViewWindow& window = pass.graphWindow;
    if (!window.exists) {
        // A closed graph leaves no gap for the grid or the panel to keep.
        m_ciGSensor.SetPlace({});
        return;
    }
    const Rect& view = m_ciView.Place();
    const int graphHeight = m_table.m_rcGsensor.height;
    // Read before SetPlace overwrites it: in the large mode the graph is raised by the height it
    // had until now.
    const int previousHeight = m_ciGSensor.Height();
    const bool detached = m_ciGSensor.IsDetached();
    Rect place;
    if (!pass.Large()) {
        place = detached ? At(window.place.left, window.place.top, view.Width() - kGraphNarrower, window.place.Height())
                         : At(view.left + kGraphInset, view.bottom + m_ciSliderBar.Height(),
                              view.Width() - kGraphNarrower, graphHeight);
    } else {
        const int width = pass.window.Width();
        place = detached ? At(window.place.left, window.place.bottom - previousHeight - kLargeGraphAboveFoot, width,
                              window.place.Height())
                         : At(0, m_ciBody.Height() - m_ciSliderBar.Height() - previousHeight - kLargeGraphAboveFoot,
                              width, graphHeight);
    }
    if (window.framed)
        place.bottom = place.top + graphHeight + kFramedGraphExtra;
    m_ciGSensor.SetPlace(place);
    // In the large mode only the place is stored here; DockPass records the move.
    if (m_ciGSensor.IsEnabled() && !pass.Large())
        pass.Move(kLayoutGraphWindowId, place);
}

// Clears framed in the pass's own copy, so later steps of the same pass already treat the window
// as frameless, for example when LayoutGSensor picks the height.
void CObjLayout::Dock(Pass& pass, CObjLayoutBase& object, LayoutViewWindow& window, int id, bool detached)
{
    object.SetDetached(detached);
    window.framed = false;
    pass.out.moves.push_back({id, Rect{}, Placing::Dock, Shown::Keep});
}

// Docks a view's window when its state changes and then runs its layout step. The state is kept
// between passes, so repeated passes in one mode don't dock again. The large mode leaves Detached
// behind, so an attached view is docked anew on the way back to a smaller mode.
void CObjLayout::DockPass(Pass& pass, CObjLayoutBase& object, LayoutViewWindow& window, int id, DockState& state,
                          ObjectLayout layout)
{
    if (!object.IsEnabled()) {
        // Forgetting the state makes the view dock again when it is next enabled.
        state = DockState::None;
        return;
    }
    if (!window.exists)
        return;
    if (!pass.Large()) {
        // A floating window the person placed keeps its place; any other is docked once.
        if (!object.IsDetached()) {
            if (state != DockState::Placed)
                Dock(pass, object, window, id, false);
            state = DockState::Placed;
            (this->*layout)(pass);
        } else if (!window.framed) {
            if (state != DockState::Detached)
                Dock(pass, object, window, id, true);
            state = DockState::Detached;
            (this->*layout)(pass);
        }
        return;
    }
    if (!window.framed) {
        // The object's own detached flag is passed back unchanged, so the large mode doesn't lose
        // whether the view was floating.
        if (state != DockState::Detached)
            Dock(pass, object, window, id, object.IsDetached());
        state = DockState::Detached;
        (this->*layout)(pass);
    }
    pass.Move(id, object.Place());
}

void CObjLayout::LayoutSliderBar(Pass& pass)
{
    const Rect& view = m_ciView.Place();
    const int height = m_table.m_rcSlider.height;
    if (pass.Large()) {
        const int width = pass.window.Width();
        // Multiplies before dividing, as 226 / 1280 would be 0 in integers. A window 1289 wide
        // gives 227 + 200 = 427.
        m_ciSliderBar.SetPlace(At(width * kLargeSliderShare / kLargeSliderBase + kLargeSliderLeft,
                                  pass.window.Height() - kLargeSliderAboveBottom, view.Width() / 3, height));
    } else {
        m_ciSliderBar.SetPlace(At(view.left, view.bottom, view.Width(), height));
    }
    pass.Move(kPositionSlider, m_ciSliderBar.Place());
}

// Fills the column beside the video, below the map if that is shown and from the map's top if not.
// With a slider of 20, a video of 360, a graph of 100 and a map of 284 it is 196 high with the map
// and 480 without, and ends at the same row either way.
void CObjLayout::LayoutInfoView(Pass& pass)
{
    if (pass.Large()) {
        pass.SetShown(kInfoPanel, Shown::Hide);
        return;
    }
    const Rect& map = m_ciGoogleMap.Place();
    const bool mapShown = pass.in.mapShown;
    const int top = mapShown ? map.bottom : map.top;
    // The panel reaches down beside the graph while the graph lies under the video.
    const int graphHeight = pass.graphWindow.exists && !pass.graphWindow.framed ? m_ciGSensor.Height() : 0;
    const int height = m_ciSliderBar.Height() + m_ciView.Height() - (mapShown ? map.Height() : 0) + graphHeight;
    m_ciInfoView.SetPlace(At(map.left, top, map.Width(), height));
    pass.Move(kInfoPanel, m_ciInfoView.Place(), Shown::Show);
}

// Shares the spare width equally. A grid 924 wide with a scroll arrow of 17 has 924 - 380 - 17 - 5
// = 522 to spare, so each of the five columns gains 104 and the remainder of 2 stays unused. A
// grid narrower than the base makes the share negative and the columns shrink.
void CObjLayout::ColumnWidths(Pass& pass) const
{
    const int extra = (m_ciFileGrid.Width() - kBaseColumnSum - pass.in.scrollArrow - kColumnSlack) /
                      static_cast<int>(kBaseColumnWidths.size());
    for (size_t column = 0; column < kBaseColumnWidths.size(); ++column)
        pass.out.columnWidths[column] = kBaseColumnWidths[column] + extra;
}

// The first half works from places of the previous pass to settle the graph and the grid; the
// second half repeats the steps that depend on them. Changing the order changes which places a
// step reads. Docking happens only when full is true.
LayoutPass CObjLayout::Relayout(const LayoutInputs& inputs, bool full)
{
    Pass pass{inputs, {}, inputs.window, inputs.mapWindow, inputs.graphWindow};
    LayoutView(pass);
    // Drawing is locked only if the video's width changed since the last pass.
    if (m_ciView.Width() != m_nLastViewWidth) {
        pass.Move(kVideo, m_ciView.Place());
        m_nLastViewWidth = m_ciView.Width();
        pass.out.lockDrawing = true;
    }
    LayoutBody(pass);
    LayoutButtons(pass);
    LayoutBottom(pass);
    LayoutProgressBar(pass);
    ShowLists(pass);
    if (full) {
        // The large mode gives the map no place: its window is neither docked nor moved there.
        if (!pass.Large())
            DockPass(pass, m_ciGoogleMap, pass.mapWindow, kLayoutMapWindowId, m_mapDock, &CObjLayout::LayoutGoogleMap);
        DockPass(pass, m_ciGSensor, pass.graphWindow, kLayoutGraphWindowId, m_graphDock, &CObjLayout::LayoutGSensor);
    }
    // Comes after docking, which may have taken the graph's frame and so its extra height, and
    // before the grid, which reads that height.
    if (m_ciGSensor.IsEnabled())
        LayoutGSensor(pass);
    LayoutFileList(pass);
    LayoutFileGrid(pass);
    // The grid's bottom is known now, so the body gets its final height here.
    LayoutBody(pass);
    LayoutView(pass);
    pass.Move(kVideo, m_ciView.Place());
    // The button rows follow the body's height.
    const int rowsTop = m_ciBody.Height() - m_table.m_rcBody.height;
    m_ciButton.SetPlace({0, rowsTop, 0, rowsTop});
    LayoutButtons(pass);
    LayoutGoogleMap(pass);
    LayoutBottom(pass);
    ColumnWidths(pass);
    // Asks for a refill only when the grid's height changed, and remembers the height for the next
    // pass.
    if (m_ciFileGrid.Height() != m_nLastGridHeight) {
        pass.out.refillGrid = true;
        m_nLastGridHeight = m_ciFileGrid.Height();
    }
    // The slider goes before the panel, which adds the slider's height to its own.
    LayoutSliderBar(pass);
    LayoutInfoView(pass);
    pass.out.video = m_ciView.Place();
    pass.out.slider = m_ciSliderBar.Place();
    pass.out.body = m_ciBody.Place();
    // A member of a local object isn't moved automatically on return, so without std::move the
    // list of moves would be copied.
    return std::move(pass.out);
}
