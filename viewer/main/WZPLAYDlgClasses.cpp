#include "WZPLAYDlg.h"

#include "FormatTemplate.h"
#include "InfoView.h"
#include "MapPages.h"
#include "ViewerPictures.h"
#include "ondra_viewer_dialog_templates.h"
#include "ondra_viewer_menus.h"

#include "BitmapSlider/BitmapSlider.h"
#include "ColorCStatic/ColorCStatic.h"
#include "ColorCStatic/LabelHyperLink.h"
#include "GridCtrl/GridCtrl.h"
#include "TextProgressCtrl/TextProgressCtrl.h"

bool CWZPLAYDlg::RegisterWindowClasses()
{
    Register_ondra_viewer_dialog_templates();
    RegisterMenus_ondra_viewer_menus();
    mappage::RegisterMapPages();
    cardtool::RegisterFormatTemplate();
    const bool pictures = pictures::RegisterViewerPictures();
    return pictures && CColorCStatic::RegisterWindowClass() && CGridCtrl::RegisterWindowClass() &&
           CBitmapSlider::RegisterWindowClass() && CTextProgressCtrl::RegisterWindowClass() &&
           CLabelHyperLink::RegisterWindowClass() && CInfoView::RegisterWindowClass();
}
