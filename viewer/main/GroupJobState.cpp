/*
 * Keeps the state of a group job from the request to its end. BeginProgress sets the step and
 * empties the repair notes, Advance moves the bar, and End drops the records and rows but leaves
 * the asked flags readable until ClearAsked.
 */
#include "main/GroupJobState.h"

#include <cmath>

void GroupJobState::ClearAsked()
{
    m_bJobDelete = m_bJobUnlock = m_bJobRepaired = m_bJobKml = false;
}

void GroupJobState::BeginProgress(double total)
{
    m_dJobStep = total > 0.0 && std::isfinite(total) ? 1.0 / total : 0.0;
    m_dJobProgress = 0.0;
    m_bJobProgressFirst = true;
    m_notNeeded.clear();
    m_nothingToWrite.clear();
    m_notRepaired.clear();
    m_kept.clear();
    m_plainSteps = 0;
}

bool GroupJobState::TakeFirstProgress()
{
    const bool first = m_bJobProgressFirst;
    m_bJobProgressFirst = false;
    return first;
}

std::optional<int> GroupJobState::Advance()
{
    // The sum keeps its fraction and only the result is cut: a total of 3 gives 33, then 66.
    m_dJobProgress += m_dJobStep * kFullBar;
    if (m_dJobProgress > kFullBar)
        return std::nullopt;
    return static_cast<int>(m_dJobProgress);
}

void GroupJobState::ResetProgress()
{
    m_dJobProgress = 0.0;
    m_bJobProgressFirst = false;
}

bool GroupJobState::TakeRepairMessageSuppressed()
{
    const bool suppressed = m_bSuppressRepairMsg;
    m_bSuppressRepairMsg = false;
    return suppressed;
}

void GroupJobState::End()
{
    m_bJobRunning = false;
    m_pJobGroups.clear();
    m_unlockRows.clear();
    ResetProgress();
}
