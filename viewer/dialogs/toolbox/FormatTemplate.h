#pragma once

#include "platform/ui/Resources.h"

// The first sectors of the recorder's FAT16 first volume that a card format writes at the start
// of the card: the program's raw resource 168, the bytes the build generates once for the
// library's tools and the viewer alike.
namespace cardtool {

constexpr int kFormatTemplateId = 168;

// Registers the template among the program's resources (again: the same bytes).
void RegisterFormatTemplate();
// The template's bytes; empty when it is not among the resources.
platform::ResourceBytes LoadFormatTemplate();

}  // namespace cardtool
