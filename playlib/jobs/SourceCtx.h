#pragma once

#include "base/MyThread.h"

class GroupJobHost;

// The thread base of a controller's worker: a thread with a running flag, and the controller
// through which the worker reports.
class CSourceCtx : public CMyThread {
public:
    explicit CSourceCtx(GroupJobHost* owner) : CMyThread("wz-group-job"), m_owner(owner) {}

protected:
    GroupJobHost* m_owner;
};
