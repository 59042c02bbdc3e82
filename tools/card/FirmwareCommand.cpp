// ondra-card firmware CARD FILE [--slot MIB]: upload a firmware image into a firmware slot of
// the card, with the check values the viewer computes for it.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/WZPlayLib.h"
#include "card/CardLayout.h"
#include "card/FirmwareMark.h"
#include "card/FirmwarePlace.h"
#include "CardStart.h"
#include "Commands.h"
#include "Report.h"
#include "platform/core/RegularFile.h"
#include "platform/core/ReplaceFile.h"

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

constexpr char kNotValid[] = "This is not a valid file !!";

// The slot in MiB that --slot names (0 without it); false, after telling the person what is
// wrong with the line, when it cannot be taken.
bool ParseSlot(const std::vector<std::string>& arguments, uint32_t* slot)
{
    *slot = 0;
    for (size_t i = 2; i < arguments.size(); ++i) {
        if (arguments[i] != "--slot") {
            std::fprintf(stderr, "ondra-card: firmware takes one FILE, not also \"%s\"\n", arguments[i].c_str());
            return false;
        }
        const std::string text = i + 1 < arguments.size() ? arguments[++i] : std::string();
        char* end = nullptr;
        errno = 0;
        const unsigned long value = std::strtoul(text.c_str(), &end, 10);
        if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 || value > 0xFFFFFu) {
            std::fprintf(stderr, "ondra-card: --slot takes a whole number of MiB, not \"%s\"\n", text.c_str());
            return false;
        }
        *slot = static_cast<uint32_t>(value);
    }
    return true;
}

// What the file lacks in length or content to be a firmware image; empty when it lacks neither.
// `partial` is the sum of its 16-bit words from byte 4096 on.
std::string MissingFromImage(const std::string& file, const std::vector<uint8_t>& image, bool tooLarge,
                             uint32_t partial)
{
    if (tooLarge)
        return file + " is longer than " + std::to_string(kMaxFirmwareFile) + " bytes, the most a firmware image holds";
    if (image.size() < kMinFirmwareFile)
        return file + " is " + std::to_string(image.size()) + " bytes long; a firmware image is " +
               std::to_string(kMinFirmwareFile) + " to " + std::to_string(kMaxFirmwareFile) + " bytes";
    if (partial == 0)
        return file + " is all zeros from byte " + std::to_string(kPartialFrom) +
               " on, where a firmware image's code is";
    return {};
}

// What the file lacks to be taken for the recorder's firmware: its mark or its check word; empty
// when it has one.
std::string MissingMark(const std::string& file, const std::vector<uint8_t>& image, uint32_t partial)
{
    if (FirmwareImageLacks(image.data(), static_cast<uint32_t>(image.size()), partial) != FirmwareImageLack::Nothing)
        return file + " neither begins with \"" + kFirmwareBootMark + "\" nor carries at byte " +
               std::to_string(kFirmwareCheckWordOffset) + " the sum of its 16-bit words from byte " +
               std::to_string(kPartialFrom) + " on";
    return {};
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
    const std::string slots = "slot A (--slot " + std::to_string(kFirmwareSlotA / kMiB) + ") takes images of up to " +
                              std::to_string(FirmwareRoomAt(kFirmwareSlotA)) + " bytes, slot B (--slot " +
                              std::to_string(kFirmwareSlotB / kMiB) + ") up to " +
                              std::to_string(FirmwareRoomAt(kFirmwareSlotB)) + " bytes";
    return ReportFailureBecause(said, kCardToolBadImage, slots);
}

}  // namespace

int RunFirmware(const std::vector<std::string>& arguments)
{
    uint32_t slot = 0;
    if (!ParseSlot(arguments, &slot))
        return kLineNotTaken;
    // Read no further than the largest image there is: a FIFO, a device or a folder given as the
    // file is refused unread, and an endless one cannot fill the memory.
    std::string bytes;
    const platform::FileRead read = platform::ReadWholeFile(arguments[1], kMaxFirmwareFile, &bytes);
    const int readError = errno;
    if (read != platform::FileRead::Read && read != platform::FileRead::TooLarge) {
        // The system's own words say it all.
        std::fprintf(stderr, "ondra-card: cannot read %s\n",
                     platform::FileFailureText(arguments[1], readError).c_str());
        return 1;
    }
    std::vector<uint8_t> image(bytes.begin(), bytes.end());
    const uint32_t partial = WordSum(image, kPartialFrom, kPartialLength);
    const std::string missing = MissingFromImage(arguments[1], image, read == platform::FileRead::TooLarge, partial);
    if (!missing.empty())
        return ReportFailureBecause(kNotValid, kCardToolBadImage, missing);
    const uint32_t whole = WordSum(image, 0, image.size());
    const size_t fileLength = image.size();
    image.resize((image.size() + 511) / 512 * 512, 0);
    const uint32_t length = static_cast<uint32_t>(image.size());
    const uint64_t position = FirmwarePosition(image.data(), length, slot);
    if (!FirmwareFits(position, length))
        return ReportNoRoom(arguments[1], fileLength, position);
    if (const std::string mark = MissingMark(arguments[1], image, partial); !mark.empty())
        return ReportFailureBecause(kNotValid, kCardToolBadImage, mark);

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
