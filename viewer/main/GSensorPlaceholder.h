#pragma once

#include "GSensorView.h"

// The G-sensor graph while no graph window can be opened: the view stays closed, so every call
// that the main window makes of an open graph finds none, and the RO1 state stays unknown.
class GSensorPlaceholder final : public GSensorView {
public:
    bool Open(void*) override { return false; }
    void Close() override {}
    bool IsOpen() const override { return false; }
    platform::HWND Window() const override { return nullptr; }
    void EnableWindow(bool) override {}
    bool Dock() override { return false; }
    void OnNewInfo() override {}
    void OnGSensorInfo(const GSensorInfo&) override {}
    void SetGSensorData(const std::vector<uint8_t>&) override {}
    void UpdateGraph() override {}
    void OnFileChange() override {}
    void ResetGSensorReady() override {}
    void SetFiveFpsMode(bool) override {}
    void OnPlayFrame(int) override {}
    void SetPosition(int, int) override {}
    void ShowGValues(double, double, double) override {}
    bool ShowValuesAt(int, int) override { return false; }
    void SetViewType(int) override {}
    void SetAxisShown(int, bool) override {}
    void SetGThresholds(const GThresholds&) override {}
    void SetGp2(bool) override {}
    int CurrentEntryRo1() const override { return kRo1Unknown; }
    void CreateCrashPosList(int, bool) override {}
};
