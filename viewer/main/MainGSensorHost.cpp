/*
 * Feeds the G-sensor graph from the main window's lists, views, slider and map, asking the window
 * afresh on each call. The map calls at the end serve the CrashPosMap that the host hands out as
 * itself.
 */
#include "main/MainGSensorHost.h"

#include "main/WZPLAYDlg.h"

#include "controls/BitmapSlider/BitmapSlider.h"

int MainGSensorHost::RecordingCount() const
{
    return m_window.Lists().Records().Count();
}

int MainGSensorHost::CurrentRecording() const
{
    return m_window.Lists().CurFile();
}

int MainGSensorHost::CurrentListRow() const
{
    return m_window.Lists().CurListRow();
}

uint8_t MainGSensorHost::FrameRateOf(int recording) const
{
    const RecordEntry* record = m_window.Lists().RecordOf(recording);
    // An index without a record gives a rate of 0, so a caller must check before dividing by it.
    return record ? record->frameRate : 0;
}

bool MainGSensorHost::SamplesOfCurrent() const
{
    return m_window.Views().GDataEarly();
}

CInfoView* MainGSensorHost::InfoPanel() const
{
    return m_window.InfoView();
}

void MainGSensorHost::ReadCurrentUserData()
{
    m_window.ReadCurrentUserData();
}

std::vector<UserDataEntry> MainGSensorHost::UserDataEntries() const
{
    return m_window.Views().UserData().Entries();
}

int MainGSensorHost::SliderPosition() const
{
    const CBitmapSlider* slider = m_window.PositionSlider();
    // Without a slider the position reads as 0, the same as a slider standing at 0.
    return slider ? slider->GetPos() : 0;
}

bool MainGSensorHost::ConnectTest()
{
    return m_window.Map().ConnectTest();
}

bool MainGSensorHost::GetGpsAt(int frame, _GpsValEntry* sample) const
{
    return m_window.Map().GetGpsAt(frame, sample);
}

void MainGSensorHost::ExecScript(const std::u16string& script)
{
    m_window.Map().ExecScript(script);
}

uint32_t MainGSensorHost::GraphBackground() const
{
    return TheUiLayoutTable().m_clrGsensorBk;
}
