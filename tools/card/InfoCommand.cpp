// ondra-card info CARD [PASSWORD]: the card as the library's reader sees it.

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "base/WZPlayLib.h"
#include "card/QDiskSystem.h"
#include "recording/WZCardAVICodec.h"
#include "CardArgument.h"
#include "CardFileTable.h"
#include "CardLibrary.h"
#include "CardStart.h"
#include "Commands.h"
#include "ProtectedMessage.h"
#include "Report.h"
#include "card/CardLayout.h"
#include "card/StoReader.h"
#include "platform/core/CardFirstVolume.h"
#include "platform/core/FatRootDirectory.h"
#include "platform/core/RawDevice.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"

namespace {

// The card's password: after the card, or given with --password as the other commands take it.
std::string GivenPassword(const std::vector<std::string>& arguments)
{
    // The loop needs a value after the option, so for a card and "x" alone it never runs and the
    // second argument is the password. For a card, "--password" and "x" it returns "x". The option
    // is looked for first, so it wins over a plain second argument.
    for (size_t i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == kPasswordOption)
            return arguments[i + 1];
    }
    return arguments.size() > 1 ? arguments[1] : std::string();
}

// The card's text fields have a fixed width and need not end in a zero byte, so the length comes
// from the caller. Every byte outside 0x20 to 0x7E, zero bytes included, becomes a dot; control
// bytes never reach the terminal and the text keeps its length.
std::string Printable(const char* bytes, size_t length)
{
    std::string text(bytes, length);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            c = '.';
    return text;
}

const char* KindName(char kind)
{
    // The reader gives the kind as a plain char holding a FatKind value; any value other than
    // these two is shown as unknown.
    return kind == static_cast<char>(FatKind::Fat12or16) ? "FAT12/16"
           : kind == static_cast<char>(FatKind::Fat32)   ? "FAT32"
                                                         : "unknown";
}

void PrintLayout(QDiskSystem& card)
{
    const platform::FirstVolumePlace place = platform::LocateFirstVolume(card.BootRecord());
    std::printf("sector 0: %s\n", place.masterBootRecord ? "master boot record (first volume at sector 1)"
                                                         : "the first volume's boot sector");
    // The areas may be absent, and then the second warning below is left out. It is also tested
    // only when the table agrees on where the first volume is, so at most one of the two lines
    // appears.
    const std::optional<CardAreas> areas = card.CheckedAreas();
    if (!place.tableAgrees)
        std::printf("partition table: names another first volume; the card is not written\n");
    else if (areas && !areas->partitionTableAgrees)
        std::printf("partition table: its first partition is shorter than the first volume; the card is not written\n");
    const uint8_t* first = card.FirstVolumeBootSector();
    const bool fat32 = card.FirstVolumeKind() == static_cast<char>(FatKind::Fat32);
    // FAT32 keeps its label further into the boot sector than FAT12/16, because extra fields come
    // before it. An unknown kind is read at the FAT12/16 place. The label is 11 bytes without a
    // terminator.
    const char* label = reinterpret_cast<const char*>(first) +
                        (fat32 ? offsetof(Fat32BootSector, volumeLabel) : offsetof(Fat16BootSector, volumeLabel));
    std::printf("first volume: %s, label \"%s\"\n", KindName(card.FirstVolumeKind()), Printable(label, 11).c_str());

    Fat32BootSector data;
    std::memcpy(&data, card.DataPartitionBootSector(), sizeof(data));
    // The kind is the reader's own finding, while the type text is what the boot sector says of
    // itself, so the two can differ. The cluster size multiplies before it divides: 64 sectors of
    // 512 bytes give 32 KiB.
    std::printf("data partition: %s kind, type text \"%s\", %u KiB clusters (the reader uses %u KiB)\n",
                KindName(card.DataPartitionKind()), Printable(data.fsType, sizeof(data.fsType)).c_str(),
                data.bpb.sectorsPerCluster * kCardSectorSize / 1024, kCardClusterSize / 1024);
    std::printf("data area: byte 0x%llx (sector %llu); card %llu sectors\n",
                static_cast<unsigned long long>(card.FileEntryTableAddr()),
                static_cast<unsigned long long>(card.FileEntryTableAddr() / kCardSectorSize),
                static_cast<unsigned long long>(card.DiskSizeSectors()));
}

