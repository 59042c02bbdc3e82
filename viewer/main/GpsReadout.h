#pragma once

#include "main/TextItem.h"
#include "base/WZPlayLib.h"

#include "platform/gfx/BitmapHandles.h"
#include "platform/ui/Window.h"

#include <array>
#include <cstdint>
#include <string>

// The main window's read-out of the current GPS sample: longitude, latitude and speed as texts
// the window draws, the speed display's three digits, the speed unit, the highlight the texts
// take while the map shows the position, and the heading picture beside them.
class GpsReadout {
public:
    static constexpr uint32_t kNormalColor = 0x404040;
    static constexpr uint32_t kHighlightColor = 0x0080FF;

    // When the texts may take the highlight: the grid has a recording, the map shows its
    // information and the read-out's pictures exist.
    struct HighlightGate {
        bool hasDataRow = false;
        bool permitted = false;
    };

    GpsReadout() = default;
    ~GpsReadout();
    GpsReadout(const GpsReadout&) = delete;
    GpsReadout& operator=(const GpsReadout&) = delete;

    // The texts drawn by `parent` (hidden, outside its client area) and the heading pictures.
    void Create(platform::HWND parent);
    // Formats the three texts and the speed digits; true when the highlight was switched on.
    bool SetTexts(const _GpsValEntry& sample, const HighlightGate& gate);
    // Switches the highlight; true when it was switched on (the map then shows the position).
    bool SetHighlight(bool on, const HighlightGate& gate);
    // The highlight ends whatever the grid holds (the map was shown or hidden).
    void DropHighlight();
    // The texts emptied when a source closes.
    void Blank();

    // Only 0 (km/h) and 1 (mph) are units; true when the unit changed.
    bool SetSpeedUnit(int unit);
    int32_t SpeedUnit() const { return m_nSpeedUnit; }
    bool Highlighted() const { return m_nHighlight != 0; }
    // Set by a sample with a fix, read and cleared by each tick of the highlight's timer.
    bool TakeFresh();

    const CTextItem& Longitude() const { return m_longitude; }
    const CTextItem& Latitude() const { return m_latitude; }
    const CTextItem& Speed() const { return m_speed; }
    const std::u16string& SpeedDial() const { return m_strSpeedDial; }

    // The picture for a heading, and the no-position picture; the handle of the
    // picture last chosen, which the read-out owns, and its resource id.
    // Heading picture `level` (0-7); the no-position picture for any other level.
    platform::HBITMAP ShowHeadingLevel(int level);
    platform::HBITMAP ShowNoPosition();
    int PictureShown() const { return m_nPictureShown; }

private:
    CTextItem m_longitude;
    CTextItem m_latitude;
    CTextItem m_speed;
    std::u16string m_strSpeedDial;
    int32_t m_nSpeedUnit = 0;
    int32_t m_nHighlight = 0;
    bool m_bGpsFresh = false;
    // Pictures 247 (no position) to 255, loaded once: choosing one never makes a new bitmap.
    std::array<platform::HBITMAP, 9> m_pictures{};
    int m_nPictureShown = 0;

    void SetAllColors(uint32_t color);
    void ShowText(CTextItem& item, bool shown, const std::u16string& text, bool* turnedOn, const HighlightGate& gate);
    platform::HBITMAP Choose(int pictureId);
};
