/*
 * Brings the main window up and takes it down again. Start-up is one fixed sequence: the controls
 * are bound first, then the library handles, lists, settings and layout are prepared, then the
 * player is created, and only after that the start card is opened and the views are shown. The
 * info panel pulls its state from the window through callbacks instead of being told of changes.
 * Tear-down releases the media object first, then the controllers, then the records still queued
 * or kept.
 */
#include "main/WZPLAYDlg.h"

#include "gsensor/InfoView.h"
#include "app/StartFileMessages.h"
#include "app/ViewerApp.h"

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
    // The error-code overload gives an empty path instead of throwing when the working directory
    // cannot be read. StartFolderExists tests this same folder after a disk change.
    m_szStartDir = std::filesystem::current_path(error).u16string();
    CVxSkinDialog::OnInitDialog();
    // Message boxes of the start-up (a card that does not open, settings written back) belong
    // to this window.
    m_app.m_pMainDlg = Handle();
    BindControls();
    SetWindowIcons();
    m_app.ReadUiLanguage();
    AddAboutToSystemMenu();
    ReportUnusedStartFiles(m_app);
    CreateToolButtons();
    CreateLibraryHandles();
    SetUpListAndGrid();
    SetUiState(0);
    SetRoundCorner(kCornerEllipse, kCornerEllipse);
    SetBitmap(kSkinBackground);
    CreateToolTips();
    CreateMapPlaceholder();
    CreateGpsReadout();
    LoadSettings();
    SetUpInfoView();
    m_playback.SetPaused(false);
    SetUpSliders();
    BuildLayout();
    // The graph opens with the window when the layout has one and the settings leave it on.
    if (TheUiLayoutTable().m_bGsensorDef == 1 && m_views.GSensorEnable())
        ShowGSensorView(kShowView, 0);
    if (m_bSplashShown)
        ShowSplash(false);
    m_viewState.SetFullScreen(false);
    CreatePlayer();
    SetFocus(GetDlgItem(kOpenButton));
    m_viewState.SetKeepAspect(true);
    CenterOnScreen();
    OpenStartupCard();
    HideStartHiddenControls();
    OnViewSizeChange(kViewModeStart);
    ShowMapView(kShowView, m_views.MapShowInfo());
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
    // Both callbacks capture this and read the lists and playback state when called, so the panel
    // gets current values, but it must not call them once the window object is gone.
    panel->SetReaders(
        [this] {
            InfoViewSource source;
            source.currentFile = m_lists.CurFile();
            source.playPos = m_playback.PlayPos();
            source.ro1State = m_views.Ro1State();
            // File numbers count from 1 and records from 0, so file 3 reads entry 2. For file 0 or
            // a number past the table, start and frameRate stay as InfoViewSource creates them.
            if (m_lists.CurFile() >= 1 && m_lists.CurFile() <= m_lists.Records().Count()) {
                source.start = m_lists.Records()[m_lists.CurFile() - 1].start;
                source.frameRate = m_lists.Records()[m_lists.CurFile() - 1].frameRate;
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
    // Hiding alone leaves a control enabled, so these three are disabled as well.
    for (int id : {1116, 1117, 1118}) {
        ShowWindow(GetDlgItem(id), SW_HIDE);
        EnableWindow(GetDlgItem(id), false);
    }
}

void CWZPLAYDlg::OnDestroy()
{
    // Playback stops and the file closes before the media object they belong to is deleted.
    if (m_source.IsPlayable()) {
        m_lib.WZ_Media_Stop_IF(m_source.Media());
        m_lib.WZ_Media_CloseFile_IF(m_source.Media());
    }
    m_lib.WZ_Mdeia_DeleteObject_IF(m_source.Media());
    m_source.SetMedia(nullptr);
    if (WZCtrl* first = m_source.FirstController())
        m_lib.WZ_Stop_IF(first);
    SleepMs(kControllerSettleMs);
    m_source.Slots().DestroyAll();
    // Messages still waiting will not reach their handlers, so the blocks they carry are freed
    // here, after the controllers are destroyed.
    FreeQueuedLibraryRecords();
    m_lists.Clear();
    m_jobs.ReleaseRecords();
    m_gsensorKept.Forget();
}
