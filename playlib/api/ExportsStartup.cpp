// The library's own objects, made when the library is loaded and destroyed in the reverse
// order when it is unloaded. Making them touches no device or file and starts no thread: the
// log file, the card monitor and the player's threads start later, from the exports.
#include "card/CDiskSystem.h"
#include "card/PWDInfo.h"
#include "card/QDiskSystem.h"
#include "recording/CodecLog.h"
#include "base/EventCallbacks.h"
#include "base/LibGlobals.h"
#include "output/LibPlayerAudio.h"
#include "platform/ui/MessageBox.h"

namespace {

// The speed test's result is the user's to read, in the library's own box.
void ShowSpeeds(const std::u16string& text)
{
    platform::MessageBox(nullptr, text, u"", platform::MB_OK | platform::MB_ICONINFORMATION);
}

struct LibraryObjects {
    LibraryObjects()
    {
        CreateEventCallbackTable();
        LibDiskSystem();
        LibPlayerAudio();
        PWDInfo_CreateTable();
        LibGlobals::Get();
        CDiskSystem::SetSpeedReport(&ShowSpeeds);
        RouteCodecMessagesToTrace();
    }
};

const LibraryObjects g_libraryObjects;

}  // namespace
