// ondra-card: make, inspect and maintain recorder cards and card images.

#include <cstdlib>
#include <iterator>

#include "Commands.h"
#include "HostStrings.h"

namespace {

constexpr char kAudioVariable[] = "ONDRA_AUDIO";
constexpr char kSilentAudio[] = "null";

const ToolCommand kCommands[] = {
    {"make", "IMAGE SIZE", 2, RunMake},
    {"unformat", "CARD", 1, RunUnformat},
    {"info", "CARD [PASSWORD] [--password P]", 1, RunInfo},
    {"check", "CARD PASSWORD", 2, RunCheck},
    {"passwd", "CARD OLD NEW", 3, RunPasswd},
    {"timezone", "CARD HOURS", 2, RunTimeZone},
    {"firmware", "CARD FILE [--slot MIB]", 2, RunFirmware},
    {"speedtest", "CARD", 1, RunSpeedTest},
    {"record", "CARD [--count N] [--seconds S] [--lock K] [--size WxH] [--sound-rate HZ]", 1, RunRecord},
    {"backup", "CARD FIRST COUNT TARGET [--password P] [--protect P [--hint H]]", 4, RunBackup},
    {"delete", "CARD INDEX [--password P]", 2, RunDelete},
    {"unlock", "CARD INDEX [--password P]", 2, RunUnlock},
    {"repair", "CARD INDEX [--password P]", 2, RunRepair},
    {"kml", "CARD FIRST COUNT TARGET [--password P]", 4, RunKml},
    {"gpslog", "CARD FOLDER [--password P]", 2, RunGpsLog},
};

}  // namespace

int main(int argc, char** argv)
{
    // No command of this tool plays: the library's player, where a command makes one, gets the
    // silent device, and nothing says that the run plays without sound.
    setenv(kAudioVariable, kSilentAudio, 1);
    RegisterHostStringTables();
    return RunToolCommand("ondra-card", kCommands, std::size(kCommands), argc, argv);
}
