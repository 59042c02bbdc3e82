#pragma once

#include <optional>
#include <string>

#include "platform/core/DriveTable.h"

// The drive a CARD argument names: a removable block device the system found, or else a card
// image file, registered as a drive for this run. Nothing when the path does not exist or is an
// empty file.
std::optional<platform::DriveInfo> ResolveCard(const std::string& path);

// Why ResolveCard found no card at PATH, for a person at a shell: "cannot open PATH: No such
// file or directory", "cannot use PATH as a card: it is an empty file", "cannot use PATH as a
// card: it is a FIFO (named pipe), ...". Sets the system's last error where a system call
// failed.
std::string NoCardReason(const std::string& path);

// What the drive letter in the library's messages stands for here: "E: is card.img (an empty
// file)", "E: is card.img (4294967296 bytes)", "E: is /dev/sdb".
std::string DriveFacts(const platform::DriveInfo& drive);

// The drive's root as the library's card tools take it ("E:\").
std::u16string DriveText(const platform::DriveInfo& drive);
