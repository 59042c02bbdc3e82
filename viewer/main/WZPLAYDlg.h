#pragma once

#include "gsensor/GSensorView.h"
#include "main/GpsReadout.h"
#include "main/GroupJobPlan.h"
#include "main/GroupJobState.h"
#include "main/KeptGSensorBlock.h"
#include "map/MapOwner.h"
#include "map/MapRuntime.h"
#include "map/MapView.h"
#include "main/PlaybackState.h"
#include "main/PlayStepping.h"
#include "main/RecordTable.h"
#include "main/RecordingLists.h"
#include "main/SourceState.h"
#include "dialogs/SplashWindow.h"
#include "main/UiLayoutTable.h"
#include "main/ViewCoordination.h"
#include "main/ViewModeState.h"
#include "main/WZPLAYDlgUI.h"
#include "base/WZPlayLib.h"
#include "base/WzNotifications.h"

#include "controls/ColorCStatic/VideoPaneOwner.h"
#include "controls/ColorListCtrl/ColorListCtrl.h"
#include "controls/GridCtrl/GridImageList.h"
#include "controls/StaticCheck/StaticCheck.h"
#include "controls/VxSkin/VxSkinButton.h"
#include "controls/VxSkin/VxSkinDialog.h"

#include "platform/backend/DroppedFiles.h"
#include "platform/controls/NotifyRecords.h"
#include "platform/ui/Messages.h"
#include "platform/controls/listview/ListViewControl.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/BitmapHandles.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/gfx/Icon.h"
#include "platform/gfx/ImageList.h"

#include <array>
#include <memory>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CBitmapSlider;
class CColorCStatic;
class CGridCtrl;
class CInfoView;
class CLabelHyperLink;
class CTextProgressCtrl;
class CWaitDialog;
struct MainWindowSteps;
class ViewerApp;

// The viewer's main window: a skinned dialog on template 102 that owns the library's
// controller and player, the video panes, the recording list and grid, the playback controls
// and the information panel. One class, split by concern into several source files.
class CWZPLAYDlg : public CVxSkinDialog, public VideoPaneOwner, private MapOwner {
public:
    // --- the ids others address the window by: template, controls, commands, timers, messages ---
    static constexpr int kTemplateId = 102;
    // Control ids of template 102 and of the windows the initialisation creates.
    enum ControlId : int {
        kOpenButton = 32786,
        kStopButton = 1001,
        kPlayButton = 1002,
        kFastButton = 1096,
        kRewindButton = 1095,
        kNextButton = 1012,
        kLastButton = 1013,
        kSlowButton = 1031,
        kFrameBackButton = 1127,
        kSaveButton = 1003,
        kSnapshotButton = 1004,
        kToolBoxButton = 1014,
        kMinimizeButton = 1015,
        kExitButton = 1011,
        kSizeButton = 1000,
        kProgressBar = 1010,
        kSelectAll = 1032,
        kGrid = 1033,
        kGroupList = 1034,
        kVideo1 = 1078,
        kVideo2 = 1079,
        kPositionSlider = 1088,
        kVolumeSlider = 1090,
        kHyperLink = 1136,
        kInfoPanel = 1160,
        kFirstToolButton = 1112,
        kLastToolButton = 1127,
        kMapPlaceholder = 1161,
        kVolumeIconStatic = 1162,
    };
    // The tool buttons by what they do.
    enum ToolButtonId : int {
        kToolDelete = 1112,
        kToolUnlock = 1113,
        kToolGSensor = 1114,
        kToolMap = 1115,
        kToolViewSize0 = 1116,
        kToolViewSize1 = 1117,
        kToolViewSize2 = 1118,
        kToolSpeedMph = 1119,
        kToolSpeedKmh = 1120,
        kToolRepair = 1121,
        kToolMapWindow = 1122,
        kToolGSensorDock = 1123,
        kToolKml = 1124,
        kToolCsv = 1125,
        kToolRotation = 1126,
    };
    // The GPS speed text: white on black.
    static constexpr int kGpsSpeedText = 300;
    // The system menu's item that opens the about box.
    static constexpr uint32_t kAboutCommand = 16;
    // The window's timers.
    enum TimerId : uintptr_t {
        kTimerSlowStep = 0,
        kTimerFastStep = 1,
        kTimerRelayout = 3,
        kTimerGpsHighlight = 4,
        kTimerInfoLoading = 5,
    };
    // The information panel's axis buttons tell the main window of a click with this message.
    static constexpr uint32_t WM_INFOVIEW_BUTTON = platform::WM_APP;
    // Which window WM_WZ_TOGGLE_WINDOW docks: the map's or the graph's.
    static constexpr platform::WPARAM kMapWindowKey = 165;
    static constexpr platform::WPARAM kGSensorWindowKey = 183;

