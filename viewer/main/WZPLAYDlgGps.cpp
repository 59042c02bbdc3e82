/*
 * Carries a GPS sample to the places that show it: the texts held by m_gps, the position picture,
 * the information panel, the map and the graph. CreateGpsReadout builds the font, pictures and
 * captions first, since later highlighting depends on the picture windows. UpdateGpsDisplay is the
 * entry for a new sample and passes it through SetGpsText, while PaintMainWindow draws the stored
 * texts whenever the window is repainted. ClearCrashPos starts the display again from the
 * recording's first sample once the map page is ready.
 */
#include "main/WZPLAYDlg.h"
#include "main/GpsReadoutTexts.h"

#include "controls/ColorCStatic/ColorCStatic.h"
#include "controls/GridCtrl/GridCtrl.h"
#include "gsensor/InfoView.h"
#include "main/MainStringIds.h"
#include "app/ViewerApp.h"

#include "platform/controls/Static.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowFont.h"

// The GPS read-out beside the video, the heading picture, the window's own painting and the
// refresh of the current recording's event points on the map and in the graph.

using namespace platform;

namespace {

constexpr int kGpsFontTenths = 80;
constexpr char16_t kGpsFace[] = u"Arial";
constexpr uint32_t kGpsFreshMs = 3000;
constexpr int kGpsPicture = 200;
constexpr int kGpsOffPicture = 201;
// The read-out's pictures stand this far right of the layout's GPS picture place.
constexpr int kGpsPictureShift = 30;
constexpr int kPictureId = 0xFFFF;
constexpr uint32_t kPictureStyle = WS_CHILD | SS_BITMAP | SS_CENTERIMAGE;
// The captions stand outside the window with the texts, white, in the GPS font.
struct GpsCaption {
    uint32_t text;
    int width;
};
constexpr GpsCaption kGpsCaptions[] = {
    {MainString::kLongitudeCaption, 30}, {MainString::kLatitudeCaption, 30}, {MainString::kSpeedCaption, 60}};
constexpr Point kCaptionPlace{2048, 20};
constexpr int kCaptionHeight = 16;
constexpr uint32_t kCaptionColor = 0xFFFFFF;
// The pictures the video window keeps: GPS fix and no fix, and the two output pictures.
constexpr int kVideoPictures[] = {200, 201, 309, 308};

constexpr char16_t kProgramTitle[] = u"Ondra Viewer";
constexpr int kTitleX = 5;
constexpr int kTitleY = 7;
constexpr uint32_t kTitleColor = 0xFFFFFF;
constexpr uint32_t kReadoutBack = 0x000000;
constexpr int kViewModeVideoOnly = 0;

// The style has no WS_VISIBLE, so the picture stays hidden until something shows it. The window
// does not get its own copy of the handle from here; the caller keeps it.
HWND CreatePicture(HWND parent, const Rect& place, HBITMAP picture)
{
    WindowCreate create;
    create.className = u"Static";
    create.style = kPictureStyle;
    create.rect = place;
    create.parent = parent;
    create.id = kPictureId;
    const HWND window = CreateWindowEx(create);
    if (Static* control = Control::Get<Static>(window))
        control->SetImage(IMAGE_BITMAP, reinterpret_cast<uintptr_t>(picture));
    return window;
}

std::u16string WithoutPadding(std::u16string text)
{
    // Finds the last character that is not a space: "12  " is cut after index 1, and a text of
    // spaces alone becomes empty. Leading spaces stay.
    const size_t end = text.find_last_not_of(u' ');
    text.erase(end == std::u16string::npos ? 0 : end + 1);
    return text;
}

}  // namespace

