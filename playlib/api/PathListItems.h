#pragma once

#include <string>
#include <vector>

#include "base/WZPlayLib.h"

// The wide paths of a caller's list, one per item in list order. Each item is read within its
// own length: up to its first NUL, or whole when it holds none (an odd last byte is not part of
// a character). A null list has no paths.
std::vector<std::u16string> PathListItems(const VectStrComp* list);
