// ondra-rec make OUT.avi [options]: a test recording as the recorder would write it.

#include <cstdio>
#include <string>

#include "Commands.h"
#include "Counted.h"
#include "RecArguments.h"
#include "RecordingContent.h"
#include "RecordingWriter.h"
#include "platform/core/OutputFolder.h"

// The options are parsed first and the output folder is checked next, so either refusal comes
// before the content is built or written. Failures print their reason to stderr; unusable options
// return kLineNotTaken, the other failures 1.
int RunMake(const std::vector<std::string>& arguments)
{
    std::string error;
    // arguments[0] is the output path, so the list must hold at least one entry; on an empty one
    // begin() + 1 would be past the end.
    const std::vector<std::string> options(arguments.begin() + 1, arguments.end());
    const std::optional<RecordingOptions> parsed = ParseRecordingOptions(options, &error);
    if (!parsed) {
        std::fprintf(stderr, "ondra-rec: %s\n", error.c_str());
        return kLineNotTaken;
    }
    const std::string folderRefusal = platform::OutputFileFolderRefusal(arguments[0]);
    if (!folderRefusal.empty()) {
        std::fprintf(stderr, "ondra-rec: %s\n", folderRefusal.c_str());
        return 1;
    }
    RecordingContent content(*parsed);
    if (!WriteRecording(content, arguments[0], true, &error)) {
        std::fprintf(stderr, "ondra-rec: %s\n", error.c_str());
        return 1;
    }
    // The strings made by Counted live until the whole printf call ends, which keeps their c_str()
    // pointers valid.
    std::printf("%s: %s at %d fps, %dx%d, %d s of IMA ADPCM sound, %s and %s, %s%s\n", arguments[0].c_str(),
                Counted(content.TotalFrames(), "frame").c_str(), parsed->fps, parsed->width, parsed->height,
                parsed->seconds, Counted(static_cast<long long>(content.GpsRecords().size()), "GPS record").c_str(),
                Counted(static_cast<long long>(content.GsensorRecordList().size()), "G-sensor record").c_str(),
                Counted(static_cast<long long>(content.Events().size()), "marked event").c_str(),
                parsed->password.empty() ? "" : ", protected");
    return 0;
}
