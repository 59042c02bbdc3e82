#pragma once

#include "platform/gfx/Icon.h"

#include <memory>
#include <string>

namespace platform {

// The icon of a stock id (IDI_*) or of an icon resource (ResourceKind::Icon, the bytes of an
// icon file). The first load decodes it; every later one gives the same handle, valid for the
// life of the process. None when there is no such resource or it is damaged.
HICON LoadIcon(int id);
// An icon file, by the path the program gives: '\' separators become '/', and a relative path
// is taken from the current folder. None when missing or damaged.
std::shared_ptr<Icon> LoadIconFromFile(const std::u16string& path);

}  // namespace platform
