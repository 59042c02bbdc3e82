#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/TrackbarGeometry.h"

#include <cstdint>
#include <vector>

namespace platform {

inline constexpr char16_t kTrackbarClass[] = u"msctls_trackbar32";

enum TrackbarStyle : uint32_t {
    TBS_AUTOTICKS = 0x0001,
    TBS_HORZ = 0x0000,
    TBS_VERT = 0x0002,
    TBS_BOTTOM = 0x0000,
    TBS_RIGHT = 0x0000,
    TBS_TOP = 0x0004,
    TBS_LEFT = 0x0004,
    TBS_BOTH = 0x0008,
    TBS_NOTICKS = 0x0010,
    TBS_ENABLESELRANGE = 0x0020,
    TBS_NOTHUMB = 0x0080,
};

enum TrackbarMessage : uint32_t {
    TBM_GETPOS = WM_USER,
    TBM_GETRANGEMIN = WM_USER + 1,
    TBM_GETRANGEMAX = WM_USER + 2,
    TBM_GETTIC = WM_USER + 3,    // WPARAM the index among the tics between the ends
    TBM_SETTIC = WM_USER + 4,    // LPARAM the value
    TBM_SETPOS = WM_USER + 5,    // WPARAM redraw, LPARAM the value
    TBM_SETRANGE = WM_USER + 6,  // WPARAM redraw, LPARAM low word minimum, high word maximum
    TBM_SETRANGEMIN = WM_USER + 7,
    TBM_SETRANGEMAX = WM_USER + 8,
    TBM_CLEARTICS = WM_USER + 9,
    TBM_SETSEL = WM_USER + 10,  // WPARAM redraw, LPARAM low word start, high word end
    TBM_SETSELSTART = WM_USER + 11,
    TBM_SETSELEND = WM_USER + 12,
    TBM_GETNUMTICS = WM_USER + 16,
    TBM_GETSELSTART = WM_USER + 17,
    TBM_GETSELEND = WM_USER + 18,
    TBM_CLEARSEL = WM_USER + 19,
    TBM_SETTICFREQ = WM_USER + 20,
    TBM_SETPAGESIZE = WM_USER + 21,  // answers the old size
    TBM_GETPAGESIZE = WM_USER + 22,
    TBM_SETLINESIZE = WM_USER + 23,  // answers the old size
    TBM_GETLINESIZE = WM_USER + 24,
    TBM_GETTHUMBRECT = WM_USER + 25,  // LPARAM Rect*
    TBM_GETCHANNELRECT = WM_USER + 26,
};

// The codes in the low word of WM_HSCROLL / WM_VSCROLL's WPARAM; LPARAM is the trackbar.
enum TrackbarScrollCode : unsigned {
    TB_LINEUP = 0,
    TB_LINEDOWN = 1,
    TB_PAGEUP = 2,
    TB_PAGEDOWN = 3,
    TB_THUMBPOSITION = 4,
    TB_THUMBTRACK = 5,
    TB_TOP = 6,
    TB_BOTTOM = 7,
    TB_ENDTRACK = 8,
};

// The parts a custom-draw item notification names in dwItemSpec.
enum TrackbarCustomDrawPart : uintptr_t { TBCD_TICS = 1, TBCD_THUMB = 2, TBCD_CHANNEL = 3 };

// A thumb that slides along a channel between a minimum and a maximum. Keys, the thumb
// dragged and presses on either side of it move the position; every move is told to the
// parent with WM_HSCROLL (WM_VSCROLL when vertical). The parent may draw parts itself through
// NM_CUSTOMDRAW.
class Trackbar : public Control {
public:
    Trackbar(HWND hwnd, const CreateStruct& cs);

    static constexpr int kDefaultMaximum = 100;
    static constexpr int kPageParts = 5;  // the page is this part of the range unless set

    int Minimum() const { return m_low; }
    int Maximum() const { return m_high; }
    int Position() const { return m_pos; }
    int PageSize() const { return m_page; }
    int LineSize() const { return m_line; }
    void SetRange(int low, int high, bool redraw);
    void SetPosition(int pos, bool redraw);
    void SetTicFrequency(int frequency);
    bool AddTic(int value);
    void ClearTics(bool redraw);
    // The tics between the ends, in order (what TBM_GETTIC indexes).
    std::vector<int> InnerTics() const;
    Rect ChannelRect() const;
    Rect ThumbRect() const;

protected:
    bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint(DeviceContext& dc) override;
    void OnMouseDown(int button, Point point, uint32_t keys) override;
    void OnMouseUp(int button, Point point, uint32_t keys) override;
    void OnMouseMove(Point point, uint32_t keys) override;
    void OnMouseLeave() override;
    bool OnKeyDown(uint32_t key, LPARAM flags) override;
    bool OnKeyUp(uint32_t key, LPARAM flags) override;
    void OnTimer(uintptr_t id) override;
    void OnCaptureChanged(HWND newCapture) override;
    LRESULT OnGetDlgCode(const MSG* msg) override;

private:
    enum class Drag { None, Thumb, PageUp, PageDown };

    int m_low = 0;
    int m_high = kDefaultMaximum;
    int m_pos = 0;
    int m_line = 1;
    int m_page = kDefaultMaximum / kPageParts;
    bool m_pageSet = false;
    int m_frequency = 1;
    std::vector<int> m_tics;
    int m_selStart = 0;
    int m_selEnd = 0;
    Drag m_drag = Drag::None;
    int m_grab = 0;  // pointer to thumb centre while dragging
    Point m_pointer;
    bool m_hot = false;
    bool m_tracking = false;

    bool HandleValueMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool HandleTicMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool HandleSizeMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    TrackbarShape Shape() const;
    int Along(Point point) const;
    int Clamp(int value) const;
    // Moves to the value and tells the parent with the code.
    void MoveTo(int value, unsigned code);
    void NotifyScroll(unsigned code, int pos = 0) const;
    void PageTowardsPointer();
    void EndDrag(bool notify);
    void SetHot(bool hot);
    void PaintParts(DeviceContext& dc, NMCUSTOMDRAW& draw, LRESULT wants);
    void PaintPart(DeviceContext& dc, uintptr_t part);
};

}  // namespace platform
