// ondra-rec: make test recordings as the recorder would and show what the library reads.

#include <iterator>

#include "Commands.h"
#include "HostStrings.h"

namespace {

const ToolCommand kCommands[] = {
    {"make",
     "OUT.avi [--seconds S] [--fps F] [--size WxH] [--start \"YYYY-MM-DD HH:MM:SS\"] "
     "[--route LAT,LON,HEADING,KMH] [--password P [--hint H]] [--vendor ID] [--sound-rate HZ] [--gpeak "
     "SECOND,AXIS,RAW]... "
     "[--tag SECOND[-LAST],TAG]... [--thresholds X,Y,Z|none] [--z-flipped yes|no]",
     1, RunMake},
    {"info", "FILE [--password P] [--vendor ID]", 1, RunInfo},
    {"audio", "FILE OUT.wav [--password P]", 2, RunAudio},
    {"frame", "FILE N OUT.jpg [--password P]", 3, RunFrame},
};

}  // namespace

int main(int argc, char** argv)
{
    RegisterHostStringTables();
    return RunToolCommand("ondra-rec", kCommands, std::size(kCommands), argc, argv);
}