// What the library reads of a card file that holds a recording: its recorder header, built
// from the recorder's fixed fields, and its GPS block. Empty for a file without a recording.
std::string RecordingSummary(QDiskSystem& card, const DirFileEntry& entry)
{
    WZCardAVICodec codec(&card);
    // A name that fills its whole field has no terminator, so strnlen stops at the field's end.
    const std::u16string name = platform::FromAnsi(std::string(entry.name, strnlen(entry.name, sizeof(entry.name))));
    if (static_cast<AVIDec&>(codec).Open(name.c_str(), true) != 0)
        return {};
    int32_t length = 0;
    uint8_t* data = codec.ReadHeaderData(&length);
    if (!data)
        return {};
    // The header starts zeroed and the copy takes the smaller of the two sizes, so a short block
    // leaves the remaining fields zero and a long one cannot overrun the struct.
    WZAviHeader header{};
    std::memcpy(&header, data, std::min<size_t>(sizeof(header), static_cast<size_t>(length)));
    // The block goes back to the codec that handed it out, as soon as its bytes are copied.
    codec.FreeData(data);
    // A file that opens but counts no frames is treated as holding no recording, which is how
    // PrintRecordings tells used files from empty ones.
    if (header.totalFrames == 0)
        return {};
    data = codec.ReadGPSData(&length);
    // No GPS block counts as 0 samples, and a partial record at the end is dropped: with 32-byte
    // records, 100 bytes give 3.
    const int32_t gpsSamples = data ? length / static_cast<int32_t>(kGpsRecordSize) : 0;
    if (data)
        codec.FreeData(data);
    char text[160];
    // The year is stored as two digits, so a first byte of 24 prints as 2024.
    std::snprintf(text, sizeof text, "20%02u-%02u-%02u %02u:%02u:%02u, %u frames at %u fps, %ux%u, %d GPS samples",
                  header.startTime[0], header.startTime[1], header.startTime[2], header.startTime[3],
                  header.startTime[4], header.startTime[5], header.totalFrames, header.framesPerSecond,
                  static_cast<unsigned>(header.width), static_cast<unsigned>(header.height), gpsSamples);
    return text;
}

// Works in two passes because the totals are printed above the list. The first pass keeps one
// summary per entry, empty ones too, so the same index fits both lists in the second.
void PrintRecordings(QDiskSystem& card)
{
    const auto& entries = card.GetFileEntryList();
    std::vector<std::string> summaries;
    int recorded = 0;
    int locked = 0;
    for (const DirFileEntry& entry : entries) {
        summaries.push_back(RecordingSummary(card, entry));
        if (!summaries.back().empty()) {
            ++recorded;
            // Adds 1 or 0. Locked files without a recording are left out of this total, though
            // their own line below still says "locked".
            locked += (entry.lockState & kLockBits) != 0;
        }
    }
    std::printf("recordings: %zu files, %d recorded, %d of them locked\n", entries.size(), recorded, locked);
    for (size_t i = 0; i < entries.size(); ++i) {
        const DirFileEntry& entry = entries[i];
        const bool isLocked = (entry.lockState & kLockBits) != 0;
        std::printf("  %s.%s  %-8s  cluster %u%s%s\n", Printable(entry.name, sizeof(entry.name)).c_str(),
                    Printable(entry.extension, sizeof(entry.extension)).c_str(), isLocked ? "locked" : "unlocked",
                    FirstCluster(entry), summaries[i].empty() ? "" : "  ", summaries[i].c_str());
    }
}

// What is wrong with the card's file table as the jobs check it, in words; empty when it is sound.
std::string FileTableDamage(QDiskSystem& card)
{
    return DescribeFileTableFault(CheckCardFileTable(card));
}

// The listing went on, so that the person sees what the table names, but the card is damaged.
int ReportFileTableDamage(const std::string& damage, const platform::DriveInfo& drive)
{
    const std::string message = "The card's file table is damaged: " + damage +
                                "; the recordings are listed as the table names them, and nothing will be written "
                                "to the card.";
    // Clears whatever system error earlier calls left behind, since the damage was found in the
    // table's content and is not a failed system call.
    platform::SetLastError(platform::kErrorNone);
    return ReportCardFailure(message, kDiskInitNoFileTable, drive);
}

