/*
 * Builds the shared default theme on first use from Theme's member initialisers.
 */
#include "platform/ui/Theme.h"

namespace platform {

const Theme& DefaultTheme()
{
    static const Theme theme;
    return theme;
}

}  // namespace platform
