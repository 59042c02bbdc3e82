#pragma once

#include "GSensorView.h"
#include "KeptGSensorBlock.h"
#include "MapView.h"
#include "PlaybackState.h"
#include "PlayStepping.h"
#include "RecordTable.h"
#include "SourceChoice.h"
#include "UserData.h"
#include "ViewModeState.h"
#include "WZPLAYDlgUI.h"
#include "WZPlayLib.h"
#include "WindowFeatures.h"
#include "WzNotifications.h"

#include "ColorCStatic/VideoPaneOwner.h"
#include "ColorListCtrl/ColorListCtrl.h"
#include "GridCtrl/GridImageList.h"
#include "StaticCheck/StaticCheck.h"
#include "VxSkin/VxSkinButton.h"
#include "VxSkin/VxSkinDialog.h"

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
class ViewerApp;

// The viewer's main window: a skinned dialog on template 102 that owns the library's
// controller and player, the video panes, the recording list and grid, the playback controls
// and the information panel. One class, split by concern into several source files.
class CWZPLAYDlg : public CVxSkinDialog, public VideoPaneOwner {
public:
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
    static constexpr int kToolButtonCount = kLastToolButton - kFirstToolButton + 1;
    // The skinned buttons of the template, bound in this order.
    static constexpr std::array<int, 15> kSkinButtonIds{kOpenButton,      kStopButton, kPlayButton,     kFastButton,
                                                        kRewindButton,    kNextButton, kLastButton,     kSlowButton,
                                                        kFrameBackButton, kSaveButton, kSnapshotButton, kToolBoxButton,
                                                        kMinimizeButton,  kExitButton, kSizeButton};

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
    // The source kinds of m_cSourceKind.
    static constexpr char kKindCard = 'C';
    static constexpr char kKindFile = 'F';
    static constexpr char kKindList = 'L';
    static constexpr int kNormalSpeed = PlaybackState::kNormalSpeed;
    static constexpr int kViewModeStart = ViewModeState::kStartMode;
    static constexpr int kMaxVolume = PlaybackState::kMaxVolume;
    static constexpr int32_t kVendorId = 0x2000;

    CWZPLAYDlg(ViewerApp& app, const LibraryExportTable& library, platform::HWND parent = nullptr);
    ~CWZPLAYDlg() override;

    // The views the window drives beside the video. The window starts with the placeholders
    // of views that cannot be shown; other views are given before the window is created.
    struct ViewSet {
        std::unique_ptr<MapView> map;
        std::unique_ptr<GSensorView> gsensor;
        std::unique_ptr<WindowFeatures> features;
    };
    void UseViews(ViewSet views);
    MapView& Map() const { return *m_pMapWrap; }
    const KeptGSensorBlock& KeptGSensor() const { return m_gsensorKept; }
    // How the open recording plays; tests set up and read it here.
    PlaybackState& Playback() { return m_playback; }
    const PlaybackState& Playback() const { return m_playback; }
    // The view mode, full screen, aspect, rotation and channel.
    ViewModeState& ViewState() { return m_viewState; }
    const ViewModeState& ViewState() const { return m_viewState; }

    // Registers what the window is made of: the viewer's control classes, the pictures, the
    // menus and the dialog templates. True when all of them are there.
    static bool RegisterWindowClasses();

    platform::LRESULT WindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;
    bool PreTranslateMessage(platform::MSG& msg) override;

    // The controls of the template, typed; null while the window does not exist.
    CGridCtrl* Grid() const;
    CColorCStatic* Video1() const;
    CColorCStatic* Video2() const;
    CTextProgressCtrl* Progress() const;
    CBitmapSlider* PositionSlider() const;
    CBitmapSlider* VolumeSlider() const;
    CLabelHyperLink* HyperLink() const;
    CInfoView* InfoView() const;
    platform::ListViewControl* GroupList() const { return m_listGroups.List(); }

