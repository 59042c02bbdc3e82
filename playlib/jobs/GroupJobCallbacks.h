#pragma once

#include <functional>

#include "card/CardLayout.h"

// What a group job needs of the worker that runs it: a step counter for the viewer's progress,
// the worker's running flag, polled between steps so that a stop ends the job, and where to
// tell the damaged part of a card the job refused to write to.
struct GroupJobCallbacks {
    std::function<void()> progress;
    std::function<bool()> running;
    std::function<void(CardLayoutFault)> damaged;

    void Step() const
    {
        if (progress)
            progress();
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
