/*
 * Fills a folder below the session's own by running the recording tool once for each entry of
 * kTrip.
 */
#include "JourneyTrip.h"

#include <filesystem>

namespace gtktest {

std::string MakeTripFolder(const ViewerSession& session, const std::string& name, std::string* error)
{
    const std::string folder = session.Folder() + "/" + name;
    // An existing folder is accepted; a failure here throws instead of filling `error`.
    std::filesystem::create_directories(folder);
    for (const TripRecording& recording : kTrip) {
        const std::string arguments = "make " + folder + "/" + recording.name + " --seconds " +
                                      std::to_string(recording.seconds) + " --start \"" + recording.start + "\"";
        // The first failure ends the loop, and recordings already made stay in the folder.
        if (!session.RunTool("ondra-rec", arguments, error))
            return {};
    }
    return folder;
}

}  // namespace gtktest