    // --- shared state ---
    ViewerApp& m_app;
    const LibraryExportTable& m_lib;
    // The source the window opens: its controllers (m_pSourceSlot) and the choice the source
    // dialog writes. The members below of the same names are views of it.
    SourceChoice m_source;
    SourceSlots& m_pSourceSlot;
    int32_t& m_nSourceSlotCount;
    char& m_cSourceKind;
    STRUCT_SOURCE& m_srcChosen;
    std::u16string& m_strPassword;
    std::u16string& m_strDevice;
    std::u16string& m_strFile;
    std::vector<std::u16string>& m_vecFiles;
    std::vector<driver>& m_vecDriver;

    MediaPlayCtrl* m_pMedia = nullptr;
    bool m_bPasswordOk = false;
    std::u16string m_strDrive;
    int32_t m_nCurFile = 0;
    int32_t m_nCurListRow = -1;
    RecordTable m_pRecords;
    int32_t m_nLastRecord = -1;
    int32_t m_nFileCount = 0;
    int32_t m_nUiState = 0;
    bool m_bSeekPending = false;
    bool m_bGDataEarly = false;
    bool m_bOpening = false;
    _GpsValEntry m_gpsCur = kNoGpsFix;
    int32_t m_nValidFixCount = 0;
    int32_t m_nMapSelect = 0;
    int32_t m_nMapShowInfo = 0;
    bool m_bGSensorEnable = false;
    // The settings file's map switch and backup folder while the window runs.
    bool m_bMapEnable = false;
    std::u16string m_strFolderPath;
    int32_t m_nRO1State = -1;
    bool m_bJobRunning = false;
    std::vector<JobGroupRecord> m_pJobGroups;
    bool m_bJobDelete = false;
    bool m_bJobUnlock = false;
    bool m_bJobRepaired = false;
    bool m_bJobKml = false;
    bool m_bRepairMode = false;
    double m_dJobProgress = 0.0;
    double m_dJobStep = 0.0;
    bool m_bJobProgressFirst = false;
    int32_t m_nKeepRow = 0;
    bool m_bSuppressRepairMsg = false;
    std::u16string m_szStartDir;
    int32_t m_nSpeedUnit = 0;
    bool m_bFirstSelect = false;
    int32_t m_nFileChange = 0;
    bool m_bGridSelChanging = false;
    bool m_bGridRowLayout = false;
    std::u16string m_strOsdText;
    CUserData m_userData;

    // The buttons' tooltip window (tools added per button, texts from the string table).
    platform::HWND m_hToolTip = nullptr;
    // Bound controls that are objects of the window rather than of their control window.
    CColorListCtrl m_listGroups;
    std::array<CVxSkinButton*, kSkinButtonIds.size()> m_skinButtons{};
    std::array<CVxSkinButton*, kToolButtonCount> m_toolButtons{};
    CStaticCheck m_selectAll;

    // --- life cycle, keyboard, placement, information panel ---
    // The library's event callback for keys 0 (password) and 1 (recording filter).
    static int MediaEventCallback(int32_t key, void* record, uintptr_t user);
    void FitToScreen();
    void GetBitmapSize(int bitmapId, int* width, int* height) const;
    platform::Size GetBitmapSizeGdiplus(int bitmapId) const;
    platform::LRESULT OnInfoViewButton(platform::WPARAM wParam, platform::LPARAM lParam);
    // The view switches and the backup folder from the settings file; an empty or unknown
    // switch is written back as the value it is taken as.
    void LoadSettings();
    void SaveMapEnable(int flag);
    void SaveGSensorEnable(int flag);

    // VideoPaneOwner.
    platform::HWND OwnerWindow() const override;
    void* MediaObject() const override;
    bool IsFullScreen() const override;
    void SetFullScreen(bool fullScreen) override;
    int FileCount() const override;
    int PreviousViewMode() const override;
    int UiState() const override;
    bool IsPaused() const override;
    bool KeepsAspect() const override;
    std::u16string LangString(uint32_t id) const override;