    // --- values the window's calls take and give: source kinds, view switches, phases of work ---
    static constexpr char kKindCard = SourceState::kKindCard;
    static constexpr char kKindFile = SourceState::kKindFile;
    static constexpr char kKindList = SourceState::kKindList;
    static constexpr int kShowView = 5;
    static constexpr int kHideView = 0;
    // The phases of work SetUiState knows.
    static constexpr int kUiStart = 0;
    static constexpr int kUiNoSource = 2;
    static constexpr int kUiCardOpen = 3;
    static constexpr int kUiJobRunning = 7;
    static constexpr int kUiOpening = 10;

    // --- making the window: its classes, the library it plays through, the views it drives ---
    // Registers what the window is made of: the viewer's control classes, the pictures, the
    // menus and the dialog templates. True when all of them are there.
    static bool RegisterWindowClasses();
    CWZPLAYDlg(ViewerApp& app, const LibraryExportTable& library, platform::HWND parent = nullptr);
    ~CWZPLAYDlg() override;
    // The views the window drives beside the video. The window starts with the placeholders
    // of views that cannot be shown; other views are given before the window is created.
    struct ViewSet {
        std::unique_ptr<MapView> map;
        std::unique_ptr<GSensorView> gsensor;
    };
    void UseViews(ViewSet views);
    // Makes the map afresh over another web view and connection flag (tests use a page of their
    // own); the window starts with the platform's. Before the window is created.
    void UseMapRuntime(MapRuntime runtime);
    const LibraryExportTable& Library() const { return m_lib; }

    // --- the state the window keeps in objects of its own, which its hosts read and change ---
    // How the open recording plays.
    PlaybackState& Playback() { return m_playback; }
    const PlaybackState& Playback() const { return m_playback; }
    // What the window plays from.
    SourceState& Source() { return m_source; }
    const SourceState& Source() const { return m_source; }
    // The recordings, the current one and the grid's switches.
    RecordingLists& Lists() { return m_lists; }
    const RecordingLists& Lists() const { return m_lists; }
    // What the window shares with the map and the graph.
    ViewCoordination& Views() { return m_views; }
    const ViewCoordination& Views() const { return m_views; }
    // The group job: whether one runs, what it holds for the library, its progress.
    GroupJobState& Jobs() { return m_jobs; }
    const GroupJobState& Jobs() const { return m_jobs; }

    // --- the parts of the window its hosts hand to the dialogs and the graph ---
    MapView& Map() const { return *m_pMapWrap; }
    CInfoView* InfoView() const;
    CBitmapSlider* PositionSlider() const;
    // The window's dialog font and its small font; null before the window made them.
    platform::HFONT DialogFont() const;
    platform::HFONT SmallFont() const;

    // --- what the window shows and holds, read back: its parts, its texts and its state ---
    CGridCtrl* Grid() const;
    platform::ListViewControl* GroupList() const { return m_lists.GroupListControl().List(); }
    CColorCStatic* Video1() const;
    CTextProgressCtrl* Progress() const;
    platform::HWND ToolButtonWindow(int id) const;
    std::u16string ToolTipTextOf(int controlId) const;
    GSensorView& GSensor() const { return *m_pGSensorDlg; }
    const KeptGSensorBlock& KeptGSensor() const { return m_gsensorKept; }
    const SplashWindow& Splash() const { return m_splash; }
    // The view mode, full screen, aspect, rotation and channel.
    const ViewModeState& ViewState() const { return m_viewState; }
    const GpsReadout& Gps() const { return m_gps; }
    // The window that shows the heading picture; hidden, as the read-out's texts are.
    platform::HWND PositionPicture() const { return m_hPosPicture; }
    // The captions of the longitude, the latitude and the speed (0, 1, 2); hidden as the texts.
    platform::HWND GpsCaption(size_t i) const { return m_gpsCaptions.at(i); }
    // The backup folder the settings file gave, empty when it names none that exists.
    const std::u16string& FolderPath() const { return m_strFolderPath; }
    // The picture the play button shows: 152 (it offers Pause) or 153 (it offers Play); 0 before
    // the play state first set it.
    int PlayButtonPicture() const { return m_playback.PlayButtonPicture(); }
    // The size of the ticked groups, as the select-all box shows it.
    std::u16string GetCheckedSizeText() const;
    int GetCurGroup() const;

