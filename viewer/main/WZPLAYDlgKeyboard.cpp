#include "WZPLAYDlg.h"

using namespace platform;

bool CWZPLAYDlg::PreTranslateMessage(MSG& msg) { return CVxSkinDialog::PreTranslateMessage(msg); }
