/*
 * Maps a message number to the spelling of its constant through one switch, with no state. The
 * answer also serves as a membership test: NotificationWindow treats a number as a library
 * notification only when a name comes back.
 */
#include "NotificationNames.h"

#include "base/WzNotifications.h"

const char* NotificationName(uint32_t message)
{
    switch (message) {
    case WM_WZ_PLAY_STOPPED: return "WM_WZ_PLAY_STOPPED";
    case WM_WZ_JOB_DONE: return "WM_WZ_JOB_DONE";
    case WM_WZ_JOB_PROGRESS: return "WM_WZ_JOB_PROGRESS";
    case WM_WZ_PLAY_NEXT: return "WM_WZ_PLAY_NEXT";
    case WM_WZ_TOGGLE_PLAY: return "WM_WZ_TOGGLE_PLAY";
    case WM_WZ_UI_SHOW: return "WM_WZ_UI_SHOW";
    case WM_WZ_UI_HIDE: return "WM_WZ_UI_HIDE";
    case WM_WZ_GPS_DATA: return "WM_WZ_GPS_DATA";
    case WM_WZ_JOB_ERROR: return "WM_WZ_JOB_ERROR";
    case WM_WZ_REPAIR_DONE: return "WM_WZ_REPAIR_DONE";
    case WM_WZ_GPS_CLEAR: return "WM_WZ_GPS_CLEAR";
    case WM_WZ_GSENSOR_DATA: return "WM_WZ_GSENSOR_DATA";
    case WM_WZ_GSENSOR_INFO: return "WM_WZ_GSENSOR_INFO";
    case WM_WZ_PLAY_TIME: return "WM_WZ_PLAY_TIME";
    case WM_WZ_FILE_CHANGED: return "WM_WZ_FILE_CHANGED";
    case WM_WZ_REDRAW_SLIDER: return "WM_WZ_REDRAW_SLIDER";
    case WM_WZ_GSENSOR_CLOSED: return "WM_WZ_GSENSOR_CLOSED";
    case WM_WZ_MAP_REFRESH: return "WM_WZ_MAP_REFRESH";
    case WM_WZ_TOGGLE_WINDOW: return "WM_WZ_TOGGLE_WINDOW";
    case WM_WZ_DISK_CHANGED: return "WM_WZ_DISK_CHANGED";
    case WM_WZ_MAP_UPDATE: return "WM_WZ_MAP_UPDATE";
    case WM_WZ_TIMED_VALUE: return "WM_WZ_TIMED_VALUE";
    case WM_WZ_REPAIR_KEPT: return "WM_WZ_REPAIR_KEPT";
    // A notification without a case above would go to the default window procedure instead of the
    // tool's handler, and anything it carried would not be released. The names are string
    // literals, so callers may keep the pointer.
    default: return nullptr;
    }
}
