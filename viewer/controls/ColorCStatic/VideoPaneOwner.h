#pragma once

#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <string>

// What the video pane needs of the main window that shows it: the main window implements this
// and hands itself to CColorCStatic::SetOwnerDlg. The pane reads the flags when the person
// double-clicks or right-clicks it, and calls the operations when it enters or leaves full screen.
class VideoPaneOwner {
public:
    virtual ~VideoPaneOwner() = default;

    // The main window: the pane's parent while it is not full screen, and the window that
    // receives the context menu's commands.
    virtual platform::HWND OwnerWindow() const = 0;
    // Redraws the current video frame into the display windows (the library's WZ_Media_Refresh_IF
    // with the main window's media object); the pane asks for it on every repaint.
    virtual void RefreshVideo() = 0;
    // Whether a source is open. Without one the pane shows its fill only: the player's picture
    // is still that of the source that closed.
    virtual bool ShowsSource() const = 0;

    virtual bool IsFullScreen() const = 0;
    virtual void SetFullScreen(bool fullScreen) = 0;
    // The number of recordings listed; the pane goes full screen only with at least one.
    virtual int FileCount() const = 0;
    // The view mode in force before the last change: 1, 2 or another value.
    virtual int PreviousViewMode() const = 0;
    // The value last given to the main window's control-state setter (0 to 10).
    virtual int UiState() const = 0;
    virtual bool IsPaused() const = 0;
    virtual bool KeepsAspect() const = 0;

    // A text of the string table in the selected UI language; empty when it has none.
    virtual std::u16string LangString(uint32_t id) const = 0;

    virtual void OnViewSize1() = 0;
    virtual void OnViewSize2() = 0;
    virtual void CycleChannel() = 0;
    // Redraws the on-screen text for the pane's new size or full-screen state.
    virtual void DrawOsdText() = 0;
};