void CWZPLAYDlg::CreateGpsReadout()
{
    m_gpsFont = Font::CreatePointFont(kGpsFontTenths, kGpsFace);
    // The handle is made once and kept if this runs again. It must exist before CreateGpsCaptions,
    // which gives it to the caption windows.
    if (m_gpsFont && !m_gpsFontHandle)
        m_gpsFontHandle = MakeFontHandle(m_gpsFont);
    m_gps.Create(Handle());
    HandGpsPicturesToVideo();
    CreateGpsPictures();
    CreateGpsCaptions();
    CreateGpsIcon();
    if (CInfoView* panel = InfoView()) {
        // The panel draws the GPS and RO1 pictures at the size of the GPS-off picture.
        int width = 0;
        int height = 0;
        GetBitmapSize(kGpsOffPicture, &width, &height);
        panel->SetPictureSize(width, height);
    }
    SetMapHighlight(0);
}

void CWZPLAYDlg::CreateGpsPictures()
{
    const UiLayoutTable::Box& place = m_viewState.Table().m_rcGpsPicture;
    const Rect rect{place.x + kGpsPictureShift, place.y, place.x + kGpsPictureShift + place.width,
                    place.y + place.height};
    const int pictures[] = {kGpsPicture, kGpsOffPicture};
    for (size_t i = 0; i < m_gpsPictures.size(); ++i) {
        // Bitmap handles are reused on a later call, while the windows are created anew. A picture
        // that cannot be loaded leaves a null window, and HighlightGate then withholds its
        // permission.
        if (!m_gpsPictureHandles.at(i)) {
            const auto bitmap = LoadBitmapResource(pictures[i]);
            m_gpsPictureHandles.at(i) = bitmap ? MakeBitmapHandle(bitmap) : nullptr;
        }
        m_gpsPictures.at(i) =
            m_gpsPictureHandles.at(i) ? CreatePicture(Handle(), rect, m_gpsPictureHandles.at(i)) : nullptr;
    }
}

void CWZPLAYDlg::HandGpsPicturesToVideo()
{
    CColorCStatic* video = Video1();
    if (!video)
        return;
    std::vector<std::shared_ptr<Bitmap>> pictures;
    // The order of kVideoPictures is the order in which the video window receives them, so the
    // entries cannot be rearranged on their own.
    for (int id : kVideoPictures)
        pictures.push_back(LoadBitmapResource(id));
    video->SetExtraBitmaps(std::move(pictures));
}

void CWZPLAYDlg::CreateGpsCaptions()
{
    // The loop is bounded by m_gpsCaptions but also indexes kGpsCaptions, so the member must not
    // have more entries than that table.
    for (size_t i = 0; i < m_gpsCaptions.size(); ++i) {
        WindowCreate create;
        create.className = CColorCStatic::kWindowClass;
        create.style = WS_CHILD;
        create.rect = {kCaptionPlace.x, kCaptionPlace.y, kCaptionPlace.x + kGpsCaptions[i].width,
                       kCaptionPlace.y + kCaptionHeight};
        create.parent = Handle();
        create.id = kPictureId;
        const HWND caption = CreateWindowEx(create);
        m_gpsCaptions.at(i) = caption;
        if (auto* control = Control::Get<CColorCStatic>(caption))
            control->SetTextColor(kCaptionColor);
        SetWindowFont(caption, m_gpsFontHandle, false);
        SetWindowText(caption, m_app.LoadLangString(kGpsCaptions[i].text));
    }
}

void CWZPLAYDlg::CreateGpsIcon()
{
    // The position picture starts as "no position", one pixel above the layout's place, hidden.
    const UiLayoutTable::Box& place = m_viewState.Table().m_rcPosPicture;
    const Rect rect{place.x, place.y - 1, place.x + place.width, place.y - 1 + place.height};
    m_hPosPicture = CreatePicture(Handle(), rect, m_gps.ShowNoPosition());
}

void CWZPLAYDlg::SetGpsIcon(int level)
{
    ShowPositionPicture(m_gps.ShowHeadingLevel(level));
}

bool CWZPLAYDlg::SetSpeedUnit(int unit, bool keep)
{
    // With keep set the unit is not touched and the answer is false; otherwise the answer is that
    // of m_gps.
    return !keep && m_gps.SetSpeedUnit(unit);
}