    // --- library notifications and view coordination ---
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
    void SetPlayPosition(int frame);
    void SeekToFile(int index);
    void OnViewSizeChange(int viewMode);
    void ReadCurrentUserData();
    void ShowMapView(int show, int ignored);
    void ShowGSensorView(int show, int ignored);
    void RefreshMapWindow();
    void SyncViewsToPosition(int frame);
    void SetMapMark();
    void SetMapPause();
    // Moves playback to an event point the map page was clicked on: the group list's row,
    // the recording (1-based) and its frame. False when nothing was sought.
    bool GoToCrashPoint(int row, int recording, int frame);
    void SetMapSelect(int choice);
    void ToggleGSensorView();
    // Frees the GPS samples still queued for the window, which no handler will see once it
    // is gone; called when the player has stopped posting.
    void FreeQueuedGpsSamples();
    static constexpr int kShowView = 5;
    static constexpr int kHideView = 0;
    int32_t m_nShowInfoCopy = 0;

    // --- opening a source, the recording table and the grid ---
    void OpenSource(bool bSkipDialog);
    void CloseSource();
    static int LoadRecordsJob(CWaitDialog* wait);
    void OpenCardSource();
    void ReloadGroupListTexts();
    void OpenStartupCard();
    int LoadRecordList(const std::u16string& text);
    void SetGridDate();
    int ComputeGroupTotals(double durations[], double sizes[], int count) const;
    std::u16string GetCheckedSizeText() const;
    int GetCurGroup() const;
    void CheckGridFileIndx(int n);
    void UpdateFileFocus(bool bAdvance);
    void UpdateGridScroll(int n, bool bFocus);
    // "Working" while a source is open, empty otherwise; opening proceeds only while it is empty.
    std::u16string m_strLoadText;

private:
    static constexpr int kSizeCaptionX = -12;
    static constexpr int kSizeCaptionY = -20;
    WZCtrl* FirstController() const;
    void WriteCardTimeZone(const std::u16string& root);
    void RunDiskChanged();
    void RefreshSizeCaption();
    void ShowWarning(uint32_t id);
    void ShowCardOpenFailure(int32_t result, bool reportOthers);
    // Names the damaged part of the card in drive `letter` when the reader refused it for a
    // damaged layout; false, showing nothing, for any other result.
    bool ShowDamagedCard(int32_t result, char16_t letter);
    // A start-up card that the empty password did not open: when the reader finds its layout
    // damaged, the user is told so.
    void ReportDamagedStartupCard(const std::u16string& root);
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
    int ShowLoadedRecords(RecordTable::LoadResult result, const RecordTable& loaded);
    void FillGroupList();
    int GroupOf(int file) const;
    void SizeGridColumns(CGridCtrl& grid) const;
    void FillGrid(CGridCtrl& grid, int rows, bool rowLayout) const;

public:
    // --- switching, play state, stepping and timers ---
    bool SelectGridFile(bool bStopPlayer, int nOldFile);
    void ChangeFile(int nOldFile);
    void OnPlayPause();
    void OnStop();
    bool OnPlayNext(int index);
    void SetSpeedMode(int mode, bool bStep);
    void SetUiState(int state, int unused = 0);
    void SetPlayButtonState(int paused);
    void RefreshPlayButton();
    void StartStepping(int mode);
    void StopStepping(bool bReset);
    bool StepTick(uintptr_t timerId);
    bool StepAtFileEnd();
    bool StepToNextFile(uintptr_t timerId);
    void OnTimer(uintptr_t timerId);
    void DrawOsdText() override;
    void DrawTimeText(platform::DeviceContext& dc);
    void DrawTimeStrip(platform::DeviceContext& dc);
    void EnableViews(bool enable);
    void GetLetterboxMargins(int a, int b, int* xMargin, int* yMargin) const;
    // The phases of work SetUiState knows.
    static constexpr int kUiStart = 0;
    static constexpr int kUiNoSource = 2;
    static constexpr int kUiCardOpen = 3;
    static constexpr int kUiJobRunning = 7;
    static constexpr int kUiOpening = 10;
    // The library's source mode of a card, and its answer when a card opened.
    static constexpr int32_t kCardSourceMode = 2;
    static constexpr int32_t kCardOpened = 0;
    // The on-video label, kept with video 1078 for the window's life.
    const std::u16string& OsdText() const;
    // The picture the play button shows: 152 (it offers Pause) or 153 (it offers Play); 0 before
    // the play state first set it.
    int PlayButtonPicture() const { return m_playback.PlayButtonPicture(); }
    // The current recording's record, and that of a recording by its 1-based number; none
    // outside the table.
    const RecordEntry* CurrentRecord() const;
    const RecordEntry* RecordOf(int recording) const;
    // The grid's rows: the recordings and the header row.
    int GridRows() const;
    int CurrentFrameRate() const;
    void SetOsdText(const std::u16string& text);
    void StopStepTimers();
    void ApplyStepChange(const StepChange& change, int frameRate);
    void ResumeNormalPlay(bool bStep);
    void StopAtListEnd();
    void OnRelayoutTimer();
    void OnInfoLoadingTimer();
    void OnGpsHighlightTimer();
    bool IsPlayableKind() const;
    void SilencedCall(const std::function<void()>& call);
    void StartPlaying();
    void PausePlaying();
    void SkipBrokenRecording();
    void StopJob();
    void StopPlayer();
    void ShowPlayButtonLook(bool paused);
    void InvalidatePlayButton();
    CVxSkinButton* PlayButton();
    int GridFocusRecording() const;
    void OpenChosenRecording(bool bStopPlayer);
    void SeekChosenRecording(bool bStopPlayer);
    void SetRecordingListsEnabled(bool enable);
    void BlackenVideo();
    void DrainMessagesDroppingPlayNext();
    void ShowRecordingStartOnPanel();
    void FollowPlayerTo(int index, int rows);
    void MoveGroupSelection(int from, int to);
    void ShowNewRecordingOnPanel();
    platform::HWND ToolButtonWindow(int id) const;
    std::shared_ptr<platform::Font> TimeStripFont() const;
    // Gives a control's tip a text of the string table.
    void UpdateButtonTip(platform::HWND control, uint32_t stringId);

