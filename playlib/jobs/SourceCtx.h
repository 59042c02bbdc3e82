#pragma once

#include "base/MyThread.h"

class WZCtrl;

// The thread base of a controller's worker: a thread with a running flag, and the controller
// through which the worker reports.
class CSourceCtx : public CMyThread {
public:
    explicit CSourceCtx(WZCtrl* owner) : m_owner(owner) {}

protected:
    WZCtrl* m_owner;
};
