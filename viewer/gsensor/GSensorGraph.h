#pragma once

#include "gsensor/GSensor.h"
#include "gsensor/GSensorEvents.h"
#include "gsensor/GSensorHost.h"
#include "gsensor/GSensorView.h"

#include <memory>

// The G-sensor graph as the main window drives it: a CGSensor window made when the view is
// switched on and destroyed when it is switched off, and what outlives the window: the event
// rules (thresholds, the Z direction, the axes shown, the five-frames-a-second mode).
class GSensorGraph final : public GSensorView {
public:
    explicit GSensorGraph(std::unique_ptr<GSensorHost> host);
    ~GSensorGraph() override;

    // The graph window while it is open; tests read it.
    CGSensor* Dialog() const { return m_dialog.get(); }
    const GEventRules& Rules() const { return m_rules; }

    bool Open(void* parent) override;
    void Close() override;
    bool IsOpen() const override { return m_dialog != nullptr; }
    platform::HWND Window() const override;
    void EnableWindow(bool enable) override;
    bool Dock() override;
    void OnNewInfo() override {}
    void OnGSensorInfo(const GSensorInfo& info) override;
    void SetGSensorData(const std::vector<uint8_t>& block) override;
    void UpdateGraph() override;
    void OnFileChange() override {}
    void ResetGSensorReady() override;
    bool IsGSensorReady() const override;
    void SetFiveFpsMode(bool fiveFps) override { m_rules.fiveFps = fiveFps; }
    void OnPlayFrame(int) override {}
    void SetPosition(int thumbPixel, int frame) override;
    void ShowGValues(double x, double y, double z) override;
    bool ShowValuesAt(int frame, int sliderWidth) override;
    void SetViewType(int viewMode) override;
    void SetAxisShown(GSensorAxis axis, bool shown) override;
    void SetGThresholds(const GThresholds& thresholds) override { m_rules.thresholds = thresholds; }
    void SetGp2(bool gp2) override { m_rules.zFlipped = gp2; }
    void SetEventSwitches(const GEventKinds& kinds, const GEventDisplay& display) override
    {
        m_rules.kinds = kinds;
        m_rules.display = display;
    }
    int CurrentEntryRo1() const override;
    void CreateCrashPosList(int recording, bool gps) override;

private:
    std::unique_ptr<GSensorHost> m_host;
    GEventRules m_rules;
    std::unique_ptr<CGSensor> m_dialog;
};
