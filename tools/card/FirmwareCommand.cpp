// ondra-card firmware CARD FILE [--slot MIB]: upload a firmware image into a firmware slot of
// the card, with the check values the viewer computes for it.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "card/CardToolResult.h"
#include "CardStart.h"
#include "Commands.h"
#include "Report.h"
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

// Reads the whole file; 0, or the system's error number.
int ReadWholeFile(const std::string& path, std::vector<uint8_t>* bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return errno;
    errno = 0;
    uint8_t buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes->insert(bytes->end(), buffer, buffer + got);
    const int error = !std::ferror(file) ? 0 : errno != 0 ? errno : EIO;
    std::fclose(file);
    return error;
}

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

}  // namespace

int RunFirmware(const std::vector<std::string>& arguments)
{
    uint32_t slot = 0;
    if (!ParseSlot(arguments, &slot)) {
        std::fprintf(stderr, "usage: ondra-card firmware CARD FILE [--slot MIB]\n");
        return 2;
    }
    std::vector<uint8_t> image;
    if (const int error = ReadWholeFile(arguments[1], &image)) {
        platform::SetLastError(platform::kErrorNone);
        ReportFailure("This is not a valid file !!", kCardToolBadImage);
        std::fprintf(stderr, "ondra-card: cannot read %s: %s\n", arguments[1].c_str(), std::strerror(error));
        return 1;
    }
    const uint32_t partial = WordSum(image, kPartialFrom, kPartialLength);
    if (image.size() < kMinFirmwareFile || image.size() > kMaxFirmwareFile || partial == 0) {
        platform::SetLastError(platform::kErrorNone);
        ReportFailure("This is not a valid file !!", kCardToolBadImage);
        std::fprintf(stderr, "ondra-card: %s: %s\n", arguments[1].c_str(), kValidImage);
        return 1;
    }
    const uint32_t whole = WordSum(image, 0, image.size());
    image.resize((image.size() + 511) / 512 * 512, 0);

    const CardToolStart start = StartCardTool(arguments[0]);
    if (!start.library)
        return start.status;
    const int result = (*start.library)
                           ->WZ_FWUpdate_IF(start.controller, start.root.c_str(), image.data(),
                                            static_cast<uint32_t>(image.size()), whole, partial, slot);
    if (result != kCardToolOk)
        return ReportCardToolFailure(result, start.drive);
    std::printf("%s: Firmware upload finished !!\n", arguments[0].c_str());
    return 0;
}
