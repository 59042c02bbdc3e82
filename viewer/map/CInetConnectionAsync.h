#pragma once

#include "platform/core/Event.h"
#include "platform/core/Thread.h"
#include "platform/core/UrlClient.h"

#include <atomic>
#include <cstdint>
#include <string>

// Watches, on a thread of its own, whether the map server answers: it opens the probe address at
// once and then once a period, and keeps one flag, set while the last probe succeeded. The flag
// starts clear, is set as soon as the first probe succeeds (a card opened at start-up asks for
// its recording's map right away) and follows the server within a period and one probe. The map
// facade reads it from the UI thread.
class CInetConnectionAsync {
public:
    static constexpr uint32_t kPeriodMs = 1000;
    // A probe that takes longer than this counts as failed.
    static constexpr uint32_t kProbeTimeoutSeconds = 3;

    // Starts the thread at once.
    explicit CInetConnectionAsync(std::string probeUrl, uint32_t periodMs = kPeriodMs);
    // Stops the thread without waiting out its period or a probe under way.
    virtual ~CInetConnectionAsync();
    CInetConnectionAsync(const CInetConnectionAsync&) = delete;
    CInetConnectionAsync& operator=(const CInetConnectionAsync&) = delete;

    bool Connected() const { return m_connected.load(); }
    // False when no thread could be made; the flag then stays clear.
    bool Started() const { return m_thread.Started(); }

private:
    uint32_t Monitor();

    const std::string m_probeUrl;
    const uint32_t m_periodMs;
    platform::Event m_stop{true, false};
    platform::UrlClient m_client{kProbeTimeoutSeconds};
    std::atomic<bool> m_connected{false};
    // Last, so that it stops before the members its thread uses go.
    platform::Thread m_thread;
};
