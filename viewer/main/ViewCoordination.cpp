/*
 * Keeps the counter and flags that tie the map and the G-sensor graph to playback.
 */
#include "main/ViewCoordination.h"

bool ViewCoordination::TakeFirstFix()
{
    if (m_nValidFixCount >= kFirstFixes)
        return false;
    ++m_nValidFixCount;
    return true;
}

void ViewCoordination::SetShowInfo(int32_t value)
{
    m_nShowInfoCopy = value;
    m_nMapShowInfo = value;
}

bool ViewCoordination::SelectMap(int32_t choice)
{
    if (choice == m_nMapSelect)
        return false;
    m_nMapSelect = choice;
    return true;
}

void ViewCoordination::StartSeek()
{
    m_bSeekPending = true;
    m_bGDataEarly = false;
}

// Data is early only when no seek was pending; in both cases no wait is left afterwards.
void ViewCoordination::TakeGSensorData()
{
    if (!m_bSeekPending)
        m_bGDataEarly = true;
    m_bSeekPending = false;
}
