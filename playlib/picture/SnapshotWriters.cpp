/*
 * Writes snapshot pictures to disk, either from a recorded frame that needs a new head or from a
 * complete JPEG. Both public writers check their input, turn the path into UTF-8 and hand head and
 * data to WriteFile. That writes through a MadeFile, whose Commit comes only after a full write
 * and a successful close. A failed write, close or Commit ends in Discard, two error lines and the
 * last error set.
 */
#include "picture/SnapshotWriters.h"

#include "recording/JpegHuffmanTables.h"
#include "platform/core/ErrorLine.h"
#include "platform/core/MadeFile.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"

#include <cerrno>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The bytes of a recorded frame that SaveJPEG replaces with its own header.
constexpr int32_t kFrameHeadLength = 20;

bool WriteFile(const char* writer, const std::string& name, const std::vector<uint8_t>& head, const uint8_t* data,
               size_t length)
{
    platform::MadeFile made;
    FILE* file = made.Make(name) ? made.Open("wb") : nullptr;
    if (!file) {
        // Taken at once, since the print calls below may change errno.
        const int error = errno;
        platform::PrintErrorLine("%s - Error creating file %s", writer, name.c_str());
        platform::PrintFileFailureLine(name, error);
        platform::SetLastErrorFromErrno(error);
        return false;
    }
    // An empty head is skipped, and a short count from either fwrite makes the whole write a
    // failure.
    bool written = head.empty() || std::fwrite(head.data(), 1, head.size(), file) == head.size();
    written = written && std::fwrite(data, 1, length, file) == length;
    // Kept before fclose, which may set errno itself. The error branch reads errno afresh only
    // when both writes succeeded and the close or Commit failed.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    // A picture cut short is no picture: it never takes the name, and what was there stays.
    if (!written || !closed || !made.Commit()) {
        const int error = written ? errno : writeError;
        made.Discard();
        platform::PrintErrorLine("%s - Error writing to file %s", writer, name.c_str());
        platform::PrintFileFailureLine(name, error);
        platform::SetLastErrorFromErrno(error);
        return false;
    }
    return true;
}

std::string PathName(const char16_t* path)
{
    return platform::ToUtf8(path ? std::u16string_view(path) : std::u16string_view());
}

}  // namespace

bool SaveJPEG(const uint8_t* frame, int32_t length, const char16_t* path)
{
    const std::string name = PathName(path);
    if (!frame || length < kFrameHeadLength) {
        platform::PrintErrorLine("SaveJPEG - Error writing to file %s", name.c_str());
        return false;
    }
    // These are 20 bytes, as many as are dropped from the frame: 2 for SOI, 2 for the APP0 marker
    // and the 16 that its length counts, itself included.
    std::vector<uint8_t> head = {0xFF, 0xD8,                    // SOI
                                 0xFF, 0xE0, 0x00, 0x10,        // APP0, length 16
                                 'J',  'F',  'I',  'F',  0x00,  // identifier
                                 0x01, 0x01,                    // version 1.01
                                 0x00, 0x00, 0x01, 0x00, 0x01,  // no unit, density 1 x 1
                                 0x00, 0x00};                   // no thumbnail
    // The tables must stand before the frame's scan data, which cannot be decoded without them.
    AppendStandardHuffmanTables(head);
    // A frame of 5000 bytes gives its last 4980; one of exactly 20 gives none, and the file then
    // holds the head alone.
    return WriteFile("SaveJPEG", name, head, frame + kFrameHeadLength, static_cast<size_t>(length - kFrameHeadLength));
}

bool SaveJPEG2(const uint8_t* buffer, int32_t length, const char16_t* path)
{
    const std::string name = PathName(path);
    if (!buffer || length < 0) {
        platform::PrintErrorLine("SaveJPEG2 - Error writing to file %s", name.c_str());
        return false;
    }
    return WriteFile("SaveJPEG2", name, {}, buffer, static_cast<size_t>(length));
}
