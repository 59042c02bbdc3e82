/*
 * Links the window to its map view and manages the picture that can stand in the map's place. A
 * map is built from a runtime together with the settings file, and the window passes itself in as
 * the owner. The recording rows, GPS points and the state of the map tool button are handled here
 * too.
 */
#include "main/WZPLAYDlg.h"

#include "map/GoogleMapDlgWrap.h"
#include "map/LibraryGps.h"
#include "map/MapPages.h"
#include "map/MapStateRecord.h"
#include "map/MapTileSource.h"
#include "app/ViewerApp.h"

#include "platform/controls/Static.h"
#include "platform/gfx/BitmapHandles.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"

using namespace platform;

void CWZPLAYDlg::UseMapRuntime(MapRuntime runtime)
{
    m_pMapWrap = MakeMap(std::move(runtime));
}

std::unique_ptr<MapView> CWZPLAYDlg::MakeMap(MapRuntime runtime)
{
    const std::u16string& settings = m_app.m_settingsPath;
    CGoogleMapDlgWrap::Setup setup;
    setup.runtime = std::move(runtime);
    // The tile source is read once and captured by value, so a later change in the settings file
    // reaches the pages only when a new map is made.
    setup.resources = [tiles = mappage::ReadMapTileSource(settings)](const std::string& url) {
        return mappage::ServeMapPageFile(url, tiles);
    };
    setup.showInfo = ReadMapShowInfo(settings);
    MapOwner& owner = *this;
    return std::make_unique<CGoogleMapDlgWrap>(owner, std::move(setup));
}

void CWZPLAYDlg::SetMapPicture(int pictureId)
{
    if (pictureId == m_mapPictureId)
        return;
    Static* placeholder = Control::Get<Static>(GetDlgItem(kMapPlaceholder));
    const auto picture = LoadBitmapResource(pictureId);
    if (!placeholder || !picture)
        return;
    // The control gets the new bitmap before the old one is deleted, so it is not left with a dead
    // handle. If the control or the resource is missing, the function has already returned and the
    // old picture stays.
    const HBITMAP previous = m_mapPicture;
    m_mapPicture = MakeBitmapHandle(picture);
    m_mapPictureId = pictureId;
    placeholder->SetImage(IMAGE_BITMAP, reinterpret_cast<uintptr_t>(m_mapPicture));
    if (previous)
        DeleteBitmapHandle(previous);
}

void CWZPLAYDlg::ShowMapPicture(int pictureId)
{
    const HWND placeholder = GetDlgItem(kMapPlaceholder);
    // Id 0 only hides the control. The loaded picture and its id are kept, so showing the same id
    // again needs no reload.
    if (pictureId == 0) {
        platform::ShowWindow(placeholder, SW_HIDE);
        return;
    }
    SetMapPicture(pictureId);
    platform::ShowWindow(placeholder, SW_SHOW);
    InvalidateRect(placeholder, nullptr, false);
}

std::vector<MapRecording> CWZPLAYDlg::MapRecordings() const
{
    const RecordTable& records = m_lists.Records();
    std::vector<MapRecording> rows;
    rows.reserve(static_cast<size_t>(records.Count()));
    // Row i is record i, so the map's rows count from 0 while file numbers count from 1.
    for (int i = 0; i < records.Count(); ++i)
        rows.push_back({records[i].group, records[i].frameCount, records[i].frameRate});
    return rows;
}

std::vector<_GpsValEntry> CWZPLAYDlg::MapReadGps(int row)
{
    return ReadLibraryGps(m_lib, m_source.Media(), row);
}

void CWZPLAYDlg::MapEnableButton(bool enable)
{
    platform::EnableWindow(ToolButtonWindow(kToolMap), enable);
}
