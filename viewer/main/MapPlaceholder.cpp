#include "MapPlaceholder.h"

#include "platform/ui/Paint.h"

MapPlaceholder::MapPlaceholder(std::function<platform::HWND()> picture) : m_picture(std::move(picture)) {}

void MapPlaceholder::SetReady()
{
    m_status = Status::Ready;
}

void MapPlaceholder::SetPause()
{
    m_status = Status::Pause;
}

void MapPlaceholder::SetStop()
{
    m_status = Status::Stop;
}

void MapPlaceholder::SetMark()
{
    m_status = Status::SetMark;
}

void MapPlaceholder::UpdatePosition(const _GpsValEntry&, int)
{
    // Passing into another group marks the track; the first position after it starts again.
    m_status = m_status == Status::SetMark ? Status::Ready : Status::Running;
}

void MapPlaceholder::ShowMap()
{
    // Without the runtime the picture stands in the map's place whatever the switches say.
    const platform::HWND picture = m_picture ? m_picture() : nullptr;
    if (picture)
        platform::InvalidateRect(picture, nullptr, false);
}

// There is no map window to show, hide or dock: the picture keeps the map's place.
void MapPlaceholder::ShowWindow(bool) {}

void MapPlaceholder::EnableWindow(bool) {}

bool MapPlaceholder::Dock()
{
    return false;
}

// The page never starts without the runtime: no page function or script has anywhere to run.
void MapPlaceholder::CallPageFunction(const std::u16string&) {}

void MapPlaceholder::ExecScript(const std::u16string&) {}

bool MapPlaceholder::ConnectTest()
{
    // No connectivity monitor: the position can no longer be shown.
    if (m_switches.m_bPosShown) {
        m_switches.m_bPlaceholder = true;
        ShowMap();
        m_switches.m_bPosShown = false;
    }
    m_switches.m_bPageReady = false;
    return false;
}

bool MapPlaceholder::LoadGpsData(int, bool)
{
    ConnectTest();
    return false;
}

bool MapPlaceholder::HasGpsData() const
{
    return false;
}

bool MapPlaceholder::IsGpsReached(int) const
{
    return false;
}

bool MapPlaceholder::IsInBlankArea(int) const
{
    return false;
}

bool MapPlaceholder::GetGpsAt(int, _GpsValEntry*) const
{
    return false;
}

bool MapPlaceholder::FirstGpsSample(_GpsValEntry*) const
{
    return false;
}

// The page that would draw the line never starts.
void MapPlaceholder::CreateGridLine(bool, bool) {}

// The track stays empty, and so do its frame index and what a file change would reset.
void MapPlaceholder::BuildFrameIndex(int) {}

bool MapPlaceholder::OnSeek(int)
{
    return false;
}

void MapPlaceholder::DeleteTrack() {}

void MapPlaceholder::OnFileChange() {}