void PrintSettings(QDiskSystem& card)
{
    CardSettingSector settings;
    // The settings sit at a fixed distance from the start of the data area. The read runs only if
    // the seek succeeded, and either failure ends this section alone; the rest of the report goes
    // on.
    if (!card.SeekDevice(static_cast<int64_t>(card.FileEntryTableAddr() + kCardSettingOffset), kSeekFromBegin) ||
        !card.ReadDevice(&settings, sizeof(settings))) {
        std::printf("settings: unreadable\n");
        return;
    }
    bool password = false;
    // One non-zero byte anywhere in the digest means that a password is set. The digest itself is
    // not printed.
    for (char c : settings.passwordDigest)
        password = password || c != 0;
    std::printf("password: %s\n", password ? "set" : "none");
    // The hours count only when the mark is present. The sign is printed for positive values as
    // well, so 8 gives UTC+8.
    if (settings.timeZoneMark == kSettingMark)
        std::printf("time zone: UTC%+d\n", settings.timeZoneHours);
    else
        std::printf("time zone: not set\n");
}

void PrintGpsLog(QDiskSystem& card)
{
    const std::vector<GPSLOG_LIST> segments = card.LoadGpsLogList();
    if (segments.empty()) {
        std::printf("GPS log: none\n");
        return;
    }
    std::printf("GPS log: %zu segments\n", segments.size());
    for (const GPSLOG_LIST& segment : segments) {
        const uint32_t position = segment.position;
        const uint32_t length = segment.length;
        std::printf("  20%02u-%02u-%02u %02u:%02u:%02u  at 0x%x, %u bytes\n", segment.start[0], segment.start[1],
                    segment.start[2], segment.start[3], segment.start[4], segment.start[5], position, length);
    }
}

void PrintFirstVolumeRoot(char letter)
{
    const auto volume = platform::RawDevice::OpenVolume(letter, platform::RawDevice::kRead);
    // A volume that cannot be opened gives a null root, so both failures end in the return below
    // and this section is skipped without a message.
    const auto root = volume ? platform::FatRootDirectory::Open(*volume) : nullptr;
    if (!root)
        return;
    std::printf("first volume root:\n");
    // The volume label is stored as a directory entry too, and is left out because it is not a
    // file.
    for (const platform::FatRootFile& file : root->List())
        if (!(file.attributes & platform::kFatAttrVolumeLabel))
            std::printf("  %s  %u bytes\n", file.name.c_str(), file.size);
}

}  // namespace

// Opens the card, checks the password before anything about the card is printed, then prints
// section by section. Each return after the card has been opened releases it first.
int RunInfo(const std::vector<std::string>& arguments)
{
    QDiskSystem card;
    platform::DriveInfo drive;
    if (const int status = OpenCardReader(arguments[0], &card, &drive))
        return status;
    // A card with a password is listed only for that password, as the viewer opens it.
    const std::u16string driveText = DriveText(drive);
    const std::string given = GivenPassword(arguments);
    const std::u16string password = platform::ToUtf16(given);
    const auto library = CardLibrary::LoadWithController();
    if (!library) {
        card.Release();
        return 1;
    }
    // Only the wrong-password result stops the command; any other result lets the listing go on.
    const int check = (*library)->WZ_CheckPassword_IF(library->Controller(), driveText.c_str(), password.c_str());
    if (check == kCardToolWrongPassword) {
        card.Release();
        std::fprintf(stderr, "ondra-card: %s: %s\n", arguments[0].c_str(),
                     ProtectedMessage("the card", 1, given).c_str());
        return 1;
    }
    std::printf("%s: recorder card%s\n", arguments[0].c_str(), card.IsReadOnly() ? ", read-only" : "");
    PrintLayout(card);
    // The table is checked before the recordings are listed, so the warning stands above the
    // entries it concerns. The same text decides the exit status at the end.
    const std::string damage = FileTableDamage(card);
    if (!damage.empty())
        std::printf("file table: damaged, %s\n", damage.c_str());
    PrintRecordings(card);
    PrintSettings(card);
    PrintGpsLog(card);
    // The reader lets go of the card before the first volume is opened by its drive letter.
    // Nothing after this line may use the card object.
    card.Release();
    PrintFirstVolumeRoot(drive.letter);
    // Damage does not cut the report short; it is reported as a failure once everything has been
    // printed.
    return damage.empty() ? 0 : ReportFileTableDamage(damage, drive);
}
