#pragma once

#include "platform/ui/UiTypes.h"

#include <cstdint>

// What a group job's worker needs of the one who owns it: the notifications it reports its end
// and progress with, and the backup's camera choice.
class GroupJobHost {
public:
    virtual bool PostMessage(uint32_t message, platform::LPARAM lParam) = 0;
    virtual platform::LRESULT SendMessage(uint32_t message, platform::LPARAM lParam) = 0;
    virtual int32_t BackupOption() const = 0;

protected:
    ~GroupJobHost() = default;
};
