#pragma once

#include <optional>
#include <string>
#include <vector>

#include "RecordingOptions.h"

// The options of a recording, as given after the output path: --seconds S, --fps F,
// --size WxH, --start "YYYY-MM-DD HH:MM:SS", --route LAT,LON,HEADING,KMH, --password P,
// --hint H, --vendor ID (decimal or 0x hexadecimal), --sound-rate HZ (a multiple of 505 up to
// 16160: one second of sound per chunk of HZ / 505 blocks), and for the G-sensor and the user data:
// --gpeak SECOND,AXIS,RAW (AXIS x, y or z; 512 = 1 g), --tag SECOND[-LAST],TAG (ML, PL, DH, DA,
// DB, EL, SO, or RO for the RO1 state), --thresholds X,Y,Z (512 = 1 g) or "none", and
// --z-flipped yes|no; --gpeak and --tag may be given again. Options not given keep their
// defaults.
// None, with the reason in error, for an unknown option, a missing or unreadable value or a
// value the recorder could not record.
std::optional<RecordingOptions> ParseRecordingOptions(const std::vector<std::string>& arguments, std::string* error);

// The value of "--name VALUE" among the arguments; none when it is not given.
std::optional<std::string> OptionValue(const std::vector<std::string>& arguments, const std::string& name);
