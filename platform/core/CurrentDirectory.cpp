#include "platform/core/CurrentDirectory.h"

#include "platform/core/Text.h"

#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace platform {

std::u16string GetCurrentDirectory()
{
    // getcwd with no buffer allocates one of the needed size, so long paths work.
    std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), &std::free);
    return path ? ToUtf16(path.get()) : std::u16string();
}

bool SetCurrentDirectory(std::u16string_view path)
{
    return !path.empty() && chdir(ToUtf8(path).c_str()) == 0;
}

}  // namespace platform
