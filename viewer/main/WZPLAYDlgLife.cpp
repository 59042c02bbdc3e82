#include "WZPLAYDlg.h"

#include "InfoView.h"
#include "ViewerApp.h"

#include "ColorCStatic/ColorCStatic.h"

#include "platform/core/Tick.h"

#include <filesystem>

using namespace platform;

namespace {

// The pause between stopping the first controller and deleting the controllers.
constexpr uint32_t kControllerSettleMs = 500;

}  // namespace

bool CWZPLAYDlg::OnInitDialog()
{
    std::error_code error;
    m_szStartDir = std::filesystem::current_path(error).u16string();
    CVxSkinDialog::OnInitDialog();
    m_app.ReadUiLanguage();
    BindControls();
    CreateLibraryHandles();
    SetUiState(0);
    SetRoundCorner(11, 11);
    SetBitmap(148);
    m_bPaused = 0;
    CreatePlayer();
    OpenStartupCard();
    return true;
}

void CWZPLAYDlg::BindControls()
{
    for (size_t i = 0; i < kSkinButtonIds.size(); ++i)
        m_skinButtons[i].SubclassDlgItem(kSkinButtonIds[i], Handle());
    m_listGroups.SubclassDlgItem(kGroupList, Handle());
}

void CWZPLAYDlg::CreateLibraryHandles()
{
    WZCtrl* controller = m_pSourceSlot.Ensure(0);
    if (!controller)
        return;
    m_lib.WZ_SetMessageWnd_IF(controller, Handle(), reinterpret_cast<intptr_t>(Handle()));
    m_lib.WZ_SetDisplayWnd_IF(controller, GetDlgItem(kVideo1), GetDlgItem(kVideo2));
    if (CColorCStatic* video = Video1()) {
        video->SetOwnerDlg(this);
        video->SetBkColor(m_p_ui_set->m_clrVideoFill);
    }
}

void CWZPLAYDlg::CreatePlayer()
{
    WZCtrl* controller = m_pSourceSlot.At(0);
    m_pMedia = m_lib.WZ_Media_NewObject_IF(controller);
    m_cSourceKind = kKindCard;
    const auto user = reinterpret_cast<uintptr_t>(this);
    m_lib.WZ_Media_Set_Event_Callback_IF(m_pMedia, 0, &CWZPLAYDlg::MediaEventCallback, user);
    m_lib.WZ_Media_Set_Event_Callback_IF(m_pMedia, 1, &CWZPLAYDlg::MediaEventCallback, user);
    m_lib.WZ_Media_SetVendorID_IF(m_pMedia, kVendorId, 0);
    m_lib.WZ_Media_EnableAudio_IF(m_pMedia, 1, 0);
    m_bRotated = 0;
    m_lib.WZ_Media_SetRotation_IF(controller, 0);
}

void CWZPLAYDlg::OnDestroy()
{
    if (m_cSourceKind == kKindFile || m_cSourceKind == kKindList || m_cSourceKind == kKindCard) {
        m_lib.WZ_Media_Stop_IF(m_pMedia);
        m_lib.WZ_Media_CloseFile_IF(m_pMedia);
    }
    m_lib.WZ_Mdeia_DeleteObject_IF(m_pMedia);
    m_pMedia = nullptr;
    if (WZCtrl* first = m_pSourceSlot.At(0))
        m_lib.WZ_Stop_IF(first);
    SleepMs(kControllerSettleMs);
    m_pSourceSlot.DestroyAll();
    m_pRecords.Clear();
    m_pJobGroups.clear();
    m_pGSensorData.clear();
}
