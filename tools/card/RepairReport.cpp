#include "RepairReport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "CardArgument.h"
#include "RecordListing.h"
#include "card/CardLayout.h"
#include "card/QDiskFileIO.h"
#include "card/QDiskSystem.h"
#include "platform/core/Text.h"
#include "recording/AviFormat.h"
#include "recording/WZCardAVICodec.h"

namespace {

const char* RefusalText(WzRepairRefusal why)
{
    switch (why) {
    case WzRepairRefusal::NoFrameRate: return "its header gives no frame rate";
    case WzRepairRefusal::MovieOutsideFile:
        return "its header places its movie data or its index beyond the file or onto its recorder data blocks";
    case WzRepairRefusal::ShortOfIndex:
        return "its movie data reach less far than its own index, and a new index would lose frames or sound "
               "that play now";
    case WzRepairRefusal::Unreadable: return "the library's reader does not open it whole even with a new index";
    case WzRepairRefusal::NoWholeFrame: return "it holds no whole frame";
    case WzRepairRefusal::ChunksPastIndex:
        return "its own frames run on past the place its header gives the index, and a new index would overwrite "
               "them";
    }
    return "";
}

std::string RecordingName(const std::vector<WZFileInfo>& records, size_t index)
{
    const WZFileInfo* record = index < records.size() ? &records[index] : nullptr;
    return record && record->path ? CardFileName(platform::ToUtf8(record->path)) : std::to_string(index);
}

std::optional<RepairedExtent> ReadExtent(QDiskSystem& card, const std::u16string& name)
{
    RepairedExtent extent;
    uint8_t head[kCardSectorSize] = {};
    QDiskFileIO file(&card);
    const bool read = file.Open(name.c_str(), u"rb") && file.Read(head, sizeof(head)) == sizeof(head);
    file.Close();
    WZCardAVICodec reader(&card);
    if (!read || reader.AVIDec::Open(name.c_str(), true) != 0 || !reader.GetContext() ||
        reader.GetContext()->index.empty()) {
        reader.AVIDec::Close();
        return std::nullopt;
    }
    std::memcpy(&extent.frames, head + kCardAviTotalFramesOffset, sizeof(extent.frames));
    extent.framesPerSecond = head[kCardAviFpsOffset];
    uint32_t movieLength = 0;
    std::memcpy(&movieLength, head + kCardAviMovieLengthOffset, sizeof(movieLength));
    extent.indexSector = uint64_t{movieLength} + kCardAviMovieListOffset;
    for (const AviIndexEntry& entry : reader.GetContext()->index)
        extent.keptEnd = std::max(extent.keptEnd, kCardAviMovieTypeOffset + uint64_t{entry.offset} +
                                                      sizeof(AviChunkHeader) + entry.length);
    reader.AVIDec::Close();
    return extent;
}

// 2878 as "2,878".
std::string WithThousands(uint64_t value)
{
    std::string digits = std::to_string(value);
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

void PrintExtent(const std::string& name, const RepairedExtent& extent)
{
    const uint64_t behind = (extent.keptEnd + kCardSectorSize - 1) / kCardSectorSize * kCardSectorSize;
    if (extent.framesPerSecond == 0 || behind >= extent.indexSector)
        return;
    const uint64_t sectors = (extent.indexSector - behind) / kCardSectorSize;
    std::printf("%s: repaired to %.1f s (%u frame%s); %s sector%s behind byte %llu %s not added: %s not this "
                "recording's chunks\n",
                name.c_str(), static_cast<double>(extent.frames) / extent.framesPerSecond, extent.frames,
                extent.frames == 1 ? "" : "s", WithThousands(sectors).c_str(), sectors == 1 ? "" : "s",
                static_cast<unsigned long long>(extent.keptEnd), sectors == 1 ? "was" : "were",
                sectors == 1 ? "it holds" : "they are");
}

}  // namespace

void PrintRepairNotes(const std::vector<WZFileInfo>& records, const std::vector<RepairNote>& notes)
{
    for (const RepairNote& note : notes) {
        const std::string name = RecordingName(records, note.index);
        if (note.refused)
            std::fprintf(stderr, "ondra-card: %s was not repaired, and was left as it was: %s\n", name.c_str(),
                         RefusalText(*note.refused));
        else if (note.unneeded == WzRepairNotNeeded::NothingToWrite)
            std::printf("%s was left as it was: its rebuilt index is the one it already has, so nothing needed "
                        "writing\n",
                        name.c_str());
        else
            std::printf("%s needed no repair: its index is whole, and it was left as it was\n", name.c_str());
    }
}

RepairedExtents::RepairedExtents(std::string card, const std::vector<WZFileInfo>& records, int first, int count)
    : m_card(std::move(card)), m_records(records), m_first(first), m_count(count), m_before(Read())
{
}

std::map<size_t, std::optional<RepairedExtent>> RepairedExtents::Read() const
{
    std::map<size_t, std::optional<RepairedExtent>> extents;
    const auto drive = ResolveCard(m_card);
    QDiskSystem disk;
    if (!drive || disk.Init(static_cast<char16_t>(drive->letter), 1) != kDiskInitOk)
        return extents;
    for (int i = std::max(m_first, 0); i < m_first + m_count && static_cast<size_t>(i) < m_records.size(); ++i) {
        const std::string name = RecordingName(m_records, static_cast<size_t>(i));
        const std::string stem = name.substr(0, name.find('.'));
        if (!stem.empty())
            extents[static_cast<size_t>(i)] = ReadExtent(disk, platform::ToUtf16(stem));
    }
    disk.Release();
    return extents;
}

void RepairedExtents::PrintChanged() const
{
    for (const auto& [index, extent] : Read()) {
        const auto before = m_before.find(index);
        if (extent && (before == m_before.end() || before->second != extent))
            PrintExtent(RecordingName(m_records, index), *extent);
    }
}
