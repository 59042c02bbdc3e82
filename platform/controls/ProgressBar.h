#pragma once

#include "platform/controls/Control.h"

#include <cstdint>

namespace platform {

// Window class name of the progress bar.
inline constexpr char16_t kProgressClass[] = u"msctls_progress32";

enum ProgressStyle : uint32_t {
    PBS_SMOOTH = 0x01,
    PBS_VERTICAL = 0x04,
    PBS_MARQUEE = 0x08,
};

enum ProgressMessage : uint32_t {
    PBM_SETRANGE = WM_USER + 1,    // LPARAM: low word minimum, high word maximum; answers the old pair
    PBM_SETPOS = WM_USER + 2,      // answers the old position
    PBM_DELTAPOS = WM_USER + 3,    // answers the old position
    PBM_SETSTEP = WM_USER + 4,     // answers the old step
    PBM_STEPIT = WM_USER + 5,      // answers the old position
    PBM_SETRANGE32 = WM_USER + 6,  // WPARAM minimum, LPARAM maximum
    PBM_GETRANGE = WM_USER + 7,    // WPARAM: true for the minimum; LPARAM: PBRANGE* or none
    PBM_GETPOS = WM_USER + 8,
    PBM_SETBARCOLOR = WM_USER + 9,  // LPARAM COLORREF or CLR_DEFAULT; answers the old one
    PBM_SETMARQUEE = WM_USER + 10,  // WPARAM on/off, LPARAM the period in ms (0: the default)
    PBM_GETSTEP = WM_USER + 13,
    PBM_GETBKCOLOR = WM_USER + 14,
    PBM_GETBARCOLOR = WM_USER + 15,
    PBM_SETSTATE = WM_USER + 16,  // answers the old state
    PBM_GETSTATE = WM_USER + 17,
    PBM_SETBKCOLOR = 0x2001,  // shared with every common control as CCM_SETBKCOLOR
};

enum ProgressBarState : int { PBST_NORMAL = 1, PBST_ERROR = 2, PBST_PAUSED = 3 };

// "Use the look's own colour".
inline constexpr uint32_t CLR_DEFAULT = 0xFF000000u;

struct PBRANGE {
    int iLow = 0;
    int iHigh = 0;
};

// A bar that fills with the position between its minimum and maximum, or with PBS_MARQUEE a
// block that runs along it on its own timer while the marquee is on. Positions are kept inside
// the range; an empty range (maximum not above minimum) shows an empty bar.
class ProgressBar : public Control {
public:
    ProgressBar(HWND hwnd, const CreateStruct& cs);

    static constexpr int kDefaultMaximum = 100;
    static constexpr int kDefaultStep = 10;
    static constexpr uint32_t kDefaultMarqueeMs = 30;

    int Minimum() const { return m_low; }
    int Maximum() const { return m_high; }
    int Position() const { return m_pos; }
    // The position is kept inside the new range.
    void SetRange(int low, int high);
    // Each answers the position before the change.
    int SetPosition(int pos);
    int DeltaPosition(int delta);
    // Adds the step; past the maximum the bar starts again from the minimum.
    int StepIt();
    int SetStep(int step);
    int Step() const { return m_step; }
    uint32_t SetBarColor(uint32_t color);
    uint32_t SetBackColor(uint32_t color);
    int SetState(int state);
    int State() const { return m_state; }
    void SetMarquee(bool on, uint32_t periodMs);
    bool MarqueeRunning() const { return m_marquee; }
    // How far the marquee block has run, in pixels.
    int MarqueeOffset() const { return m_marqueeOffset; }

protected:
    bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint(DeviceContext& dc) override;
    void OnTimer(uintptr_t id) override;

private:
    int m_low = 0;
    int m_high = kDefaultMaximum;
    int m_pos = 0;
    int m_step = kDefaultStep;
    uint32_t m_barColor = CLR_DEFAULT;
    uint32_t m_backColor = CLR_DEFAULT;
    int m_state = PBST_NORMAL;
    bool m_marquee = false;
    int m_marqueeOffset = 0;

    bool HandleRangeMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool HandleLookMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    int Clamp(int pos) const;
    void Repaint() const;
};

}  // namespace platform
