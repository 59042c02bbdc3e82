#pragma once

#include <optional>
#include <string>

#include "platform/core/DriveTable.h"

// The drive a CARD argument names: a removable block device the system found, or else a card
// image file, registered as a drive for this run. Nothing when the path does not exist.
std::optional<platform::DriveInfo> ResolveCard(const std::string& path);

// The drive's root as the library's card tools take it ("E:\").
std::u16string DriveText(const platform::DriveInfo& drive);
