#include "FormatDlg.h"

// Formatting the card, removing its format and testing its speed: the start handlers and the
// handlers of the workers' finish messages.

void CFormatDlg::OnFormatCard() {}

void CFormatDlg::OnRemoveCardFormat() {}

void CFormatDlg::OnSpeedTest() {}

platform::LRESULT CFormatDlg::OnToolFinishedExit(platform::WPARAM, platform::LPARAM)
{
    return 0;
}

platform::LRESULT CFormatDlg::OnToolFinishedEnable(platform::WPARAM, platform::LPARAM)
{
    return 0;
}

platform::LRESULT CFormatDlg::OnToolFinishedIdle(platform::WPARAM, platform::LPARAM)
{
    return 0;
}
