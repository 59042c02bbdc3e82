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
