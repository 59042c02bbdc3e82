/*
 * Probes one address in a loop on a worker thread until the destructor sets the stop event, which
 * also ends the wait between two probes.
 */
#include "map/CInetConnectionAsync.h"

CInetConnectionAsync::CInetConnectionAsync(std::string probeUrl, uint32_t periodMs)
    : m_probeUrl(std::move(probeUrl)), m_periodMs(periodMs)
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
    do
        m_connected = m_client.Get(m_probeUrl, 0).has_value();
    while (m_stop.Wait(m_periodMs) == platform::kWaitTimeout);
    return 0;
}
