#include "WZPLAYDlg.h"

#include "InfoView.h"
#include "StartFileMessages.h"
#include "ViewerApp.h"

#include "platform/core/Tick.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/ui/Window.h"

#include <filesystem>

using namespace platform;

namespace {

// The pause between stopping the first controller and deleting the controllers.
constexpr uint32_t kControllerSettleMs = 500;
constexpr int kSkinBackground = 148;
constexpr int kCornerEllipse = 11;
constexpr int kShowView = 5;

}  // namespace

bool CWZPLAYDlg::OnInitDialog()
{
    std::error_code error;
    m_szStartDir = std::filesystem::current_path(error).u16string();
    CVxSkinDialog::OnInitDialog();
    // Message boxes of the start-up (a card that does not open, settings written back) belong
    // to this window.
    m_app.m_pMainDlg = Handle();
    BindControls();
    SetWindowIcons();
    m_app.ReadUiLanguage();
    ReportUnusedStartFiles(m_app);
    CreateToolButtons();
    CreateLibraryHandles();
    SetUpListAndGrid();
    SetUiState(0);
    SetRoundCorner(kCornerEllipse, kCornerEllipse);
    SetBitmap(kSkinBackground);
    CreateToolTips();
    CreateMapPlaceholder();
    LoadSettings();
    SetUpInfoView();
    m_playback.SetPaused(false);
    SetUpSliders();
    BuildLayout();
    m_viewState.SetFullScreen(false);
    CreatePlayer();
    SetFocus(GetDlgItem(kOpenButton));
    m_viewState.SetKeepAspect(true);
    CenterOnScreen();
    OpenStartupCard();
    HideStartHiddenControls();
    OnViewSizeChange(kViewModeStart);
    ShowMapView(kShowView, m_nMapShowInfo);
    SetUpFonts();
    m_selectAll.Reposition(Handle(), m_viewState.ViewMode());
    FitToScreen();
    return true;
}

void CWZPLAYDlg::SetUpInfoView()
{
    CInfoView* panel = InfoView();
    if (!panel)
        return;
    panel->SetReaders(
        [this] {
            InfoViewSource source;
            source.currentFile = m_nCurFile;
            source.playPos = m_playback.PlayPos();
            source.ro1State = m_nRO1State;
            if (m_nCurFile >= 1 && m_nCurFile <= m_pRecords.Count()) {
                source.start = m_pRecords[m_nCurFile - 1].start;
                source.frameRate = m_pRecords[m_nCurFile - 1].frameRate;
            }
            return source;
        },
        [this](uint32_t id) { return m_app.LoadLangString(id); });
    panel->CreateButtons();
}

void CWZPLAYDlg::HideStartHiddenControls()
{
    SetFocus(GetDlgItem(kGroupList));
    for (int id : {1119, 1120, int{kRewindButton}, int{kFrameBackButton}})
        ShowWindow(GetDlgItem(id), SW_HIDE);
    for (int id : {1116, 1117, 1118}) {
        ShowWindow(GetDlgItem(id), SW_HIDE);
        EnableWindow(GetDlgItem(id), false);
    }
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
    FreeQueuedGpsSamples();
    m_pRecords.Clear();
    m_pJobGroups.clear();
    m_gsensorKept.Forget();
}
