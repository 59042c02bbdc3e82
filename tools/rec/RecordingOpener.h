#pragma once

#include <optional>
#include <string>

#include "recording/WZAVICodec.h"

// How a recording file begins.
struct RecordingStartInfo {
    bool readable = false;  // the first 12 bytes could be read
    bool isRecording = false;
    bool isProtected = false;
    uint8_t delta = 0;    // the protection's byte offset
    std::string failure;  // the system's reason when the file could not be opened
};
RecordingStartInfo ReadRecordingStart(const std::string& path);

// Opens a recording in the codec with parsing, as the player does. For a protected file the
// given password is tried; without one the library asks through its password callback, which
// here asks the person at the terminal (showing the file's hint). False, with the reason in
// error, when the file is not a recording, the password does not open it, or it cannot be
// read.
bool OpenRecording(WZAVICodec& codec, const std::string& path, const std::optional<std::string>& password,
                   std::string* error);
