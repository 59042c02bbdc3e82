#pragma once

#include <optional>
#include <string>

#include "recording/WZAVICodec.h"

// Opens a recording in the codec with parsing, as the player does. For a protected file the
// given password is tried; without one the library asks through its password callback, which
// here asks the person at the terminal (showing the file's hint). False, with the reason in
// error (its first words the cause: the file cannot be read, is empty or is not a recording),
// when the file is not a recording, the password does not open it, or it cannot be read.
bool OpenRecording(WZAVICodec& codec, const std::string& path, const std::optional<std::string>& password,
                   std::string* error);
