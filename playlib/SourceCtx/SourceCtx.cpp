/*
 * Calls CMyThread::Stop in the destructor body, while the object's members still exist, with
 * kInfinite as its argument.
 */
#include "SourceCtx/SourceCtx.h"

#include "platform/core/Event.h"

CSourceCtx::~CSourceCtx()
{
    CMyThread::Stop(platform::kInfinite);
}
