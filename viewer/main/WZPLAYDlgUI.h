#pragma once

#include "main/UiLayoutTable.h"

#include "platform/gfx/Geometry.h"

#include <array>
#include <vector>

// The main window's layout: one small object per placed part, each computing its rectangle from
// the view mode, the layout table and the rectangles the parts before it computed, in this pass
// or the one before. The objects only compute; the window applies what a pass asks for, so the
// whole layout is checked without a window.

// The main window itself and the map's and the graph's own windows in a pass's moves; every
// other move names a control id.
inline constexpr int kLayoutBodyId = 0;
inline constexpr int kLayoutMapWindowId = -1;
inline constexpr int kLayoutGraphWindowId = -2;

enum class Shown { Keep, Show, Hide };

// How a move places its part: at the rectangle, at its origin keeping the part's own size (the
// skinned buttons keep their picture size), not at all (only shown or hidden), or docked: a view's
// window becomes a child of the main window where it stands, without a frame of its own.
enum class Placing { Rect, Origin, None, Dock };

// One thing a pass asks the window to do with a part, in the order the pass does it.
struct LayoutMove {
    int id;
    platform::Rect rect;  // for the body: on the screen; for the parts: in the body's client area
    Placing placing;
    Shown shown;
};

// A view's own window beside the video, as the window tells a pass about it.
struct LayoutViewWindow {
    bool exists = false;
    bool framed = false;   // it has a sizing frame: it floats where the person put it
    platform::Rect place;  // where it stands, in the body's client area
};

// What the window tells a pass about itself.
struct LayoutInputs {
    int viewMode = 2;
    int overWidth = 0;
    int overHeight = 0;
    platform::Rect window;  // the main window's window rectangle on the screen
    platform::Size screen;  // read by the build only: the screen the layout shifts the window into
    int scrollArrow = 0;    // the width of a horizontal scroll bar's arrow
    bool mapShown = false;  // the person has the map on
    LayoutViewWindow mapWindow;
    LayoutViewWindow graphWindow;
};

// What one pass asks of the window.
struct LayoutPass {
    std::vector<LayoutMove> moves;
    std::array<int, 5> columnWidths{};  // the grid's and the group list's five columns
    bool lockDrawing = false;           // the video's width changed: the window is frozen for the pass
    bool refillGrid = false;            // the grid's height changed: its rows are filled again
    // The video's, slider's and body's places at the end of the pass.
    platform::Rect video;
    platform::Rect slider;
    platform::Rect body;

    // The last move of a part, null when the pass did not place it.
    const LayoutMove* Last(int id) const;
    // Whether the pass left a part shown or hidden, or did not say.
    Shown ShownOf(int id) const;
};

class CObjLayoutBase {
public:
    int Width() const { return m_rect.Width(); }
    int Height() const { return m_rect.Height(); }
    int Left() const { return m_rect.left; }
    int Top() const { return m_rect.top; }
    const platform::Rect& Place() const { return m_rect; }
    void SetPlace(const platform::Rect& rect) { m_rect = rect; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetDetached(bool detached) { m_bDetached = detached; }
    bool IsDetached() const { return m_bDetached; }

private:
    bool m_bDetached = false;
    bool m_bEnabled = false;
    platform::Rect m_rect;
};

// The window's layout objects and the values the layout keeps from pass to pass.
class CObjLayout {
public:
    // The six view modes' video sizes.
    static platform::Size ViewSize(int viewMode);
    // Tool button i's control id.
    static int ButtonId(int i) { return kFirstToolButton + i; }

    explicit CObjLayout(const UiLayoutTable& table);

    // The first places, before the first pass: the body at its design rectangle, the grid and the
    // map at their first rectangles; the grid, the list and the map take part.
    void Build(const LayoutInputs& inputs);
    // The whole pass; a full one also docks the map's and the graph's windows.
    LayoutPass Relayout(const LayoutInputs& inputs, bool full);

    CObjLayoutBase& Body() { return m_ciBody; }
    CObjLayoutBase& View() { return m_ciView; }
    CObjLayoutBase& FileGrid() { return m_ciFileGrid; }
    CObjLayoutBase& GoogleMap() { return m_ciGoogleMap; }
    CObjLayoutBase& GSensor() { return m_ciGSensor; }
    CObjLayoutBase& InfoView() { return m_ciInfoView; }

private:
    static constexpr int kFirstToolButton = 1112;
    struct Pass;
    // How far a full pass has taken a view's window: not yet, docked and placed by the layout, or
    // docked where it stands.
    enum class DockState { None, Placed, Detached };
    using ObjectLayout = void (CObjLayout::*)(Pass&);

    void LayoutView(Pass& pass);
    void LayoutBody(Pass& pass);
    void LayoutButtons(Pass& pass);
    void LayoutBottom(Pass& pass);
    // Where the volume controls stand: the foot of the window.
    static int VolumeTop(const Pass& pass);
    void LayoutProgressBar(Pass& pass);
    void LayoutFileList(Pass& pass);
    void LayoutFileGrid(Pass& pass);
    void LayoutGoogleMap(Pass& pass);
    void LayoutGSensor(Pass& pass);
    void DockPass(Pass& pass, CObjLayoutBase& object, LayoutViewWindow& window, int id, DockState& state,
                  ObjectLayout layout);
    static void Dock(Pass& pass, CObjLayoutBase& object, LayoutViewWindow& window, int id, bool detached);
    void LayoutSliderBar(Pass& pass);
    void LayoutInfoView(Pass& pass);
    void ShowLists(Pass& pass);
    void ColumnWidths(Pass& pass) const;

    const UiLayoutTable& m_table;
    CObjLayoutBase m_ciBody;
    CObjLayoutBase m_ciView;
    CObjLayoutBase m_ciFileGrid;
    CObjLayoutBase m_ciFileList;
    CObjLayoutBase m_ciGoogleMap;
    CObjLayoutBase m_ciGSensor;
    CObjLayoutBase m_ciProgressBar;
    CObjLayoutBase m_ciSliderBar;
    CObjLayoutBase m_ciButton;
    CObjLayoutBase m_ciInfoView;
    // The values kept between passes: the video width last applied, the grid height that last
    // refilled the grid, and whether the speed-unit buttons have been placed.
    int m_nLastViewWidth = 0;
    int m_nLastGridHeight = 0;
    bool m_bToolPlaced = false;
    DockState m_mapDock = DockState::None;
    DockState m_graphDock = DockState::None;
    int m_nScreenCx = 0;
    int m_nScreenCy = 0;
};
