#include "MapRuntime.h"

// The web view of the platform comes with its own adapter; until one can be made the map has no
// runtime.
MapRuntime DefaultMapRuntime(const std::u16string&)
{
    return {};
}