void CWZPLAYDlg::RedrawGraphWindow()
{
    if (const HWND graph = m_pGSensorDlg->Window())
        RedrawWindow(graph, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// Gathers the conditions that m_gps needs for highlighting but cannot see itself. More than one
// grid row means there is a recording below row 0, and both picture windows must have been
// created.
GpsReadout::HighlightGate CWZPLAYDlg::HighlightGate() const
{
    GpsReadout::HighlightGate gate;
    gate.hasDataRow = GridRows() > 1;
    gate.permitted = m_views.ShowInfoCopy() != 0 && m_gpsPictures[0] && m_gpsPictures[1];
    return gate;
}

void CWZPLAYDlg::SetGpsText(const _GpsValEntry& sample)
{
    if (sample.valid != 0)
        SetTimer(Handle(), kTimerGpsHighlight, kGpsFreshMs);
    // The shown flag is only ever raised here; a false answer leaves it as it was.
    if (m_gps.SetTexts(sample, HighlightGate()))
        m_pMapWrap->Switches().SetPosShown(true);
    SetMapHighlight(m_gps.Highlighted() ? 1 : 0);
    ShowPanelSpeed();
    RedrawGraphWindow();
}

void CWZPLAYDlg::ShowPanelSpeed()
{
    CInfoView* panel = InfoView();
    if (!panel)
        return;
    // Takes the text that m_gps holds, so it has to follow SetTexts to show the new speed.
    panel->SetSpeed(WithoutPadding(m_gps.Speed().Text()));
    InvalidateRect(panel->Handle(), nullptr, false);
}

void CWZPLAYDlg::UpdateGpsDisplay(_GpsValEntry sample)
{
    // The sample is a copy, so clearing an invalid one leaves the caller's data alone while the
    // texts are built from zeros instead of stale values.
    if (sample.valid == 0) {
        sample.latitude = 0.0;
        sample.longitude = 0.0;
        sample.speed = 0.0;
        ShowNoPositionPicture();
    }
    SetGpsText(sample);
    // The map is moved for a valid sample only; an invalid one leaves its marker where it was
    // instead of sending it to 0, 0.
    if (sample.valid != 0)
        m_pMapWrap->UpdatePosition(sample, m_views.MapShowInfo());
    else
        ShowNoPositionPicture();
    RedrawGraphWindow();
}

void CWZPLAYDlg::SetGpsTextHighlight(bool on)
{
    if (m_gps.SetHighlight(on, HighlightGate()))
        m_pMapWrap->Switches().SetPosShown(true);
    SetMapHighlight(m_gps.Highlighted() ? 1 : 0);
}

void CWZPLAYDlg::SetMapShowInfo(int value)
{
    m_views.SetShowInfo(value);
    // Even when the information is switched on, the text highlight is first set to off, and the
    // map then follows what m_gps reports. Without a recording row, or with value 0, the map
    // highlight is cleared directly.
    if (GridRows() > 1 && value != 0)
        SetGpsTextHighlight(false);
    else
        SetMapHighlight(0);
}

void CWZPLAYDlg::ShowPositionPicture(HBITMAP picture)
{
    if (Static* control = Control::Get<Static>(m_hPosPicture))
        control->SetImage(IMAGE_BITMAP, reinterpret_cast<uintptr_t>(picture));
}

void CWZPLAYDlg::ShowNoPositionPicture()
{
    ShowPositionPicture(m_gps.ShowNoPosition());
}

void CWZPLAYDlg::ShowDirectionPicture(const _GpsValEntry& sample)
{
    const int picture = GpsReadoutTexts::DirectionPicture(sample);
    if (picture == GpsReadoutTexts::kNoPositionPicture)
        ShowNoPositionPicture();
    else
        SetGpsIcon(picture - GpsReadoutTexts::kFirstHeadingPicture);
}

void CWZPLAYDlg::ClearGpsCaption()
{
    if (HWND caption = GetDlgItem(kGpsSpeedText))
        SetWindowText(caption, u"");
}

void CWZPLAYDlg::PaintMainWindow()
{
    PaintDC paint(Handle());
    DeviceContext& dc = paint.Dc();
    // The first font is remembered because two others are selected below; it goes back in before
    // DrawTimeStrip runs and before the paint context ends.
    const auto previous = dc.SelectFont(m_gpsFont);
    dc.SetBkColor(kReadoutBack);
    if (m_views.MapShowInfo() != 0) {
        for (const CTextItem* item : {&m_gps.Longitude(), &m_gps.Latitude(), &m_gps.Speed()}) {
            if (!item->Visible())
                continue;
            dc.SetTextColor(item->Color());
            dc.TextOut(item->GetLeft(), item->GetTop(), item->Text());
        }
        // Painting also brings the position picture into line with the current sample, even when
        // all three texts are hidden.
        ShowDirectionPicture(m_views.GpsCur());
    }
    dc.SelectFont(TimeStripFont());
    dc.SetBkColor(kTitleColor);
    dc.SetTextColor(kTitleColor);
    // Set after the read-out texts, which use kReadoutBack behind them. From here on the title's
    // background colour is not drawn.
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(kTitleX, kTitleY, kProgramTitle);
    dc.SelectFont(previous);
    if (m_viewState.ViewMode() == kViewModeVideoOnly)
        DrawTimeStrip(dc);
}

bool CWZPLAYDlg::CurrentRecordingHasGps() const
{
    // The library creates this list and must also delete it, so the count is read into a local
    // before the list goes.
    VectStrComp* samples = m_lib.VectStrComp_Create();
    if (!samples)
        return false;
    // Grid rows count from 1 and the library's files from 0: row 3 asks for file 2.
    m_lib.WZ_Media_GetGPS_IF(m_source.Media(), samples, m_lists.CurFile() - 1, 1);
    const bool any = m_lib.VectStrComp_GetNum(samples) > 0;
    m_lib.VectStrComp_Delete(samples);
    return any;
}

// Resets the map's event points and rebuilds what depends on the current recording. With the page
// ready it clears the points, reloads the samples if asked and shows the first one, then refills
// the graph's event list and, on request, the grid line. With the page not ready it settles only
// whether the map or its placeholder is shown.
void CWZPLAYDlg::ClearCrashPos(bool bResetLine, bool bFreePos, bool bCreateLine, bool bReloadGps)
{
    MapSwitches& map = m_pMapWrap->Switches();
    bool gps = false;
    if (map.PageReady()) {
        m_pMapWrap->CallPageFunction(MapView::kClearCrashPos);
        // Without a current recording the list row becomes -1, meaning no row.
        m_lists.SetCurListRow(m_lists.CurFile() < 1 ? -1 : m_lists.CurrentGroup());
        if (m_lists.CurFile() != 0) {
            // Without a reload the samples are taken as present, and HasGpsData below still guards
            // their use. With no current file gps stays false.
            gps = bReloadGps ? m_pMapWrap->LoadGpsData(m_lists.CurFile(), true) : true;
            _GpsValEntry first{};
            // The checks run in this order so that the first sample is fetched only when positions
            // are shown and data is loaded.
            if (gps && map.PosShown() && m_pMapWrap->HasGpsData() && m_pMapWrap->FirstGpsSample(&first)) {
                m_views.SetGpsCur(first);
                UpdateGpsDisplay(first);
            }
        }
    } else {
        // The page has not started: only the choice between the map and its placeholder
        // follows the recording's samples.
        map.SetGpsPresent(CurrentRecordingHasGps());
        m_pMapWrap->ShowMap();
    }
    if (!map.PageReady())
        return;
    // The event list is rebuilt even for a recording without GPS data; gps tells the graph dialog
    // which case it is.
    if (m_pGSensorDlg->IsOpen() && m_lists.CurFile() != 0)
        m_pGSensorDlg->CreateCrashPosList(m_lists.CurFile(), gps);
    if (bCreateLine)
        m_pMapWrap->CreateGridLine(bResetLine, bFreePos);
}
