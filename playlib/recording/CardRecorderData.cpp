#include "recording/CardRecorderData.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "card/FileReadAt.h"
#include "base/LibTrace.h"

namespace {

// Where each kind of block is, what it is called and where its data begin.
struct BlockKind {
    uint32_t CardAviDirectory::*address;
    uint32_t defaultAddress;
    uint32_t magic;
    uint32_t dataOffset;
    uint32_t recordSize;
};

bool KindOf(int32_t type, BlockKind* kind)
{
    switch (type) {
    case kCardDataGps:
        *kind = {&CardAviDirectory::gpsAddress, kCardGpsBlockDefault, kFccWZGI, kCardBlockDataOffset, kGpsRecordSize};
        return true;
    case kCardDataGsensor:
        *kind = {&CardAviDirectory::gsensorAddress, kCardGsensorBlockDefault, kFccWZGS, kCardBlockDataOffset,
                 kGsensorRecordSize};
        return true;
    case kCardDataIq:
        *kind = {&CardAviDirectory::iqAddress, kCardIqBlockDefault, kFccWZIQ, kCardIqBlockDataOffset, kIqRecordStride};
        return true;
    default: return false;
    }
}

uint16_t Le16At(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void PutLe16(uint8_t* p, uint16_t value)
{
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

// Raises the frame index (the first 16-bit field) of every whole record in the data. Image-
// quality records stop at the first record after the first whose index is 0.
void RaiseFrameIndexes(uint8_t* data, uint32_t length, int32_t type, uint32_t recordSize, int32_t frameOffset)
{
    for (uint32_t at = 0, record = 0; at + recordSize <= length; at += recordSize, ++record) {
        const uint16_t index = Le16At(data + at);
        if (type == kCardDataIq && record > 0 && index == 0)
            break;
        PutLe16(data + at, static_cast<uint16_t>(index + frameOffset));
    }
}

}  // namespace

int32_t CardRecorderData::ReadCardData(uint8_t** buffer, int32_t length, int32_t type, int32_t frameOffset)
{
    BlockKind kind{};
    if (!buffer || length < 0 || (length > 0 && !*buffer) || !m_read || !KindOf(type, &kind))
        return length;
    CardAviDirectory directory{};
    if (!ReadAt(*m_read, kCardAviDirectoryOffset, &directory, sizeof(directory)))
        return length;
    const int64_t address = directory.*kind.address != 0 ? directory.*kind.address : kind.defaultAddress;
    const int64_t fileSize = m_read->Position(kFileQuerySize);
    CardDataBlockHeader block{};
    if (!ReadAt(*m_read, address, &block, sizeof(block)) || block.magic != kind.magic || block.length < 1)
        return length;
    // The block's length comes from the card: a damaged one must not make every read take up to
    // the whole file. The block must fit its room in the layout and lie inside the file, and the
    // caller's buffer must be able to count its data.
    if (block.length > kCardDataBlockSpan - kind.dataOffset) {
        LibTrace("WZCardAVICodec::ReadCardData - block %d declares %u bytes, more than its %u-byte room \n", type,
                 block.length, kCardDataBlockSpan);
        return length;
    }
    const int64_t dataEnd = address + kind.dataOffset + static_cast<int64_t>(block.length);
    if (dataEnd > fileSize || static_cast<int64_t>(length) + block.length > INT32_MAX) {
        LibTrace("WZCardAVICodec::ReadCardData - block %d of %u bytes does not fit the file \n", type, block.length);
        return length;
    }
    // Whole sectors as the recorder wrote them, but never short of the data nor past the file.
    const int64_t wanted = std::max<int64_t>(CardDataBlockReadLength(block.length), kind.dataOffset + block.length);
    const int32_t readLength = static_cast<int32_t>(std::min<int64_t>(wanted, fileSize - address));
    uint8_t* bytes = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(readLength)));
    if (!bytes)
        return length;
    if (!ReadAt(*m_read, address, bytes, readLength)) {
        std::free(bytes);
        return length;
    }
    const int32_t total = length + static_cast<int32_t>(block.length);
    uint8_t* grown = static_cast<uint8_t*>(length == 0 ? std::malloc(block.length) : std::realloc(*buffer, total));
    if (!grown) {
        std::free(bytes);
        return length;
    }
    *buffer = grown;
    uint8_t* data = bytes + kind.dataOffset;
    if (frameOffset != 0)
        RaiseFrameIndexes(data, block.length, type, kind.recordSize, frameOffset);
    std::memcpy(grown + length, data, block.length);
    std::free(bytes);
    return total;
}

uint8_t* CardRecorderData::ReadBlock(int32_t type, int32_t* length)
{
    uint8_t* buffer = nullptr;
    const int32_t read = ReadCardData(&buffer, 0, type, 0);
    if (read <= 0)
        return nullptr;
    if (length)
        *length = read;
    return buffer;
}

uint8_t* CardRecorderData::ReadGPSData(int32_t* length)
{
    return ReadBlock(kCardDataGps, length);
}

uint8_t* CardRecorderData::ReadGSensorData(int32_t* length, GsensorChunkHeader* header)
{
    int32_t read = 0;
    uint8_t* data = ReadBlock(kCardDataGsensor, &read);
    if (data && header) {
        std::memset(header, 0, sizeof(*header));
        header->dataLength = static_cast<uint32_t>(read);
        if (!ReadAt(*m_read, AVI_GSENSOR_XYZ_ADDR, header->params, sizeof(header->params)))
            LibTrace("WZCardAVICodec::ReadGSensorData - Read AVI_GSENSOR_XYZ_ADDR failed \n");
    }
    if (data && length)
        *length = read;
    return data;
}

