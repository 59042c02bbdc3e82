/*
 * Registers the dialog templates, menus, map pages, pictures and control classes that windows are
 * later created from by name or number, so it has to run before the first of them is made.
 */
#include "main/WZPLAYDlg.h"

#include "dialogs/toolbox/FormatTemplate.h"
#include "gsensor/InfoView.h"
#include "map/MapPages.h"
#include "res/pictures/ViewerPictures.h"
#include "ondra_viewer_dialog_templates.h"
#include "ondra_viewer_menus.h"

#include "controls/BitmapSlider/BitmapSlider.h"
#include "controls/ColorCStatic/ColorCStatic.h"
#include "controls/ColorCStatic/LabelHyperLink.h"
#include "controls/GridCtrl/GridCtrl.h"
#include "controls/TextProgressCtrl/TextProgressCtrl.h"

bool CWZPLAYDlg::RegisterWindowClasses()
{
    Register_ondra_viewer_dialog_templates();
    RegisterMenus_ondra_viewer_menus();
    mappage::RegisterMapPages();
    cardtool::RegisterFormatTemplate();
    const bool pictures = pictures::RegisterViewerPictures();
    // The chain stops at the first failure and leaves the later classes unregistered; the four
    // calls before the pictures have no say in the result.
    return pictures && CColorCStatic::RegisterWindowClass() && CGridCtrl::RegisterWindowClass() &&
           CBitmapSlider::RegisterWindowClass() && CTextProgressCtrl::RegisterWindowClass() &&
           CLabelHyperLink::RegisterWindowClass() && CInfoView::RegisterWindowClass();
}
