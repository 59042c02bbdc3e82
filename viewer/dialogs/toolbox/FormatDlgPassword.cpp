#include "FormatDlg.h"

// The card password and the firmware upload.

void CFormatDlg::OnSetPassword() {}

void CFormatDlg::OnUploadFirmware() {}

void CFormatDlg::OnUploadFirmware120M() {}

void CFormatDlg::OnUploadFirmware125M() {}

void CFormatDlg::SubclassPasswordEdits() {}

void CFormatDlg::RestorePasswordEdits() {}