uint8_t* CardRecorderData::ReadIQData(int32_t* length, uint8_t* header)
{
    int32_t read = 0;
    uint8_t* data = ReadBlock(kCardDataIq, &read);
    if (data && header && !ReadAt(*m_read, kCardIqBlockDefault, header, kIqHeaderSize)) {
        std::memset(header, 0, kIqHeaderSize);
        LibTrace("WZCardAVICodec::ReadGSensorData - Read AVI_GSENSOR_XYZ_ADDR failed \n");
    }
    if (data && length)
        *length = read;
    return data;
}

bool CardRecorderData::CheckIndex(uint32_t totalFrames, uint16_t* sizeMiB)
{
    const int64_t fileSize = m_read->Position(kFileQuerySize);
    uint32_t movieLength = 0;
    if (!ReadAt(*m_read, kCardAviMovieLengthOffset, &movieLength, sizeof(movieLength)))
        return false;
    // The "idx1" header stands 8 bytes into the sector at 500 + S.
    struct {
        uint8_t before[8];
        AviChunkHeader idx1;
    } head{};
    const int64_t sector = kCardAviMovieListOffset + static_cast<int64_t>(movieLength);
    if (sector + static_cast<int64_t>(sizeof(head)) > fileSize || !ReadAt(*m_read, sector, &head, sizeof(head)) ||
        head.idx1.id != kFccIdx1)
        return false;
    const uint32_t indexLength = head.idx1.length;
    const uint32_t entries = indexLength / sizeof(AviIndexEntry);
    if (entries >= 3ull * totalFrames)
        return true;
    const int64_t indexStart = sector + 16;
    if (indexStart + static_cast<int64_t>(indexLength) > fileSize) {
        LibTrace("WZCardAVICodec::ReadHeaderData - index of %u bytes runs past the file \n", indexLength);
        return false;
    }
    // Only three entries are looked at: each is read on its own, so that a damaged header
    // claiming an index of hundreds of megabytes costs three small reads, not the whole index.
    bool readFailed = false;
    auto entry = [this, indexStart, &readFailed](uint32_t k) {
        AviIndexEntry e{};
        if (!ReadAt(*m_read, indexStart + static_cast<int64_t>(sizeof(AviIndexEntry)) * k, &e, sizeof(e)))
            readFailed = true;
        return e;
    };
    // The recording's size from the end of its second-to-last indexed chunk.
    if (entries >= 2) {
        const AviIndexEntry last = entry(entries - 2);
        const uint64_t end = (static_cast<uint64_t>(last.offset) + last.length + 66048) >> 20;
        *sizeMiB = static_cast<uint16_t>(std::min<uint64_t>(end, 128));
    }
    // Entries whose chunks are not where they point to mean the index belongs to another take.
    int mismatches = 0;
    for (uint32_t k = 1; k <= 2 && k < entries; ++k) {
        const AviIndexEntry e = entry(k);
        uint32_t id = 0;
        if (!ReadAt(*m_read, kCardAviMovieTypeOffset + static_cast<int64_t>(e.offset), &id, sizeof(id)) || id != e.id)
            ++mismatches;
    }
    return !readFailed && mismatches < 2;
}

uint8_t* CardRecorderData::ReadHeaderData(int32_t* length)
{
    if (!m_read)
        return nullptr;
    auto* header = static_cast<WZAviHeader*>(std::calloc(1, sizeof(WZAviHeader)));
    if (!header)
        return nullptr;
    std::memcpy(header->version, kWZAviHeaderVersion, sizeof(header->version));
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t totalFrames = 0;
    uint16_t vendorId = 0;
    uint32_t first = 0;
    if (!ReadAt(*m_read, kCardAviStartTimeOffset, header->startTime, sizeof(header->startTime)) ||
        !ReadAt(*m_read, kCardAviFpsOffset, &header->framesPerSecond, 1) ||
        !ReadAt(*m_read, kCardAviTotalFramesOffset, &totalFrames, sizeof(totalFrames)) ||
        !ReadAt(*m_read, kCardAviWidthOffset, &width, sizeof(width)) ||
        !ReadAt(*m_read, kCardAviHeightOffset, &height, sizeof(height)) ||
        !ReadAt(*m_read, kCardAviRecorderByteOffset, &header->recorderByte, 1) ||
        !ReadAt(*m_read, kCardAviVendorIdOffset, &vendorId, sizeof(vendorId)) ||
        !ReadAt(*m_read, 0, &first, sizeof(first))) {
        std::free(header);
        return nullptr;
    }
    header->vendorId = vendorId;
    header->flags = first == kFccQIFF ? kHeaderFlagVendorOnly : 0;
    header->sizeMiB = 0;
    if (totalFrames > 0 && !CheckIndex(totalFrames, &header->sizeMiB))
        totalFrames = 0;
    header->totalFrames = totalFrames;
    header->zero16 = 0;
    header->kind = 4;
    header->width = static_cast<uint16_t>(width);
    header->height = static_cast<uint16_t>(height);
    header->resolutionClass = ResolutionClass(width, height);
    header->noFrames = totalFrames == 0 ? 1 : 0;
    if (length)
        *length = sizeof(WZAviHeader);
    return reinterpret_cast<uint8_t*>(header);
}

void CardRecorderData::FreeData(void* buffer)
{
    std::free(buffer);
}