    // --- what the ToolBox asks of the window: the source, the texts, the views, the event points ---
    void CloseSource();
    // True when the backup folder names a folder, after asking the person for one if it did not.
    bool Get_FolderPath();
    void ReloadGroupListTexts();
    void UpdateUiTexts();
    void SetGridDate();
    // The card tools' event switches and thresholds; the graph and the map follow them at the
    // next event-point refresh.
    const GEventSwitches& EventSwitches() const { return m_views.EventSwitches(); }
    void SetEventSwitches(const GEventSwitches& switches);
    void SyncViewsToPosition(int frame);
    // Marks an open graph window for repainting.
    void InvalidateGraph();
    // Refreshes the event points and the grid line of the current recording on the map and in
    // the graph; while the map page has not started only the map's choice of its placeholder.
    void ClearCrashPos(bool bResetLine, bool bFreePos, bool bCreateLine, bool bReloadGps);
    void ShowMapView(int show, int ignored);
    void SetMapSelect(int choice);
    void SetMapShowInfo(int value);

    // --- what the backup dialog and the graph ask of the window: jobs, GPS logs, user data ---
    // One library job over groups of recordings chosen one by one (the backup dialog's); false
    // when it did not start (the person was told why).
    bool RunGroupJob(GroupJobKind kind, const std::vector<GroupJobPlan::Group>& groups);
    // The segments of the open card's GPS log, in the log's order; none for other sources.
    std::vector<GPSLOG_LIST> LoadGpsLogList() const;
    // Has the library write the segments as KML tracks, a file a day, into the backup folder;
    // false when the job did not start (the person was told why).
    bool ExportGpsLog(std::vector<GPSLOG_LIST> segments);
    void ReadCurrentUserData();

private:
    // --- the window's operations on its source, its current recording, its play state and its
    // read-out, each one step of what the commands and notifications do; the tests check them
    // one step at a time through MainWindowSteps ---
    friend struct MainWindowSteps;
    void OpenSource(bool bSkipDialog);
    void OpenStartupCard();
    void CheckGridFileIndx(int n);
    void UpdateFileFocus(bool bAdvance);
    void UpdateGridScroll(int n, bool bFocus);
    bool SelectGridFile(bool bStopPlayer, int nOldFile);
    void ChangeFile(int nOldFile);
    bool OnPlayNext(int index);
    void SeekToFile(int index);
    void SetPlayPosition(int frame);
    // Lays the window out in view mode 0 to 5; the view commands reach modes 0, 1 and 2.
    void OnViewSizeChange(int viewMode);
    // Turns repeat off; the tool dispatcher holds it for 1127, which the frame-back command takes.
    void ToggleRepeat();
    // Moves playback to an event point the map page was clicked on: the group list's row,
    // the recording (1-based) and its frame. False when nothing was sought.
    bool GoToCrashPoint(int row, int recording, int frame);
    void SetUiState(int state, int unused = 0);
    void SetPlayButtonState(int paused);
    bool StepTick(uintptr_t timerId);
    void DrawTimeStrip(platform::DeviceContext& dc);
    // Sets the speed unit unless `keep`; true when the unit changed.
    bool SetSpeedUnit(int unit, bool keep);
    // Shows heading picture `level` (0 north, then clockwise by eighths) in the position picture.
    void SetGpsIcon(int level);
    void SetGpsText(const _GpsValEntry& sample);
    // A sample without a fix shows no position and zero values.
    void UpdateGpsDisplay(_GpsValEntry sample);
    // Shows or hides the splash picture over the screen.
    void ShowSplash(bool show);

