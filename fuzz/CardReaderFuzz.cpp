// The card reader, from sector 0 through the boot sectors, the root directory with the lock
// map, mark and settings sectors, to the GPS log; the listed files opened as card files; and
// the settings tools reading and rewriting the settings sector.
//
// An input is laid onto a 4 GiB sparse card in slices, each where the reader reads it:
//   512    sector 0
//   512    sector 1 (the first volume when sector 0 is a master boot record)
//   512    the data partition's boot sector, at VBR_START_ADDR
//   9,728  at CardDataArea as that boot sector gives it: root directory, lock map, mark, settings
//   1,056  the start of the GPS-log file (mark and the first 128 slots), at the file of the
//          first listed entry that starts on the card
//   32     per used slot among those, in slot order: the segment head the slot points to

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "card/CDiskSystem.h"
#include "card/QDiskSystem.h"
#include "card/CardLayout.h"
#include "support/CardImage.h"
#include "support/CardSlices.h"
#include "support/FuzzTarget.h"
#include "support/RecorderCard.h"

namespace {

constexpr uint64_t kCardBytes = 4ull << 30;
constexpr size_t kDataAreaSlice = kCardSettingOffset + kCardSectorSize;
constexpr size_t kGpsSlots = 128;
constexpr size_t kGpsHeadSlice = offsetof(GpsLogHeader, slots) + kGpsSlots * sizeof(GpsLogSlot);
constexpr char16_t kPassword[] = u"1234";

// The reader's card monitor reads nothing of the input (it probes sector 0 every 1.6 s for the
// card's presence); here it ends at once, so that no probe runs beside the reading.
class CardReader : public QDiskSystem {
protected:
    void WatchCard() override {}
};

// Reads the card with the steps that Init takes in mode 1, on a reader that watches the card's
// drive (Init in mode 0, which reads nothing). Init itself would also start the card monitor
// each time, and that start waits in 1 ms sleeps: most of every run would be spent waiting.
int OpenCard(CardReader& reader)
{
    reader.CloseDevice();
    if (!reader.OpenDevice(reader.GetPhysicalID(), kDeviceReadWrite))
        return kDiskInitNotOpened;
    if (reader.LoadMBR() != 0)
        return kDiskInitBadMBR;
    if (reader.LoadVBR() != 0)
        return kDiskInitBadVBR;
    if (!reader.IsRecorderFormat())
        return kDiskInitNotRecorderCard;
    if (reader.LoadFileEntry() != 0)
        return kDiskInitNoFileTable;
    return kDiskInitOk;
}

uint32_t Le32(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    return value;
}

// The byte address of the first listed entry's file that starts on the card (the reader's
// first GPS-log candidate), or 0.
uint64_t FirstListedFile(const std::vector<uint8_t>& directory, uint64_t dataArea)
{
    for (size_t at = 0; at < kCardRootDirBytes; at += sizeof(DirFileEntry)) {
        DirFileEntry entry;
        std::memcpy(&entry, directory.data() + at, sizeof(entry));
        const uint8_t attributes = entry.lockState;
        if (attributes & (kAttrDirectory | kAttrPassOver) || !(attributes & kAttrArchive))
            continue;
        const uint32_t cluster = FirstCluster(entry);
        if (cluster >= 2 && CardClusterAddress(dataArea, cluster) < kCardBytes)
            return CardClusterAddress(dataArea, cluster);
    }
    return 0;
}

void LayCard(fuzz::CardSlices& slices)
{
    slices.Take(0, kCardSectorSize);
    slices.Take(kCardSectorSize, kCardSectorSize);
    const std::vector<uint8_t> boot = slices.Take(VBR_START_ADDR, kCardSectorSize);
    const uint64_t offset = CardDataAreaOffset(boot.data());
    if (offset == 0)
        return;
    const uint64_t dataArea = VBR_START_ADDR + offset;
    const uint64_t log = FirstListedFile(slices.Take(dataArea, kDataAreaSlice), dataArea);
    if (log == 0)
        return;
    const std::vector<uint8_t> head = slices.Take(log, kGpsHeadSlice);
    for (size_t slot = 0; slot < kGpsSlots && slices.HasMore(); ++slot) {
        const size_t at = offsetof(GpsLogHeader, slots) + slot * sizeof(GpsLogSlot);
        if (Le32(head, at + offsetof(GpsLogSlot, length)) != 0)
            slices.Take(log + kGpsLogSegmentBase + Le32(head, at + offsetof(GpsLogSlot, offset)),
                        sizeof(GpsLogSegmentHead));
    }
}

// Opens the first listed files by their names and reads their first sector and their last bytes.
// The GPS-log search opens every listed file already; a few more opens show the reads.
void ReadListedFiles(QDiskSystem& reader)
{
    constexpr size_t kFilesRead = 8;
    std::vector<uint8_t> buffer(kCardSectorSize);
    const std::vector<DirFileEntry>& entries = reader.GetFileEntryList();
    for (size_t i = 0; i < entries.size() && i < kFilesRead; ++i) {
        const DirFileEntry& entry = entries[i];
        const std::u16string name(entry.name, entry.name + sizeof(entry.name));
        QDiskFileIO file(&reader);
        if (!file.Open(name.c_str(), u"r"))
            continue;
        file.Read(buffer.data(), static_cast<int32_t>(buffer.size()));
        // Across the last sector boundary when the length allows it.
        file.Seek(file.Position(kFileQuerySize) - kCardSectorSize - 3, kFileSeekSet);
        file.Read(buffer.data(), 7);
        file.Close();
    }
}

// A seed: the card made by `prepare`, read back through the layout.
bool Seed(const std::string& directory, const std::string& name, bool (*prepare)(fuzz::CardImage&))
{
    fuzz::CardImage card(kCardBytes);
    if (!card.IsReady() || !prepare(card))
        return false;
    fuzz::CardSlices slices(card);
    LayCard(slices);
    return fuzz::WriteSeed(directory, name, slices.Seed());
}

bool FormatWithSettings(fuzz::CardImage& card)
{
    CDiskSystem disk;
    return fuzz::FormatRecorderCard(card) && disk.SetPasswd(card.Drive(), u"", kPassword) == kCardToolOk &&
           disk.TimeZoneSetting(card.Drive(), -5) == 251 &&
           disk.DeviceSetting(card.Drive(), 0, 1, 1, 1, 3, 4, 5) == kCardToolOk;
}

struct GpsSegment {
    GpsLogSlot slot;
    char validity;
    uint8_t start[6];
};

// The recorder writes the GPS log into a file of the card; here it goes into the first recording
// through the library's card file.
bool FormatWithGpsLog(fuzz::CardImage& card, const std::vector<GpsSegment>& segments)
{
    if (!fuzz::FormatRecorderCard(card))
        return false;
    CardReader reader;
    if (reader.Init(static_cast<char16_t>(card.Letter()), 1) != kDiskInitOk)
        return false;
    std::vector<uint8_t> log(2 * kGpsLogSegmentBase, 0);
    auto* head = reinterpret_cast<GpsLogHeader*>(log.data());
    std::memcpy(head->magic, kGpsLogMagic, sizeof(head->magic));
    for (size_t i = 0; i < segments.size(); ++i) {
        head->slots[i] = segments[i].slot;
        if (segments[i].slot.length == 0)
            continue;
        GpsLogSegmentHead segment{};
        segment.validity = segments[i].validity;
        std::memcpy(segment.start, segments[i].start, sizeof(segment.start));
        std::memcpy(log.data() + kGpsLogSegmentBase + segments[i].slot.offset, &segment, sizeof(segment));
    }
    QDiskFileIO file(&reader);
    const bool written = file.Open(u"PICT0001", u"w") && file.SeekAligned(0, kSeekFromBegin) &&
                         file.Write(log.data(), static_cast<int32_t>(log.size())) == static_cast<int32_t>(log.size());
    file.Close();
    reader.Release();
    return written;
}

// Two valid segments out of start-time order, one not valid and one unused slot.
bool FormatWithShortGpsLog(fuzz::CardImage& card)
{
    return FormatWithGpsLog(card, {{{0, 96}, 'A', {24, 5, 2, 10, 0, 0}},
                                   {{96, 64}, 'A', {24, 5, 1, 9, 30, 0}},
                                   {{0, 0}, 0, {}},
                                   {{160, 32}, 'V', {24, 4, 1, 9, 0, 0}}});
}

// Every slot the layout carries in use, one segment a minute; every fifth not valid.
bool FormatWithFullGpsLog(fuzz::CardImage& card)
{
    std::vector<GpsSegment> segments;
    for (uint32_t i = 0; i < kGpsSlots; ++i)
        segments.push_back({{i * 64, 64},
                            i % 5 == 4 ? 'V' : 'A',
                            {25, 3, 14, static_cast<uint8_t>(8 + i / 60), static_cast<uint8_t>(i % 60), 0}});
    return FormatWithGpsLog(card, segments);
}

// The recorder locks recordings in the lock map: the second and third are locked here.
bool FormatWithLocks(fuzz::CardImage& card)
{
    if (!fuzz::FormatRecorderCard(card))
        return false;
    const std::vector<uint8_t> boot = card.Get(VBR_START_ADDR, kCardSectorSize);
    const uint8_t locks[] = {0x11, 0x00, 0x22, 0x02, 0x33, 0x0A, 0x44, 0x01};
    card.Put(VBR_START_ADDR + CardDataAreaOffset(boot.data()) + kCardLockMapOffset, locks, sizeof(locks));
    return true;
}

// A master boot record in sector 0 with the first volume moved to sector 1.
bool FormatBehindMbr(fuzz::CardImage& card)
{
    if (!fuzz::FormatRecorderCard(card))
        return false;
    card.Put(kCardSectorSize, card.Get(0, kCardSectorSize).data(), kCardSectorSize);
    std::vector<uint8_t> mbr(kCardSectorSize, 0);
    const uint8_t partition[] = {0x00, 0x00, 0x02, 0x00, 0x06, 0x00, 0x00, 0x00, 0x01, 0, 0, 0, 0xFF, 0x7F, 0, 0};
    std::memcpy(mbr.data() + 446, partition, sizeof(partition));
    mbr[510] = kBootSignature0;
    mbr[511] = kBootSignature1;
    card.Put(0, mbr.data(), mbr.size());
    return true;
}

// A recorder card turned into one plain FAT32 volume: the old data partition's boot sector stays.
bool PlainFat32(fuzz::CardImage& card)
{
    CDiskSystem disk;
    return fuzz::FormatRecorderCard(card) && disk.DoRmvFormat(card.Drive(), nullptr, 0);
}

}  // namespace

