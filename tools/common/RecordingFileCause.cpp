#include "RecordingFileCause.h"

#include <cerrno>
#include <cstdio>

#include "recording/AviFormat.h"
#include "platform/core/File.h"
#include "platform/core/RegularFile.h"

namespace {

// The reader tells a recording by its first 12 bytes.
constexpr size_t kStartLength = 12;

}  // namespace

RecordingFileFacts ExamineRecordingFile(const std::string& path)
{
    RecordingFileFacts facts;
    // Opened without waiting and only when a regular file: a FIFO given as a recording must not
    // hold the tool up.
    const platform::FileHandle file(platform::OpenFile(path, "rb"));
    if (!file) {
        facts.cause = "cannot be read: " + platform::FileFailureReason(path, errno);
        return facts;
    }
    uint8_t first[kStartLength] = {};
    const size_t length = std::fread(first, 1, sizeof first, file.get());
    if (std::ferror(file.get())) {
        facts.cause = "cannot be read: " + platform::FileFailureReason(path, errno);
        return facts;
    }
    if (length < kStartLength) {
        facts.start = length == 0 ? RecordingFileStart::Empty : RecordingFileStart::TooShort;
        facts.cause = length == 0 ? kEmptyFileCause
                                  : "it holds only " + std::to_string(length) + (length == 1 ? " byte" : " bytes");
        return facts;
    }
    switch (ClassifyAviStart(first, &facts.delta)) {
    case AviFileStart::Plain: facts.start = RecordingFileStart::Plain; break;
    case AviFileStart::Protected: facts.start = RecordingFileStart::Protected; break;
    case AviFileStart::NotRecording:
        facts.start = RecordingFileStart::NotRecording;
        facts.cause = "it does not begin as the recorder's files do";
        break;
    }
    return facts;
}
