#pragma once

namespace platform {

// ALSA prints its own errors on standard error, eight lines of them when a machine has no
// sound card and SDL tries it. From this call on they go to the trace like the rest of the
// sound output's diagnostics. Safe to call more than once.
void RouteAlsaMessagesToTrace();

}  // namespace platform
