#pragma once

#include "main/UiLayoutTable.h"

#include <cstdint>

// How the main window shows its picture: the view mode and the one before it, how far the
// window overflowed the screen when it was last fitted, full screen, the aspect switch, the
// rotation and the channel, and the layout table the modes are laid out from.
class ViewModeState {
public:
    static constexpr int32_t kStartMode = 2;
    static constexpr int32_t kLargeMode = 0;
    static constexpr int32_t kChannelCount = 3;

    explicit ViewModeState(UiLayoutTable& table) : m_p_ui_set(&table) {}

    const UiLayoutTable& Table() const { return *m_p_ui_set; }

    int32_t ViewMode() const { return m_nViewMode; }
    int32_t PrevViewMode() const { return m_nPrevViewMode; }
    bool IsLarge() const { return m_nViewMode == kLargeMode; }
    // Switches to `mode`, remembering the mode it leaves; the new mode is fitted to the screen
    // afresh, so the overflow is forgotten. False, changing nothing, when `mode` is current.
    bool ChangeTo(int32_t mode);

    int32_t OverWidth() const { return m_nOverWidth; }
    int32_t OverHeight() const { return m_nOverHeight; }
    void SetOverflow(int32_t width, int32_t height);
    void ClearOverflow() { SetOverflow(0, 0); }
    bool Overflows() const { return m_nOverWidth != 0 || m_nOverHeight != 0; }

    bool FullScreen() const { return m_bFullScreen; }
    void SetFullScreen(bool fullScreen) { m_bFullScreen = fullScreen; }

    bool KeepAspect() const { return m_bKeepAspect; }
    void SetKeepAspect(bool keep) { m_bKeepAspect = keep; }
    // The new value.
    bool ToggleKeepAspect();

    bool Rotated() const { return m_bRotated; }
    void SetRotated(bool rotated) { m_bRotated = rotated; }
    // The new value.
    bool ToggleRotation();

    int32_t Channel() const { return m_nChannel; }
    // The next of the three channels, round; the new channel.
    int32_t NextChannel();

private:
    int32_t m_nViewMode = kStartMode;
    int32_t m_nPrevViewMode = kStartMode;
    UiLayoutTable* m_p_ui_set;
    int32_t m_nOverWidth = 0;
    int32_t m_nOverHeight = 0;
    bool m_bFullScreen = false;
    bool m_bKeepAspect = true;
    bool m_bRotated = false;
    int32_t m_nChannel = 0;
};