bool fuzz::MakeSeeds(const std::string& directory)
{
    return Seed(directory, "formatted", fuzz::FormatRecorderCard) && Seed(directory, "settings", FormatWithSettings) &&
           Seed(directory, "gps-log", FormatWithShortGpsLog) && Seed(directory, "gps-log-full", FormatWithFullGpsLog) &&
           Seed(directory, "locked", FormatWithLocks) && Seed(directory, "mbr", FormatBehindMbr) &&
           Seed(directory, "plain-fat32", PlainFat32);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::CardImage card(kCardBytes);
    static CardReader reader;
    static const int watching = reader.Init(static_cast<char16_t>(card.Letter()), 0);
    if (watching != kDiskInitOk) {
        std::fprintf(stderr, "CardReaderFuzz: the card image could not be made or watched\n");
        std::exit(EXIT_FAILURE);
    }
    card.Clear();
    fuzz::CardSlices slices(card, data, size);
    LayCard(slices);
    if (OpenCard(reader) == kDiskInitOk) {
        ReadListedFiles(reader);
        reader.LoadGpsLogList();
    }
    CDiskSystem tools;
    tools.CheckPassword(card.Drive(), kPassword);
    tools.SetPasswd(card.Drive(), u"", kPassword);
    tools.TimeZoneSetting(card.Drive(), 9);
    return 0;
}
