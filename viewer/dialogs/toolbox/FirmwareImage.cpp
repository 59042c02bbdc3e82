#include "dialogs/toolbox/FirmwareImage.h"

#include "platform/core/ReplaceFile.h"
#include "platform/core/Text.h"

#include <algorithm>

namespace firmware {

namespace {

uint32_t SumWords(const std::vector<uint8_t>& bytes, size_t from, size_t count)
{
    uint32_t sum = 0;
    for (size_t at = from; at < from + count; at += 2) {
        const uint32_t low = at < bytes.size() ? bytes[at] : 0;
        const uint32_t high = at + 1 < bytes.size() ? bytes[at + 1] : 0;
        sum += low | (high << 8);
    }
    return sum;
}

uint32_t RoundUpToSector(uint32_t bytes)
{
    return (bytes + kSectorBytes - 1) / kSectorBytes * kSectorBytes;
}

}  // namespace

// Read without waiting and only as far as the largest image: a FIFO, a device or a link to an
// endless one chosen as the file never holds the ToolBox up.
Image ReadImage(const std::u16string& path)
{
    Image image;
    std::string bytes;
    const platform::FileRead read = platform::ReadWholeFile(platform::ToUtf8(path), kMaxImageBytes, &bytes);
    if (read == platform::FileRead::TooLarge || (read == platform::FileRead::Read && bytes.size() < kMinImageBytes)) {
        image.status = ImageRead::BadSize;
        return image;
    }
    if (read != platform::FileRead::Read)
        return image;
    image.fileBytes = static_cast<uint32_t>(bytes.size());
    image.sectors.assign(RoundUpToSector(image.fileBytes), 0);
    std::copy(bytes.begin(), bytes.end(), image.sectors.begin());
    image.status = ImageRead::Ok;
    return image;
}

uint32_t WordSumOf(const Image& image, WordSum mode)
{
    if (mode == WordSum::Partial)
        return SumWords(image.sectors, kPartialSumOffset, kPartialSumBytes);
    // The padding past the file's end is zero and adds nothing; an odd file's last byte pairs
    // with the first byte of it.
    return SumWords(image.sectors, 0, image.sectors.size());
}

}  // namespace firmware
