#pragma once

#include "GSensorHost.h"

class CWZPLAYDlg;

// The G-sensor graph's view of the main window: its recordings, its information panel, its
// position slider, its map and the user data it read.
class MainGSensorHost final : public GSensorHost {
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
    MapView* Map() const override;
    uint32_t GraphBackground() const override;

private:
    CWZPLAYDlg& m_window;
};
