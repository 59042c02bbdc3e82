#include "WZPLAYDlg.h"

using namespace platform;

void CWZPLAYDlg::FitToScreen() {}

void CWZPLAYDlg::PlaceViewMode2() {}

void CWZPLAYDlg::GetBitmapSize(int, int* width, int* height) const
{
    *width = 0;
    *height = 0;
}

Size CWZPLAYDlg::GetBitmapSizeGdiplus(int) const { return {}; }