    // The tables that route commands, notifications and library messages to the handlers.
    struct Routes;

    // --- the framework's hooks: message routing, pre-translation, initialisation and end ---
    platform::LRESULT WindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    bool PreTranslateMessage(platform::MSG& msg) override;
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code, platform::HWND control) override;
    void OnDestroy();
    bool RouteLibraryNotification(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam,
                                  platform::LRESULT* result);
    bool RouteWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam,
                            platform::LRESULT* result);
    bool RouteNotify(const platform::NMHDR& header, platform::LRESULT* result);

    // --- what the video pane reads and asks of the window ---
    platform::HWND OwnerWindow() const override;
    void RefreshVideo() override;
    bool ShowsSource() const override { return m_source.Loaded(); }
    bool IsFullScreen() const override;
    void SetFullScreen(bool fullScreen) override;
    int FileCount() const override;
    int PreviousViewMode() const override;
    int UiState() const override;
    bool IsPaused() const override;
    bool KeepsAspect() const override;
    std::u16string LangString(uint32_t id) const override;
    void OnViewSize1() override;
    void OnViewSize2() override;
    void CycleChannel() override;
    void DrawOsdText() override;

    // --- what the map facade reads and asks of the window ---
    platform::HWND MapParent() const override { return Handle(); }
    int MapViewMode() const override { return m_viewState.ViewMode(); }
    void ShowMapPicture(int pictureId) override;
    int MapCurrentRecording() const override { return m_lists.CurFile(); }
    std::vector<MapRecording> MapRecordings() const override;
    std::vector<_GpsValEntry> MapReadGps(int row) override;
    void MapSetCurrentGps(const _GpsValEntry& sample) override { m_views.SetGpsCur(sample); }
    void MapSetGpsText(const _GpsValEntry& sample) override { SetGpsText(sample); }
    void MapUpdateGpsDisplay(const _GpsValEntry& sample) override { UpdateGpsDisplay(sample); }
    void MapSetGpsTextHighlight(bool on) override { SetGpsTextHighlight(on); }
    void MapEnableButton(bool enable) override;
    bool MapGoToCrashPoint(int row, int recording, int frame) override { return GoToCrashPoint(row, recording, frame); }
    void MapPageStarted() override { ClearCrashPos(true, false, true, true); }
    std::u16string MapLoadString(uint32_t id) const override { return LangString(id); }
    // The map facade over a runtime: the web map where a web view can be made, else its
    // placeholder pictures.
    std::unique_ptr<MapView> MakeMap(MapRuntime runtime);

    // --- the controls of the template, typed; null while the window does not exist ---
    CColorCStatic* Video2() const;
    CBitmapSlider* VolumeSlider() const;
    CLabelHyperLink* HyperLink() const;
    CVxSkinButton* SkinButton(int id);
    CVxSkinButton* PlayButton();

    // --- life cycle: the library's handles, the controls, fonts and pictures the window makes ---
    void BindControls();
    void CreateToolButtons();
    void CreateLibraryHandles();
    void SetUpListAndGrid();
    void SetUpSliders();
    void CreatePlayer();
    void SetUpFonts();
    void SetWindowIcons();
    void CreateVolumeIcon();
    void CreateMapPlaceholder();
    // Puts a picture into the map's placeholder control without showing or hiding it.
    void SetMapPicture(int pictureId);
    void HideStartHiddenControls();
    void LoadButtonPictures();
    void SetUpInfoView();
    void CenterOnScreen();
    void GetBitmapSize(int bitmapId, int* width, int* height) const;
    platform::Size GetBitmapSizeGdiplus(int bitmapId) const;

    // --- the layout: built once, then a pass applied whenever the mode, the views or the screen change ---
    void BuildLayout();
    // The whole layout pass; a full one also docks the map's and the graph's windows and shows the
    // map's placeholder where the map cannot show the recording.
    void Relayout(bool full);
    LayoutInputs LayoutInputsNow() const;
    LayoutViewWindow ViewWindowNow(platform::HWND window) const;
    platform::HWND LayoutWindow(int id) const;
    void ApplyLayoutMove(const LayoutMove& move);
    void DockViewWindow(platform::HWND window);
    // Shows and repaints an open graph after every pass; after a full one the map's place shows
    // its placeholder where the map has nothing to show.
    void RefreshViewWindows(bool full);
    // The repeat button's picture: repeat on or off.
    void ShowRepeatPicture(bool on);
    void FitToScreen();
    void OnRelayoutTimer();
    void OnMove(int x, int y);
    void OnExitSizeMove();
    platform::LRESULT OnDisplayChange(platform::WPARAM wParam, platform::LPARAM lParam);

    // --- tooltips and the window's texts in the chosen language ---
    void CreateToolTips();
    // Gives a control's tip a text of the string table.
    void UpdateButtonTip(platform::HWND control, uint32_t stringId);
    // Sets a control's tip to a text of the string table.
    void SetToolTipText(int controlId, uint32_t stringId);

    // --- about box and splash ---
    void AddAboutToSystemMenu();
    bool OnSysCommand(platform::WPARAM id);

    // --- the settings file and the backup folder ---
    // The view switches and the backup folder from the settings file; an empty or unknown
    // switch is written back as the value it is taken as.
    void LoadSettings();
    void SaveMapEnable(int flag);
    void SaveGSensorEnable(int flag);
    // The person chooses the backup folder; true when one was chosen (and stored).
    bool SelectBackupFolder();
    bool StartFolderExists() const;

    // --- the library's notifications ---
    platform::LRESULT OnWzPlayStopped(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzJobDone(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzJobProgress(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzPlayNext(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzTogglePlay(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzUiShow(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzUiHide(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzGpsData(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzJobError(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzRepairDone(platform::WPARAM wParam, platform::LPARAM lParam);
    std::u16string RepairNotDoneText(const std::vector<WzRepairRefused>& refused) const;
    platform::LRESULT OnWzRepairKept(platform::WPARAM wParam, platform::LPARAM lParam);
    std::u16string RepairKeptText(const std::vector<WzRepairKept>& kept) const;
    std::u16string RecordingTimes(const std::vector<int>& listIndexes) const;
    std::u16string NameRecordings(uint32_t stringId, const std::vector<int>& listIndexes) const;
    platform::LRESULT OnWzGpsClear(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzGSensorData(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzGSensorInfo(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzPlayTime(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzFileChanged(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzRedrawSlider(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzGSensorClosed(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzMapRefresh(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzToggleWindow(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzDiskChanged(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzMapUpdate(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnWzTimedValue(platform::WPARAM wParam, platform::LPARAM lParam);
    void RunDiskChanged();
    void EnableRecordingLists(bool enable);
    void TakeGpsSample(const _GpsValEntry& sample);
    void ShowGpsSample(const _GpsValEntry& sample);
    // Frees the GPS samples and repair records still queued for the window, which no handler
    // will see once it is gone; called when the player and the jobs have stopped posting.
    void FreeQueuedLibraryRecords();
    void ResetJobControls();
    void DisableKmlButtons();
    void ReloadAfterJob(bool afterDelete);
    void ForgetRecordsForReload();
    int JobReloadSourceList();
    int LoadFileListOf(const std::vector<std::u16string>& paths);
    void ShowKeptRow();

    // --- opening and closing a source, the start-up card ---
    static int LoadRecordsJob(CWaitDialog* wait);
    void OpenCardSource();
    void WriteCardTimeZone(const std::u16string& root);
    void ShowWarning(uint32_t id);
    void ShowCardOpenFailure(int32_t result, bool reportOthers);
    // Names the damaged part of the card in drive `letter` when the reader refused it for a
    // damaged layout; false, showing nothing, for any other result.
    bool ShowDamagedCard(int32_t result, char16_t letter);
    // A start-up card that the empty password did not open: unless it only wants a password,
    // the user is told which card or image it is and why it is not used.
    void ReportUnusableStartupCard(const std::u16string& root);
    void PrecheckCardPassword();
    bool ChooseAndLoadSource(bool bSkipDialog);
    bool AcceptCardPasswordForOpening();
    bool LoadSourceList();
    bool LoadSingleFile();
    bool LoadPathList();
    bool LoadCard();
    void LoadRecordsOnWaitDialog(bool fromOpenCommand);
    bool RunRecordLoad();
    void SelectFirstRecording(bool fromOpenCommand);
    void StopSteppingForClose();
    void ClosePlayerSource();
    void ClearInfoPanelTexts();
    void EmptyLists();

    // --- the recording table, the group list and the grid ---
    // The library's list as read on the wait dialog's worker, shown once the wait is over.
    struct LoadedRecords {
        RecordTable::LoadResult result = RecordTable::LoadResult::NoRecords;
        std::unique_ptr<RecordTable> table = std::make_unique<RecordTable>();
    };
    // What the wait dialog's job is given: the window, and where it puts what it read.
    struct RecordLoad {
        CWZPLAYDlg* main;
        LoadedRecords records;
    };
    void ReadRecordList(LoadedRecords& loaded);
    void ShowLoadFailure(RecordTable::LoadResult result);
    void ShowLoadedRecords(const RecordTable& loaded);
    void FillGroupList();
    void SizeGridColumns(CGridCtrl& grid) const;
    void FillGrid(CGridCtrl& grid, int rows, bool rowLayout) const;
    int ComputeGroupTotals(double durations[], double sizes[], int count) const;
    void RefreshSizeCaption();
    void UpdateSelectAllCaption();
    // The grid's rows: the recordings and the header row.
    int GridRows() const;
    int GridFocusRecording() const;
    int GridFocusRecordRow() const;
    int ActedGroupRow(const platform::NMHDR& header) const;
    void SelectCurrentGroupRow();
    void MoveGroupSelection(int to);
    // The grid's focus and mark on a recording (from 1).
    void MarkGridRecording(int recording);
    void SetRecordingListsEnabled(bool enable);

    // --- switching the current recording ---
    void OpenChosenRecording(bool bStopPlayer);
    void SeekChosenRecording(bool bStopPlayer);
    void ReopenAfterListJump();
    void FollowPlayerTo(int index, int rows);
    void ShowRecordingStartOnPanel();
    void ShowNewRecordingOnPanel();
    void SkipBrokenRecording();

    // --- play state, stepping and the timers ---
    void EnableViews(bool enable);
    void EnableControls(const int* ids, size_t count, bool enable);
    void RefreshPlayButton();
    void ShowPlayButtonLook(bool paused);
    void InvalidatePlayButton();
    void SetSpeedMode(int mode, bool bStep);
    void StartStepping(int mode);
    void StopStepping(bool bReset);
    bool StepToNextFile(uintptr_t timerId);
    void StopStepTimers();
    void KillStepTimers();
    void ApplyStepChange(const StepChange& change, int frameRate);
    void ResumeNormalPlay(bool bStep);
    void StopAtListEnd();
    void OnTimer(uintptr_t timerId);
    void OnInfoLoadingTimer();
    void OnGpsHighlightTimer();
    void SilencedCall(const std::function<void()>& call);
    void StartPlaying();
    void PausePlaying();
    void StopJob();
    void StopPlayer();
    bool PlaybackSourceOpen() const;
    bool PlayerPlaying() const;
    // Seeks the player; a frame before the first is the first.
    void SeekPlayer(int frame);
    void MuteVolume();
    void RestoreVolume();
    void SetVolumeLevel(int level);
    void BlackenVideo();
    void DrainMessagesDroppingPlayNext();
    void SetOsdText(const std::u16string& text);
    void GetLetterboxMargins(int a, int b, int* xMargin, int* yMargin) const;
    void DrawTimeText(platform::DeviceContext& dc);
    std::shared_ptr<platform::Font> TimeStripFont() const;

    // --- the position and volume sliders ---
    platform::LRESULT OnSliderPressed(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnSliderMoving(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnSliderMoved(platform::WPARAM wParam, platform::LPARAM lParam);
    bool SlidersAct() const;
    int SliderSeekFrame(int position) const;
    void SeekToSliderPosition(int position);
    int SliderWidth() const;

    // --- the map and the graph beside the video, following the current recording ---
    void ShowGSensorView(int show, int ignored);
    void ToggleGSensorView();
    void RefreshMapWindow();
    void SetMapMark();
    void SetMapPause();
    void ShowMapPosition(bool shown);
    void SetMapHighlight(int highlight);
    void ToggleMapViewForChoice();
    // Shows the map view with the GPS read-out whatever the show-info state was.
    void ShowMapViewAfresh();
    void RefreshMapTrack();
    void PauseForViewChange();
    void ResumeAfterViewChange();
    void ChangeViewMode(int viewMode);
    void RedrawPausedPicture(bool stepBackTwice);
    platform::LRESULT OnInfoViewButton(platform::WPARAM wParam, platform::LPARAM lParam);

    // --- the GPS read-out, its pictures and the window's painting ---
    void CreateGpsReadout();
    // The position picture, showing no position, and the eight heading pictures it can show.
    void CreateGpsIcon();
    void CreateGpsPictures();
    void CreateGpsCaptions();
    void HandGpsPicturesToVideo();
    void ChooseSpeedUnit(int unit);
    void SetGpsTextHighlight(bool on);
    GpsReadout::HighlightGate HighlightGate() const;
    void ShowNoPositionPicture();
    void ShowDirectionPicture(const _GpsValEntry& sample);
    void ShowPositionPicture(platform::HBITMAP picture);
    void ClearGpsCaption();
    void ShowPanelSpeed();
    bool CurrentRecordingHasGps() const;
    // Repaints an open graph at once: it draws beside the read-out what the sample changed.
    void RedrawGraphWindow();
    void PaintMainWindow();
    bool OnEraseBkgnd(platform::DeviceContext& dc);
    platform::HBRUSH OnCtlColor(platform::DeviceContext& dc, platform::HWND control, uint32_t ctlColorMessage);

    // --- the commands of the buttons, the menus and the lists ---
    void OnBnClickedOpen();
    void OnBnClickedStop();
    void OnBnClickedPlay();
    void OnBnClickedNext();
    void OnBnClickedLast();
    void OnBnClickedFast();
    void OnBnClickedRewind();
    void OnBnClickedSlow();
    void OnBnClickedFrameBack();
    void OnBnClickedSave();
    void OnPlayPause();
    void OnStop();
    void OnSnapshot();
    void OnToolBox();
    // Repairs recordings: the Save command in repair mode, run by a ToolBox without a window.
    void OnRepairVideo();
    void OnExit();
    void OnMinimize();
    void OnToggleViewSize();
    void OnSelectAll();
    void OnGoogleMap();
    void OnGSensor();
    // Frees the graph's window from the layout (it keeps its own place) unless it has a sizing
    // frame, which the layout then places again.
    void OnGSensorDock();
    void OnViewSize0();
    void OnToggleAspect();
    void OnToolButton(int id);
    void OnDeleteRecordings();
    void OnUnlockRecordings();
    void OnExportKml();
    void ExportRecordingListCsv();
    void ToggleRotation();
    void RepeatOff();
    void OnDropFiles(platform::HDROP drop);
    platform::LRESULT OnLButtonDownGrid(const platform::NMHDR& header);
    platform::LRESULT OnLDButtonDownGrid(const platform::NMHDR& header);
    platform::LRESULT OnGridSelChanging(const platform::NMHDR& header);
    platform::LRESULT OnGridSelChanged(const platform::NMHDR& header);
    platform::LRESULT OnClickList(const platform::NMHDR& header);
    platform::LRESULT OnDblClkList(const platform::NMHDR& header);
    platform::LRESULT OnListItemChanged(const platform::NMHDR& header);

    // --- group jobs on the ticked groups of the group list ---
    // True when the library took the job; its progress and end come as notifications.
    bool BackupCheckedGroups();
    bool DeleteCheckedGroups();
    bool UnlockCheckedGroups();
    bool RepairCheckedGroups();
    bool ExportCheckedGroupsKml();
    std::vector<int> TickedGroupRows() const;
    void UntickAllGroups();
    void StopFirstController();
    bool PlanTickedGroups(GroupJobPlan* plan);
    bool RefuseWhileJobRuns();
    bool PlanFits(GroupPlanResult result);
    bool RunCheckedGroupJob(GroupJobKind kind);
    bool StartGroupJob(GroupJobKind kind, GroupJobPlan plan);
    // The backup and export dialog, for the job asked for (a repair in the repair list).
    void RunBackupDialog(GroupJobKind asked);
    void PrepareForGroupJob(bool keepsCardOpen);
    void RefuseGroupJob();
    void UnmarkLockedGroup(int row);
    // Pauses playback unless it is paused; true when it paused it.
    bool PauseFirst();
    bool BackupFolderReady(bool pausedHere);
    int KeepTickedForJob();
    void StartSaveJob(GroupJobKind outsideRepairList);
    bool KeepRowAcrossDelete();
    void ConfirmAndRun(GroupJobKind kind);
    void ShowJobProgress();

    // --- snapshot ---
    // The file the person chose for the snapshot; false when the chooser or the overwrite
    // question was cancelled.
    bool ChooseSnapshotPath(const MapGroupPosition& group, std::u16string* path);
    // True when the player took the picture; its refusal is told to the person.
    bool RequestSnapshot(const std::u16string& path);
    void WriteSnapshotExif(const std::u16string& path) const;

    // --- constants of the window's own work ---
    static constexpr int kToolButtonCount = kLastToolButton - kFirstToolButton + 1;
    // The skinned buttons of the template, bound in this order.
    static constexpr std::array<int, 15> kSkinButtonIds{kOpenButton,      kStopButton, kPlayButton,     kFastButton,
                                                        kRewindButton,    kNextButton, kLastButton,     kSlowButton,
                                                        kFrameBackButton, kSaveButton, kSnapshotButton, kToolBoxButton,
                                                        kMinimizeButton,  kExitButton, kSizeButton};
    static constexpr int kNormalSpeed = PlaybackState::kNormalSpeed;
    static constexpr int kViewModeStart = ViewModeState::kStartMode;
    static constexpr int kMaxVolume = PlaybackState::kMaxVolume;
    static constexpr int kStepFast = 1;
    static constexpr int kStepSlow = 2;
    // The library's answer when a card opened.
    static constexpr int32_t kCardOpened = 0;
    static constexpr int kSizeCaptionX = -12;
    static constexpr int kSizeCaptionY = -20;

    // --- the program the window belongs to and the library it plays through ---
    ViewerApp& m_app;
    const LibraryExportTable& m_lib;

    // --- the window's state objects ---
    PlaybackState m_playback;
    SourceState m_source;
    RecordingLists m_lists;
    ViewCoordination m_views;
    GroupJobState m_jobs;
    ViewModeState m_viewState{TheUiLayoutTable()};
    KeptGSensorBlock m_gsensorKept;
    int32_t m_nUiState = 0;
    // The settings file's backup folder while the window runs.
    std::u16string m_strFolderPath;
    // The folder the program started in: a card change ends the program once it is gone.
    std::u16string m_szStartDir;

    // --- the views beside the video and the layout that places everything ---
    std::unique_ptr<MapView> m_pMapWrap;
    std::unique_ptr<GSensorView> m_pGSensorDlg;
    CObjLayout m_layout{TheUiLayoutTable()};

    // --- the window's controls, pictures and fonts ---
    platform::HICON m_hIcon = nullptr;
    platform::HWND m_videoPane = nullptr;
    std::vector<platform::HFONT> m_fonts;
    platform::HBITMAP m_mapPicture = nullptr;
    int m_mapPictureId = 0;
    // The small pictures of the grid's and the list's rows.
    std::unique_ptr<platform::ImageList> m_imageList;
    std::unique_ptr<GridImageList> m_gridImages;
    // The buttons' tooltip window (tools added per button, texts from the string table).
    platform::HWND m_hToolTip = nullptr;
    // Bound controls that are objects of the window rather than of their control window.
    std::array<CVxSkinButton*, kSkinButtonIds.size()> m_skinButtons{};
    std::array<CVxSkinButton*, kToolButtonCount> m_toolButtons{};
    CStaticCheck m_selectAll;

    // --- the splash picture ---
    SplashWindow m_splash;
    bool m_bSplashShown = false;

    // --- the GPS read-out and its windows ---
    GpsReadout m_gps;
    platform::HWND m_hPosPicture = nullptr;
    // The GPS pictures placed beside the read-out (fix and no fix); the highlight needs both.
    std::array<platform::HWND, 2> m_gpsPictures{};
    std::array<platform::HBITMAP, 2> m_gpsPictureHandles{};
    std::shared_ptr<platform::Font> m_gpsFont;
    platform::HFONT m_gpsFontHandle = nullptr;
    std::array<platform::HWND, 3> m_gpsCaptions{};
};
