#pragma once

// How a KML export reports to the group-job worker that runs it: progress steps and the end
// of the job as the worker's notifications, and whether the worker is still meant to run.
class KmlJobReport {
public:
    virtual void Progress() = 0;
    virtual void Done() = 0;
    virtual bool Running() const = 0;

protected:
    ~KmlJobReport() = default;
};
