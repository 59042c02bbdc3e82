#include "CInetConnectionAsync.h"

CInetConnectionAsync::CInetConnectionAsync(std::string probeUrl) : m_probeUrl(std::move(probeUrl))
{
    m_thread.Start([this] { return Monitor(); });
}

CInetConnectionAsync::~CInetConnectionAsync()
{
    m_stop.Set();
    m_client.Cancel();
    m_thread.Join(platform::kInfinite);
}

uint32_t CInetConnectionAsync::Monitor()
{
    while (m_stop.Wait(kPeriodMs) == platform::kWaitTimeout)
        m_connected = m_client.Get(m_probeUrl, 0).has_value();
    return 0;
}