    // --- main window commands ---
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
    void OnSnapshot();
    void OnToolBox();
    void OnExit();
    void OnMinimize();
    void OnToggleViewSize();
    void OnSelectAll();
    void OnGoogleMap();
    void OnGSensor();
    void OnViewSize0();
    void OnViewSize1() override;
    void OnViewSize2() override;
    void OnToggleAspect();
    void OnToolButton(int id);
    void OnDeleteRecordings();
    void OnUnlockRecordings();
    void OnExportKml();
    void ToggleRepeat();
    void CycleChannel() override;
    void UpdateUiTexts();
    platform::LRESULT OnLButtonDownGrid(const platform::NMHDR& header);
    platform::LRESULT OnLDButtonDownGrid(const platform::NMHDR& header);
    platform::LRESULT OnGridSelChanging(const platform::NMHDR& header);
    platform::LRESULT OnGridSelChanged(const platform::NMHDR& header);
    platform::LRESULT OnClickList(const platform::NMHDR& header);
    platform::LRESULT OnDblClkList(const platform::NMHDR& header);
    platform::LRESULT OnListItemChanged(const platform::NMHDR& header);
    platform::LRESULT OnSliderPressed(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnSliderMoving(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT OnSliderMoved(platform::WPARAM wParam, platform::LPARAM lParam);
    void OnDropFiles(platform::HDROP drop);
    void OnMove(int x, int y);
    void OnExitSizeMove();
    platform::LRESULT OnDisplayChange(platform::WPARAM wParam, platform::LPARAM lParam);
    bool OnEraseBkgnd(platform::DeviceContext& dc);
    platform::HBRUSH OnCtlColor(platform::DeviceContext& dc, platform::HWND control, uint32_t ctlColorMessage);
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
    static constexpr int kStepFast = 1;
    static constexpr int kStepSlow = 2;
    // Sets a control's tip to a text of the string table.
    void SetToolTipText(int controlId, uint32_t stringId);
    std::u16string ToolTipTextOf(int controlId) const;

protected:
    // --- life cycle ---
    bool OnInitDialog() override;
    bool OnCommand(int id, unsigned code, platform::HWND control) override;
    void OnDestroy();

private:
    // --- life cycle ---
    bool RouteLibraryNotification(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam,
                                  platform::LRESULT* result);
    bool RouteWindowMessage(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam,
                            platform::LRESULT* result);
    bool RouteNotify(const platform::NMHDR& header, platform::LRESULT* result);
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
    void HideStartHiddenControls();
    void LoadButtonPictures();
    // The layout: built once, then a pass applied whenever the mode, the views or the screen change.
    void BuildLayout();
    void Relayout();
    LayoutInputs LayoutInputsNow() const;
    void ApplyLayoutMove(const LayoutMove& move);
    // The repeat button's picture: repeat on or off.
    void ShowRepeatPicture(bool on);

    CVxSkinButton* SkinButton(int id);

    void CreateToolTips();
    void SetUpInfoView();
    void CenterOnScreen();

    platform::HICON m_hIcon = nullptr;
    platform::HWND m_videoPane = nullptr;
    std::vector<platform::HFONT> m_fonts;
    platform::HBITMAP m_mapPicture = nullptr;
    // The small pictures of the grid's and the list's rows.
    std::unique_ptr<platform::ImageList> m_imageList;
    std::unique_ptr<GridImageList> m_gridImages;

    // --- library notifications and view coordination ---
    bool HasPlayableSource() const;
    void EnableRecordingLists(bool enable);
    void TakeGpsSample(const _GpsValEntry& sample);
    void ShowGpsSample(const _GpsValEntry& sample);
    void ShowMapPosition(bool shown);
    bool StartFolderExists() const;
    void EnableControls(const int* ids, size_t count, bool enable);
    void ResetJobControls();
    void DisableKmlButtons();
    void ReloadAfterJob(bool afterDelete);
    void ForgetRecordsForReload();
    int JobReloadSourceList();
    int LoadFileListOf(const std::vector<std::u16string>& paths);
    void JobReloadRecords();
    void ShowKeptRow();
    void SetMapHighlight(int highlight);
    void ToggleMapViewForChoice();
    int SliderWidth() const;

    KeptGSensorBlock m_gsensorKept;
    PlaybackState m_playback;
    ViewModeState m_viewState{TheUiLayoutTable()};
    CObjLayout m_layout{TheUiLayoutTable()};
    std::unique_ptr<MapView> m_pMapWrap;
    std::unique_ptr<GSensorView> m_pGSensorDlg;
    std::unique_ptr<WindowFeatures> m_features;

    // --- main window commands ---
    bool HasPlaybackSource() const;
    bool PlaybackSourceOpen() const;
    bool PlayerPlaying() const;
    void MuteVolume();
    void RestoreVolume();
    // Seeks the player; a frame before the first is the first.
    void SeekPlayer(int frame);
    void KillStepTimers();
    int GridRowCount() const;
    void PauseForViewChange();
    void ResumeAfterViewChange();
    void ChangeViewMode(int viewMode);
    void RedrawPausedPicture(bool stepBackTwice);
    void ToggleRotation();
    void RepeatOff();
    void SetSpeedUnit(int unit);
    bool SlidersAct() const;
    int SliderSeekFrame(int position) const;
    void SeekToSliderPosition(int position);
    void SetVolumeLevel(int level);
    bool IsSkipped(int recordIndex) const;
    int GridFocusRecordRow() const;
    int FirstRecordOfGroup(int group) const;
    int ActedGroupRow(const platform::NMHDR& header) const;
    void SelectCurrentGroupRow();
    void ReopenAfterListJump();
    void UpdateSelectAllCaption();
};
