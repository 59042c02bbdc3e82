#include "base/NamedThread.h"

#include <cstdio>
#include <cstring>
#include <pthread.h>

#include "platform/core/Event.h"
#include "platform/core/Tick.h"

void NameThisThread(const char* name)
{
    char shown[NamedThread::kMaxNameLength + 1] = {};
    std::strncpy(shown, name, NamedThread::kMaxNameLength);
    pthread_setname_np(pthread_self(), shown);
}

NamedThread::NamedThread(const char* name, std::function<void()> body) : m_name(name), m_body(std::move(body)) {}

NamedThread::~NamedThread()
{
    if (m_alive.load()) {
        std::printf("Panic: thread %s still alive at its end \n", m_name);
        m_stopRequest = true;
    }
    m_thread.Join(platform::kInfinite);
}

bool NamedThread::Start()
{
    if (!Launch())
        return false;
    while (m_runState.load() == 0)
        platform::SleepMs(1);
    return true;
}

bool NamedThread::StartNoWait()
{
    return Launch();
}

void NamedThread::Stop()
{
    if (!m_alive.load())
        return;
    m_stopRequest = true;
    while (m_alive.load())
        platform::SleepMs(1);
}

bool NamedThread::Launch()
{
    if (m_alive.load())
        return true;
    m_runState = 0;
    // The earlier body has returned; its thread ends right after, so this join is short.
    m_thread.Join(platform::kInfinite);
    // Alive is set here, not only by the thread, so that a stop right after the start waits for
    // the body instead of missing it.
    m_stopRequest = false;
    m_alive = true;
    if (!m_thread.Start([this] { return Run(); })) {
        m_alive = false;
        return false;
    }
    return true;
}

uint32_t NamedThread::Run()
{
    NameThisThread(m_name);
    m_runState = 1;
    m_body();
    m_runState = 2;
    m_alive = false;
    return 0;
}
