#pragma once

#include <functional>

// What a group job needs of the worker that runs it: a step counter for the viewer's progress
// and the worker's running flag, polled between steps so that a stop ends the job.
struct GroupJobCallbacks {
    std::function<void()> progress;
    std::function<bool()> running;

    void Step() const
    {
        if (progress)
            progress();
    }
    bool Running() const { return !running || running(); }
};

// One group of a job: its first recording in the source list and how many follow. Indexes
// outside the list are passed over.
struct GroupJobRange {
    int first;
    int count;
};
