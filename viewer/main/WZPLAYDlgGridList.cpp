#include "WZPLAYDlg.h"

// The main window's grid and list notifications: not built yet.

platform::LRESULT CWZPLAYDlg::OnLButtonDownGrid(const platform::NMHDR&) { return 0; }

platform::LRESULT CWZPLAYDlg::OnLDButtonDownGrid(const platform::NMHDR&) { return 0; }

platform::LRESULT CWZPLAYDlg::OnGridSelChanging(const platform::NMHDR&) { return 0; }

platform::LRESULT CWZPLAYDlg::OnGridSelChanged(const platform::NMHDR&) { return 0; }

platform::LRESULT CWZPLAYDlg::OnClickList(const platform::NMHDR&) { return 0; }

platform::LRESULT CWZPLAYDlg::OnDblClkList(const platform::NMHDR&) { return 0; }

platform::LRESULT CWZPLAYDlg::OnListItemChanged(const platform::NMHDR&) { return 0; }
