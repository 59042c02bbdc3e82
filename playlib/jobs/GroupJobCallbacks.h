#pragma once

#include <functional>

#include "base/WzNotifications.h"
#include "card/CardLayout.h"

// What a group job needs of the worker that runs it: a step counter for the viewer's progress,
// the worker's running flag, polled between steps so that a stop ends the job, and where to
// tell the damaged part of a card the job refused to write to. A repair tells a recording that
// needed no repair (by its index in the list) in place of that recording's progress step, and
// likewise one it left as it was, with the reason; one it repaired it tells with what it kept,
// right before that recording's step.
struct GroupJobCallbacks {
    std::function<void()> progress;
    std::function<bool()> running;
    std::function<void(CardLayoutFault)> damaged;
    std::function<void(int, WzRepairNotNeeded)> unneeded;
    std::function<void(int, WzRepairRefusal)> notRepaired;
    std::function<void(const WzRepairKept&)> repaired;

    void Step() const
    {
        if (progress)
            progress();
    }
    void Unneeded(int index, WzRepairNotNeeded why) const
    {
        if (unneeded)
            unneeded(index, why);
        else
            Step();
    }
    void NotRepaired(int index, WzRepairRefusal why) const
    {
        if (notRepaired)
            notRepaired(index, why);
        else
            Step();
    }
    void Repaired(int index, WzRepairKept kept) const
    {
        kept.listIndex = index;
        if (repaired)
            repaired(kept);
        Step();
    }
    bool Running() const { return !running || running(); }
    void Damaged(CardLayoutFault part) const
    {
        if (damaged && part != CardLayoutFault::None)
            damaged(part);
    }
};

// One group of a job: its first recording in the source list and how many follow. Indexes
// outside the list are passed over.
struct GroupJobRange {
    int first;
    int count;
};
