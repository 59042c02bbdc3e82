// ondra-card firmware CARD FILE [--slot MIB]: upload a firmware image into a firmware slot of
// the card, with the check values the viewer computes for it.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/WZPlayLib.h"
#include "card/CardLayout.h"
#include "card/FirmwarePlace.h"
#include "CardStart.h"
#include "Commands.h"
#include "Report.h"
#include "platform/core/RegularFile.h"
#include "platform/core/ReplaceFile.h"
#include "platform/core/SystemError.h"

namespace {

// Firmware files the viewer offers for upload lie within these sizes.
constexpr size_t kMinFirmwareFile = 655360;
constexpr size_t kMaxFirmwareFile = 8388096;
// The partial check value covers this many bytes from offset 4096.
constexpr size_t kPartialFrom = 4096;
constexpr size_t kPartialLength = 651264;

// The sum of the 16-bit little-endian words of bytes [from, from + length), zeros past the end.
uint32_t WordSum(const std::vector<uint8_t>& bytes, size_t from, size_t length)
{
    uint32_t sum = 0;
    for (size_t i = from; i < from + length; i += 2) {
        const uint32_t low = i < bytes.size() ? bytes[i] : 0;
        const uint32_t high = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        sum += low | high << 8;
    }
    return sum;
}

// What the person is told about a file that is no firmware image.
constexpr char kValidImage[] =
    "a firmware image is the recorder maker's file, 655360 to 8388096 bytes long, not all zeros from byte "
    "4096 on, that begins with \"WZBOOT\" or carries the sum of its 16-bit words from byte 4096 at byte 4092";

bool ParseSlot(const std::vector<std::string>& arguments, uint32_t* slot)
{
    *slot = 0;
    for (size_t i = 2; i < arguments.size(); ++i) {
        if (arguments[i] != "--slot" || i + 1 >= arguments.size())
            return false;
        const std::string& text = arguments[++i];
        char* end = nullptr;
        errno = 0;
        const unsigned long value = std::strtoul(text.c_str(), &end, 10);
        if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 || value > 0xFFFFFu)
            return false;
        *slot = static_cast<uint32_t>(value);
    }
    return true;
}

constexpr uint64_t kMiB = 1024 * 1024;

// Tells the person that the image does not fit where it would go, and what fits in the slots.
int ReportNoRoom(const std::string& file, size_t length, uint64_t position)
{
    const std::string at = " does not fit at " + std::to_string(position / kMiB) + " MiB: ";
    const uint64_t room = FirmwareRoomAt(position);
    const std::string said = room == 0 ? file + at + "no firmware slot is there"
                                       : file + " (" + std::to_string(length) + " bytes)" + at + "up to " +
                                             std::to_string(room) + " bytes fit there";
    platform::SetLastError(platform::kErrorNone);
    ReportFailure(said.c_str(), kCardToolBadImage);
    std::fprintf(stderr,
                 "ondra-card: slot A (--slot %llu) takes images of up to %llu bytes, slot B (--slot %llu) up "
                 "to %llu bytes\n",
                 static_cast<unsigned long long>(kFirmwareSlotA / kMiB),
                 static_cast<unsigned long long>(FirmwareRoomAt(kFirmwareSlotA)),
                 static_cast<unsigned long long>(kFirmwareSlotB / kMiB),
                 static_cast<unsigned long long>(FirmwareRoomAt(kFirmwareSlotB)));
    return 1;
}

}  // namespace

int RunFirmware(const std::vector<std::string>& arguments)
{
    uint32_t slot = 0;
    if (!ParseSlot(arguments, &slot)) {
        std::fprintf(stderr, "usage: ondra-card firmware CARD FILE [--slot MIB]\n");
        return 2;
    }
    // Read no further than the largest image there is: a FIFO, a device or a folder given as the
    // file is refused unread, and an endless one cannot fill the memory.
    std::string bytes;
    const platform::FileRead read = platform::ReadWholeFile(arguments[1], kMaxFirmwareFile, &bytes);
    const int readError = errno;
    if (read != platform::FileRead::Read && read != platform::FileRead::TooLarge) {
        std::fprintf(stderr, "ondra-card: cannot read %s\n",
                     platform::FileFailureText(arguments[1], readError).c_str());
        // The reason is told above in the system's words; the code alone would only repeat it.
        platform::SetLastError(platform::kErrorNone);
        return ReportFailure("This is not a valid file !!", kCardToolBadImage);
    }
    std::vector<uint8_t> image(bytes.begin(), bytes.end());
    const uint32_t partial = WordSum(image, kPartialFrom, kPartialLength);
    if (read == platform::FileRead::TooLarge || image.size() < kMinFirmwareFile || partial == 0) {
        platform::SetLastError(platform::kErrorNone);
        ReportFailure("This is not a valid file !!", kCardToolBadImage);
        std::fprintf(stderr, "ondra-card: %s: %s\n", arguments[1].c_str(), kValidImage);
        return 1;
    }
    const uint32_t whole = WordSum(image, 0, image.size());
    const size_t fileLength = image.size();
    image.resize((image.size() + 511) / 512 * 512, 0);
    const uint32_t length = static_cast<uint32_t>(image.size());
    const uint64_t position = FirmwarePosition(image.data(), length, slot);
    if (!FirmwareFits(position, length))
        return ReportNoRoom(arguments[1], fileLength, position);

    const CardToolStart start = StartCardTool(arguments[0]);
    if (!start.library)
        return start.status;
    const int result =
        (*start.library)
            ->WZ_FWUpdate_IF(start.controller, start.root.c_str(), image.data(), length, whole, partial, slot);
    if (result != kCardToolOk)
        return ReportCardToolFailure(result, start.drive);
    std::printf("%s: Firmware upload finished !!\n", arguments[0].c_str());
    return 0;
}
