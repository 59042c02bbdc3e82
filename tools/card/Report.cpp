#include "Report.h"

#include <cstdio>

#include "platform/core/SystemError.h"

int ReportFailure(const char* message, int code)
{
    const uint32_t system = platform::LastError();
    if (system != platform::kErrorNone)
        std::fprintf(stderr, "ondra-card: %s (code %d, system error %u)\n", message, code, system);
    else
        std::fprintf(stderr, "ondra-card: %s (code %d)\n", message, code);
    return 1;
}

void DrawProgress(uintptr_t user, int32_t percent)
{
    ProgressBar& bar = *reinterpret_cast<ProgressBar*>(user);
    constexpr int kWidth = 40;
    const int clamped = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    if (clamped == bar.last)
        return;
    bar.last = clamped;
    const int filled = clamped * kWidth / 100;
    std::fprintf(stderr, "\r%s [%.*s%*s] %3d%%", bar.label, filled, "########################################",
                 kWidth - filled, "", clamped);
    if (clamped == 100)
        std::fputc('\n', stderr);
    std::fflush(stderr);
}
