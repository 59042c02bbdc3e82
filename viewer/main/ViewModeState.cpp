/*
 * Holds the rules for changing the view mode, overflow, aspect, rotation and channel; nothing is
 * drawn here.
 */
#include "main/ViewModeState.h"

bool ViewModeState::ChangeTo(int32_t mode)
{
    if (mode == m_nViewMode)
        return false;
    // Must come before the assignment below, which overwrites the mode being left.
    m_nPrevViewMode = m_nViewMode;
    m_nViewMode = mode;
    ClearOverflow();
    return true;
}

void ViewModeState::SetOverflow(int32_t width, int32_t height)
{
    m_nOverWidth = width;
    m_nOverHeight = height;
}

bool ViewModeState::ToggleKeepAspect()
{
    m_bKeepAspect = !m_bKeepAspect;
    return m_bKeepAspect;
}

bool ViewModeState::ToggleRotation()
{
    m_bRotated = !m_bRotated;
    return m_bRotated;
}

int32_t ViewModeState::NextChannel()
{
    // Goes 0, 1, 2 and back to 0.
    m_nChannel = (m_nChannel + 1) % kChannelCount;
    return m_nChannel;
}
