#pragma once

#include <string>

#include "RecordingContent.h"

// Writes a test recording through the library's writer (AVIEnc) into a host file: the frames
// of each second, then that second's audio chunk with its user data behind it, the index and,
// when asked, the recorder chunks after the RIFF in the order exports have them ("gps1",
// "gsrh", "gsr1", "iqdh", "iqd1", "wzh1"); with a password the writer protects the file on
// closing ("cryp" last). The file takes the name only once it is whole: false, with the reason
// in error, when something could not be written, and the file that was at the name stays.
bool WriteRecording(RecordingContent& content, const std::string& path, bool withRecorderChunks, std::string* error);
