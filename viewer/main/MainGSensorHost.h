#pragma once

#include "gsensor/CrashPosMap.h"
#include "gsensor/GSensorHost.h"

class CWZPLAYDlg;

// The G-sensor graph's view of the main window: its recordings, its information panel, its
// position slider, its map and the user data it read.
class MainGSensorHost final : public GSensorHost, private CrashPosMap {
public:
    explicit MainGSensorHost(CWZPLAYDlg& window) : m_window(window) {}

    int RecordingCount() const override;
    int CurrentRecording() const override;
    int CurrentListRow() const override;
    uint8_t FrameRateOf(int recording) const override;
    bool SamplesOfCurrent() const override;
    CInfoView* InfoPanel() const override;
    void ReadCurrentUserData() override;
    std::vector<UserDataEntry> UserDataEntries() const override;
    int SliderPosition() const override;
    CrashPosMap* Map() override { return this; }
    uint32_t GraphBackground() const override;

private:
    CWZPLAYDlg& m_window;

    // The main window's map, as the graph's crash points use it.
    bool ConnectTest() override;
    bool GetGpsAt(int frame, _GpsValEntry* sample) const override;
    void ExecScript(const std::u16string& script) override;
};
