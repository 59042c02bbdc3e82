#pragma once

#include "platform/controls/Control.h"

#include <atomic>
#include <string>
#include <thread>

// A progress bar that paints itself: the filled part in the bar colour, the rest in the
// background colour, and a text centred over both that takes a different colour over each part.
// The text is the window text when there is one, else the percentage done. It keeps its own
// range and position; the position is not limited to the range (a position past the maximum
// paints a full bar and a percentage above 100). SetPos may be called from any thread: off the
// window's thread it only asks for a repaint, which the window's thread does.
class CTextProgressCtrl : public platform::Control {
public:
    static constexpr const char16_t* kWindowClass = u"TextProgressCtrl";
    static constexpr int kDefaultMaximum = 100;
    static constexpr uint32_t kDefaultBarColour = 0xFF8080;
    static constexpr uint32_t kDefaultBackColour = 0xFFFFFF;
    static constexpr uint32_t kDefaultTextColour = 0x0000FF;

    CTextProgressCtrl(platform::HWND hwnd, const platform::CreateStruct& create);

    static bool RegisterWindowClass();
    static CTextProgressCtrl* Create(const platform::Rect& rect, platform::HWND parent, int id, uint32_t style);

    // Answers the previous position, -1 when the window is gone. Repaints only when the edge of
    // the bar moves by a whole pixel.
    int SetPos(int position);
    int GetPos() const { return m_position.load(); }
    void SetRange(int minimum, int maximum);
    int Minimum() const { return m_minimum.load(); }
    int Maximum() const { return m_maximum.load(); }
    void SetForeColour(uint32_t colour);
    void SetBkColour(uint32_t colour);
    void SetTextForeColour(uint32_t colour);
    void SetTextBkColour(uint32_t colour);
    // The width of the filled part for the position, in pixels (0 for an empty range).
    int FilledWidth(int position, int clientWidth) const;
    // The text shown: the window text, else the percentage of the position.
    std::u16string ShownText() const;

protected:
    bool HandleMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam,
                       platform::LRESULT* result) override;
    void OnPaint(platform::DeviceContext& dc) override;
    void OnSize(platform::Size client) override;
    void OnTextChanged() override;

private:
    // The share of the range done, 0 for an empty range.
    double Fraction(int position) const;

    std::atomic<int> m_position{0};
    std::atomic<int> m_maximum{kDefaultMaximum};
    std::atomic<int> m_minimum{0};
    std::atomic<int> m_filledWidth{-1};  // -1: the next position change repaints
    uint32_t m_barColour = kDefaultBarColour;
    uint32_t m_backColour = kDefaultBackColour;
    uint32_t m_textOverBack = kDefaultTextColour;
    uint32_t m_textOverBar = kDefaultTextColour;
    std::thread::id m_windowThread;
};
