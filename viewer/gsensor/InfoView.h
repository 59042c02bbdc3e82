#pragma once

#include "controls/VxSkin/SkinButton.h"

#include "platform/controls/Control.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/GdiHandles.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

// What the information panel reads of the main window when it paints: the current recording's
// start (seconds since 1970, local) and frame rate, the play position in frames, the user-data
// tag of the current G-sensor row and texts of the string table.
struct InfoViewSource {
    int32_t currentFile = 0;  // 1-based, 0 none
    int64_t start = 0;
    int32_t frameRate = 0;
    int32_t playPos = 0;
    int32_t ro1State = -1;
};

// The panel's three acceleration lines, by what they measure.
enum class InfoLine { LeftRight, ForwardBack, UpDown };

// The information panel, control 1160 (window class "InfoView"): speed, date and time of the
// frame shown, the three acceleration lines with a check button each, on black. A click on a
// button posts WM_APP (the panel's button message) to the parent with the axis and its state.
class CInfoView : public platform::Control {
public:
    static constexpr const char16_t* kWindowClass = u"InfoView";
    static constexpr int kFirstButtonId = 38000;
    static constexpr int kButtonCount = 3;
    // Pixels of this colour in the panel's picture leave the window as it is (the buttons' places).
    static constexpr uint32_t kTransparentKey = 0xFF00FF;

    CInfoView(platform::HWND hwnd, const platform::CreateStruct& create);
    ~CInfoView() override;

    static bool RegisterWindowClass();

    // Makes the three axis buttons, hidden and checked.
    void CreateButtons();
    void EnableButtons(bool enable);
    void SetNoData(bool noData);
    bool IsNoData() const { return m_bNoData; }
    void SetLoading(bool loading) { m_bLoading = loading; }
    bool IsButtonShown(int index) const { return m_bButtonShown.at(static_cast<size_t>(index)); }
    bool IsLoading() const { return m_bLoading; }
    // Where axis button `index` lies in the panel.
    static platform::Rect ButtonRect(int index);
    // Draws "date    time" of the frame shown at (x, y) with the dc's alignment.
    void DrawDateTime(platform::DeviceContext& dc, int x, int y);
    // Redraws the panel when the frame shown lies in another second than the one it shows, so
    // that its time follows playback and the slider whether or not a graph redraws it.
    void FollowPosition();

    // What the panel shows of the main window, asked at every paint.
    using SourceReader = std::function<InfoViewSource()>;
    using TextReader = std::function<std::u16string(uint32_t id)>;
    void SetReaders(SourceReader source, TextReader text);

    // The GPS speed, shown while the panel is highlighted.
    void SetSpeed(std::u16string speed) { m_strSpeed = std::move(speed); }
    const std::u16string& Speed() const { return m_strSpeed; }
    // The date and time shown until the panel next follows the frame shown.
    void SetDateTime(std::u16string date, std::u16string time);
    const std::u16string& Date() const { return m_strDate; }
    const std::u16string& Time() const { return m_strTime; }
    // The three acceleration lines; an empty text hides its line and its button.
    void SetLineText(InfoLine line, std::u16string text);
    const std::u16string& LineText(InfoLine line) const;
    // Empties the speed, the date, the time and the acceleration lines.
    void ClearTexts();
    // The panel shows the GPS picture and the speed.
    void SetHighlight(bool on) { m_nHighlight = on ? 1 : 0; }
    bool Highlighted() const { return m_nHighlight != 0; }
    // The size of the GPS picture the highlight shows.
    void SetPictureSize(int width, int height);
    int PictureWidth() const { return m_nBmpWidth; }
    int PictureHeight() const { return m_nBmpHeight; }

protected:
    bool HandleMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam,
                       platform::LRESULT* result) override;
    void OnPaint(platform::DeviceContext& dc) override;
    bool OnEraseBackground(platform::DeviceContext& dc) override;

private:
    std::u16string m_strSpeed;
    std::u16string m_strDate;
    std::u16string m_strTime;
    std::u16string m_strLeftRight;
    std::u16string m_strForwardBack;
    std::u16string m_strUpDown;
    int32_t m_nHighlight = 0;
    int32_t m_nBmpWidth = 0;
    int32_t m_nBmpHeight = 0;
    bool m_bNoData = false;
    bool m_bLoading = false;
    std::array<CSkinButton*, kButtonCount> m_buttons{};
    std::array<bool, kButtonCount> m_bButtonShown{};
    SourceReader m_source;
    TextReader m_text;
    std::shared_ptr<platform::Font> m_textFont;
    // The value lines' labels where the text font would not fit them.
    std::shared_ptr<platform::Font> m_labelFont;
    platform::HFONT m_buttonFont = nullptr;

    // Takes the date and time texts of the frame shown; true when they changed.
    bool TakeDateTime();
    void OnButton(int id);
    void ShowButtons(platform::DeviceContext& back);
    void PaintContents(platform::DeviceContext& dc, const platform::Rect& client);
    void PaintRecordingLines(platform::DeviceContext& dc, const platform::Rect& client);
    void PaintValueLabel(platform::DeviceContext& dc, int y, const std::u16string& label, const char16_t* letter,
                         uint32_t color);
    void PaintValueLines(platform::DeviceContext& dc);
};
