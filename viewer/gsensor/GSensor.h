#pragma once

#include "gsensor/GSensorEvents.h"
#include "gsensor/GSensorHost.h"
#include "gsensor/GraphMarkers.h"
#include "gsensor/GraphRows.h"
#include "controls/ToolTipEx/ToolTipEx.h"

#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Dialog.h"
#include "base/WZPlayLib.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// The G-sensor graph window beside the video (template 183): the three axes of the playing
// recording's acceleration over a scale banner, a cursor at the frame shown and the event
// markers. It draws into a back buffer the size of the graph and copies that to the window in
// one go; it never erases its background itself. Closing it asks the main window to switch the
// graph off: the window is not closed by itself.
class CGSensor : public platform::Dialog {
public:
    static constexpr int kTemplateId = 183;
    // The drawing rows an empty graph holds.
    static constexpr size_t kInitialRows = 17000;
    // The background colour that asks for the system's button face.
    static constexpr uint32_t kSystemFace = 0xFFFFFFFF;

    // `rules` are the event rules the graph shares with the rest of the viewer: thresholds, axes
    // shown, the five-frames-a-second mode.
    CGSensor(GSensorHost& host, const GEventRules& rules);
    ~CGSensor() override;

    // A new recording's information record; with length 0 the graph is empty and ready.
    void OnGSensorInfo(const GSensorInfo& info);
    // The same for a window opened after the information came: the ready flags stay.
    void SetGSensorInfo(const GSensorInfo& info);
    void SetGSensorData(const std::vector<uint8_t>& block);
    void UpdateGraph();
    // The cursor at pixel `cursorX`, the current row moved to `frame`.
    void SetPosition(double cursorX, int frame);
    // The three values under the cursor to the information panel; 1000.0 clears a value.
    void ShowGValues(double x, double y, double z);
    void SetViewType(int viewType) { m_nViewType = viewType; }
    void SetBkColor(uint32_t colour);
    // Converted row (count - 1) x numerator / denominator; none without rows.
    const GSensorRow* GetRowAt(int numerator, int denominator) const;
    void ResetGSensorReady();
    bool IsGSensorReady() const { return m_bInfoReceived && m_bDataReceived; }
    // What the user data says of RO1 at the current row: 1 on, 0 off, -1 no entry.
    int IsCurrentEntryRO1() const;
    // The recording's events to the map page; `recording` is 1-based, gps whether its track
    // may place them.
    void CreateCrashPosList(int recording, bool gps) const;

    // What the tests read of the graph.
    GraphLevel Level() const { return m_nLevel; }
    const std::vector<GSensorRow>& DrawingRows() const { return m_drawRows; }
    int DrawingRowCount() const { return m_nDrawCount; }
    int CurrentRow() const { return m_nCurRow; }
    int CursorX() const { return m_nCursorX; }
    double XStep() const { return m_dXStep; }
    const platform::Bitmap* BackBuffer() const { return m_back.CurrentBitmap().get(); }

    platform::LRESULT WindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

protected:
    bool OnInitDialog() override;

private:
    void TakeInfo(const GSensorInfo& info);
    void MoveCurrentRow(int frame);
    void LoadScale();
    GEventSource EventSource(const std::vector<UserDataEntry>& entries) const;
    bool OnMouseMove(platform::Point point);

    // Painting (GSensorPaint.cpp).
    void OnPaint();
    void EnsureBackBuffer(platform::DeviceContext& dc, const platform::Rect& client);
    int PaintScale(int width);
    void PaintTraces(int baseline, const platform::Rect& client);
    void PaintFitted(int baseline, const platform::Rect& client, const GEventSource& source,
                     std::vector<PlacedMark>& marks);
    void PaintScrolled(int baseline, const platform::Rect& client, const GEventSource& source,
                       std::vector<PlacedMark>& marks);
    void PaintSegment(int fromX, const GSensorRow& from, int toX, const GSensorRow& to, int baseline, int height);
    void CollectMarks(int x, int row, double step, const GEventSource& source, std::vector<PlacedMark>& marks);
    void PaintMarks(std::vector<PlacedMark>& marks, int height);
    void PaintCursor(int height);

    GSensorHost& m_host;
    const GEventRules& m_rules;
    GraphRows m_converted;
    std::vector<GSensorRow> m_drawRows;
    int m_nDrawCount = 0;
    int m_nConvertedCount = 0;
    GSensorInfo m_infoInUse{0, {0, 0, 0}};
    GSensorInfo m_infoPending{0, {0, 0, 0}};
    GraphLevel m_nLevel = GraphLevel::HalfG;
    GraphLevel m_nPrevLevel = GraphLevel::OneG;
    std::shared_ptr<platform::Font> m_font;
    platform::DeviceContext m_back;
    double m_dXStep = kNoStep;
    bool m_bBackgroundDirty = true;
    uint32_t m_bkColor = kDefaultBack;
    int m_nViewType = 2;
    std::shared_ptr<platform::Bitmap> m_scale;
    CToolTipEx m_tooltip;
    std::array<double, 3> m_lastShown{};
    platform::Point m_lastMouse{-1, -1};

    int m_nCurRow = -1;
    int m_nCursorX = 0;
    bool m_bInfoReceived = false;
    bool m_bDataReceived = false;
    int m_nLastPaintRow = 0;
    int m_nAnchorX = kLeftEdge;

    static constexpr double kNoStep = 65535.0;
    static constexpr uint32_t kDefaultBack = 0x281414;
    static constexpr int kLeftEdge = 20;
    // The back buffer is twice the graph's height and this much more.
    static constexpr int kBufferExtra = 150;
};
