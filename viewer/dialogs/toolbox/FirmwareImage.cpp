#include "FirmwareImage.h"

#include "platform/core/File.h"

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

Image ReadImage(const std::u16string& path)
{
    Image image;
    platform::FileHandle file(platform::OpenFile(path, u"rb"));
    if (!file || platform::SeekFile(file.get(), 0, SEEK_END) != 0)
        return image;
    const int64_t length = platform::TellFile(file.get());
    if (length < 0 || platform::SeekFile(file.get(), 0, SEEK_SET) != 0)
        return image;
    if (length < kMinImageBytes || length > kMaxImageBytes) {
        image.status = ImageRead::BadSize;
        return image;
    }
    image.fileBytes = static_cast<uint32_t>(length);
    image.sectors.assign(RoundUpToSector(image.fileBytes), 0);
    if (std::fread(image.sectors.data(), 1, image.fileBytes, file.get()) != image.fileBytes) {
        image.sectors.clear();
        return image;
    }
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
