#include "FormatDlg.h"

// The recorder's device settings, its time zone and the device setting file's page.

void CFormatDlg::InitDeviceControls() {}

void CFormatDlg::OnDeviceSetting() {}

void CFormatDlg::OnTimeZoneSetting() {}

platform::LRESULT CFormatDlg::OnLevelTrackbarDraw(const platform::NMHDR&)
{
    return 0;
}

platform::LRESULT CFormatDlg::OnTabChanged(const platform::NMHDR&)
{
    return 0;
}

void CFormatDlg::OnSaveSettingFile() {}

void CFormatDlg::OnSetDefaultSettings() {}

void CFormatDlg::ApplyDeviceTexts() {}
