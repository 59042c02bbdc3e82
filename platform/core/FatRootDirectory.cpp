/*
 * Reads and writes root-level files on a FAT12/16 volume straight through a raw device, without a
 * mounted file system. Open checks the boot sector, works out the geometry and loads the first FAT
 * and the root directory into memory; lookups and listings then run on those two buffers, and file
 * contents come from the device. Writing edits copies of both buffers, turns the result into a
 * list of transfers and replaces the cached buffers once all of them and the flush have succeeded.
 * Slot numbers found by the directory scan index the cached root, so they hold until the next
 * successful write.
 */
#include "platform/core/FatRootDirectory.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "platform/core/CardWriteGuard.h"
#include "platform/core/FatRecords.h"
#include "platform/core/PageBuffer.h"
#include "platform/core/SystemError.h"
#include "platform/core/Text.h"

namespace platform {

namespace {

constexpr size_t kEntrySize = 32;
// One long-name slot stores its 13 units in three separate fields of 5, 6 and 2 units, which is
// where the offsets 5 and 11 used with the slots below come from.
constexpr size_t kLongNameUnits = 13;
constexpr size_t kMaxLongName = 255;
constexpr size_t kShortNameBytes = 11;  // the name and extension fields of an entry
// Any FAT value from here up ends a chain, not just this one. The cluster limits set in Open keep
// real cluster numbers below both marks.
constexpr uint32_t kFat12EndOfChain = 0xFF8;
constexpr uint32_t kFat16EndOfChain = 0xFFF8;

// Plain ASCII arithmetic, so the result does not depend on the locale and the bytes of multi-byte
// UTF-8 characters pass through unchanged.
char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares byte by byte, so names that differ in the case of a non-ASCII letter count as
// different.
bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i]))
            return false;
    return true;
}

// Characters a short name may hold besides upper-case letters and digits.
bool IsShortNameChar(char c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // strchr also finds the terminating zero of its string, so a zero byte needs the extra test to
    // be refused. Lower-case letters fail here too, which is what sends a name like "readme.txt"
    // to a long-name entry.
    return std::strchr("!#$%&'()-@^_`{}~", c) != nullptr && c != '\0';
}

// Takes the name in both encodings: the length limit and the character check apply to UTF-16
// units, since those are what the slots store, while the dot and space rules look at the UTF-8
// text.
bool IsValidLongName(const std::string& name, const std::u16string& units)
{
    if (name.empty() || units.empty() || units.size() > kMaxLongName)
        return false;
    if (name == "." || name == ".." || name.back() == '.' || name.back() == ' ')
        return false;
    // The range test before the cast matters: U+012A cut to eight bits would be 0x2A, '*', and be
    // refused wrongly. Zero is caught by the control-character test before strchr could match it
    // as the terminator.
    for (const char16_t c : units)
        if (c < 0x20 || (c < 0x80 && std::strchr("\"*/:<>?\\|", static_cast<char>(c)) != nullptr))
            return false;
    return true;
}

// The 11 short-name bytes when the name is already a short name ("NAME.EXT" in upper case).
bool ExactShortName(const std::string& name, char (&out)[kShortNameBytes])
{
    // Splitting at the first dot leaves a second one in the extension, where the character check
    // refuses it: "A.B.C" gives the extension "B.C" and fails. A trailing dot fails because of the
    // empty extension.
    const size_t dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3 || (dot != std::string::npos && ext.empty()))
        return false;
    for (const char c : base + ext)
        if (!IsShortNameChar(c))
            return false;
    // Both fields are padded with blanks, so "AB.C" becomes "AB", six blanks, "C" and two blanks.
    // The output is left untouched when the name is refused.
    std::memset(out, ' ', kShortNameBytes);
    std::memcpy(out, base.data(), base.size());
    std::memcpy(out + 8, ext.data(), ext.size());
    return true;
}

// The short name's stem and extension made from a long name: upper case, characters a short
// name cannot hold replaced by '_', spaces and inner dots dropped.
void ShortNameParts(const std::string& name, std::string& stem, std::string& ext)
{
    // Here the last dot counts, and a leading dot starts no extension: ".profile" gives the stem
    // "PROFILE". "My notes.v2.txt" gives "MYNOTESV" and "TXT".
    const size_t dot = name.rfind('.');
    const bool hasExt = dot != std::string::npos && dot > 0;
    auto clean = [](const std::string& part, size_t limit) {
        std::string out;
        for (const char raw : part) {
            if (raw == ' ' || raw == '.')
                continue;
            const char c = AsciiUpper(raw);
            // Works on bytes, so a character of two UTF-8 bytes turns into two underscores.
            out += IsShortNameChar(c) ? c : '_';
            if (out.size() == limit)
                break;
        }
        return out;
    };
    stem = clean(hasExt ? name.substr(0, dot) : name, 8);
    ext = hasExt ? clean(name.substr(dot + 1), 3) : std::string();
    // A name made up of dropped characters would leave nothing to put before the "~N" tail.
    if (stem.empty())
        stem = "_";
}

uint8_t ShortNameChecksum(const char (&name)[kShortNameBytes])
{
    uint8_t sum = 0;
    // Rotates the running sum right by one bit and adds the next byte, modulo 256. The result
    // depends on the order of the bytes and includes the padding blanks, so it must be taken over
    // the full 11-byte form.
    for (const char c : name)
        sum = static_cast<uint8_t>(((sum & 1) << 7) + (sum >> 1) + static_cast<uint8_t>(c));
    return sum;
}

// An entry's short name as the checksum sees it: its name field, then its extension field.
void ShortNameBytes(const FatDirEntry& entry, char (&out)[kShortNameBytes])
{
    std::memcpy(out, entry.name, sizeof entry.name);
    std::memcpy(out + sizeof entry.name, entry.extension, sizeof entry.extension);
}

std::string ShortNameText(const FatDirEntry& entry)
{
    std::string base(entry.name, 8);
    std::string ext(entry.extension, 3);
    // A first byte of 0xE5 marks a deleted slot in FAT, so a name that really begins with that
    // byte is stored with 0x05 and turned back here.
    if (static_cast<uint8_t>(base[0]) == 0x05)
        base[0] = static_cast<char>(0xE5);
    // For an all-blank field find_last_not_of returns npos, and adding 1 wraps to 0, so the whole
    // string is erased.
    base.erase(base.find_last_not_of(' ') + 1);
    ext.erase(ext.find_last_not_of(' ') + 1);
    // The two flag bits let a short entry show its base or extension in lower case without
    // long-name slots; the stored bytes stay upper case.
    if (entry.caseFlags & 0x08)
        std::transform(base.begin(), base.end(), base.begin(), AsciiLower);
    if (entry.caseFlags & 0x10)
        std::transform(ext.begin(), ext.end(), ext.begin(), AsciiLower);
    return ext.empty() ? base : base + "." + ext;
}

// The write time and date of a directory entry for the present moment.
void StampNow(FatDirEntry& entry)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The date field counts years from 1980, so an earlier clock is raised to that year to keep
    // the shifted value from going negative.
    const int year = std::max(local.tm_year + 1900, 1980);
    entry.writeDate = static_cast<uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    // Seconds are stored in steps of two to fit five bits: 13:45:30 gives (13 << 11) | (45 << 5) |
    // 15 = 0x6DAF.
    entry.writeTime = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

// Succeeds only when all the bytes arrive. A short read that left no error, or just an end-of-file
// one, is reported as a read fault, so the caller does not see a failure paired with a success
// code.
bool ReadAt(RawDevice& volume, uint64_t address, uint8_t* buffer, uint32_t bytes)
{
    if (!volume.SetPointer(address))
        return false;
    if (volume.Read(buffer, bytes) != static_cast<int64_t>(bytes)) {
        if (LastError() == kErrorNone || LastError() == kErrorHandleEof)
            SetLastError(kErrorReadFault);
        return false;
    }
    return true;
}

}  // namespace

// Keeps a reference to the device, which must outlive this object. The geometry fields stay zero
// until Open fills them.
FatRootDirectory::FatRootDirectory(RawDevice& device, uint64_t volumeStart)
    : m_device(device), m_volumeStart(volumeStart)
{
}

std::unique_ptr<FatRootDirectory> FatRootDirectory::Open(RawDevice& device, uint64_t volumeStart)
{
    PageBuffer sector(kSectorSize);
    if (!sector) {
        SetLastError(kErrorNotEnoughMemory);
        return nullptr;
    }
    if (volumeStart >= device.Size() || !ReadAt(device, volumeStart, sector.data(), kSectorSize))
        return nullptr;
    Fat16BootSector boot;
    std::memcpy(&boot, sector.data(), sizeof boot);
    const FatBiosParameters& bpb = boot.bpb;
    const uint32_t spc = bpb.sectorsPerCluster;
    // The cluster size must be a power of two, which spc & (spc - 1) tests. A FAT32 volume has
    // zero in both the root entry count and the 16-bit FAT size, so it is turned away here as
    // well.
    const bool sane = boot.signature[0] == 0x55 && boot.signature[1] == 0xAA && bpb.bytesPerSector == kSectorSize &&
                      spc != 0 && (spc & (spc - 1)) == 0 && bpb.reservedSectors != 0 && bpb.fatCount != 0 &&
                      bpb.fatCount <= 4 && bpb.rootEntries != 0 && bpb.fatSize16 != 0;
    if (!sane) {
        SetLastError(kErrorUnrecognizedVolume);
        return nullptr;
    }
    std::unique_ptr<FatRootDirectory> dir(new FatRootDirectory(device, volumeStart));
    dir->m_sectorsPerCluster = spc;
    dir->m_reservedSectors = bpb.reservedSectors;
    dir->m_fatCount = bpb.fatCount;
    dir->m_fatSectors = bpb.fatSize16;
    // Rounds the directory up to whole sectors: 512 entries of 32 bytes fill 32 sectors of 512
    // bytes.
    dir->m_rootSectors = (bpb.rootEntries * kEntrySize + kSectorSize - 1) / kSectorSize;
    // The sectors before cluster 2, in disk order: with 1 reserved sector, two FATs of 32 sectors
    // and a root of 32, data starts at sector 1 + 64 + 32 = 97.
    dir->m_dataStart = dir->m_reservedSectors + dir->m_fatCount * dir->m_fatSectors + dir->m_rootSectors;

    // The declared size may exceed what the device holds (a truncated image); the clusters
    // that can be used are those both the device and the FAT hold.
    uint64_t total = bpb.totalSectors16 ? bpb.totalSectors16 : bpb.totalSectors32;
    total = std::min<uint64_t>(total, (device.Size() - volumeStart) / kSectorSize);
    if (total <= dir->m_dataStart) {
        SetLastError(kErrorUnrecognizedVolume);
        return nullptr;
    }
    const uint64_t dataClusters = (total - dir->m_dataStart) / spc;
    // The type text in the boot sector decides when it names a type; the cluster count is used
    // just when it does not, with 4085 as the first count that means FAT16.
    if (std::memcmp(boot.fsType, "FAT12", 5) == 0)
        dir->m_fat12 = true;
    else if (std::memcmp(boot.fsType, "FAT16", 5) == 0)
        dir->m_fat12 = false;
    else
        dir->m_fat12 = dataClusters < 4085;
    const uint64_t fatBytes = static_cast<uint64_t>(dir->m_fatSectors) * kSectorSize;
    // A FAT12 entry takes one and a half bytes, a FAT16 entry two. A FAT16 table of 16384 bytes
    // has 8192 entries.
    const uint64_t fatEntries = dir->m_fat12 ? fatBytes * 2 / 3 : fatBytes / 2;
    const uint64_t maxClusters = dir->m_fat12 ? 0xFF4 : 0xFFF4;
    // Entries 0 and 1 describe no cluster, so those 8192 entries serve at most 8190 clusters. The
    // caps make 0xFF5 and 0xFFF5 the highest cluster numbers, below the end-of-chain marks. FatGet
    // and FatSet do no bounds check and rely on this count to stay inside the table.
    dir->m_clusterCount =
        static_cast<uint32_t>(std::min({dataClusters, fatEntries > 2 ? fatEntries - 2 : 0, maxClusters}));

    dir->m_fat.resize(fatBytes);
    dir->m_root.resize(static_cast<size_t>(dir->m_rootSectors) * kSectorSize);
    if (!ReadAt(device, volumeStart + uint64_t{dir->m_reservedSectors} * kSectorSize, dir->m_fat.data(),
                static_cast<uint32_t>(dir->m_fat.size())) ||
        !ReadAt(device, volumeStart + uint64_t{dir->m_dataStart - dir->m_rootSectors} * kSectorSize, dir->m_root.data(),
                static_cast<uint32_t>(dir->m_root.size())))
        return nullptr;
    return dir;
}

// One pass over the slots with a small state machine for long names. expectedOrder counts down
// through the parts, becomes -1 when part 1 has been seen and drops to 0 as soon as something does
// not fit, in which case the short entry is listed under its short name.
std::vector<FatRootDirectory::Entry> FatRootDirectory::Entries() const
{
    std::vector<Entry> entries;
    std::u16string longName;
    size_t longFirstSlot = 0;
    int expectedOrder = 0;  // the order the next long-name slot must have; 0: none pending
    uint8_t longChecksum = 0;
    const size_t slots = m_root.size() / kEntrySize;
    for (size_t slot = 0; slot < slots; ++slot) {
        const uint8_t* raw = m_root.data() + slot * kEntrySize;
        if (raw[0] == kFatEntryEnd)
            break;
        if (raw[0] == kFatEntryDeleted) {
            expectedOrder = 0;
            continue;
        }
        // This test has to come before the volume-label test below, because the long-name
        // attribute value includes the volume-label bit. The upper two bits are masked off as they
        // are not part of the mark.
        if ((raw[11] & 0x3F) == kFatAttrLongName) {
            FatLongNameEntry part;
            std::memcpy(&part, raw, sizeof part);
            const int order = part.order & 0x1F;
            // The last part of a name comes first on disk and carries its own number, which sizes
            // the buffer: a first slot numbered 2 reserves 26 units. The zero fill ends the name
            // if no terminator is stored.
            if (part.order & kFatLastLongEntry) {
                longName.assign(static_cast<size_t>(order) * kLongNameUnits, u'\0');
                longFirstSlot = slot;
                longChecksum = part.checksum;
                expectedOrder = order;
            }
            // Also catches a part that turns up without its predecessor, since nothing matches 0
            // or -1. All parts must carry the checksum of the first one seen.
            if (order == 0 || order != expectedOrder || part.checksum != longChecksum) {
                expectedOrder = 0;
                continue;
            }
            char16_t units[kLongNameUnits];
            std::memcpy(units, part.name1, sizeof part.name1);
            std::memcpy(units + 5, part.name2, sizeof part.name2);
            std::memcpy(units + 11, part.name3, sizeof part.name3);
            std::copy(units, units + kLongNameUnits, longName.begin() + (order - 1) * kLongNameUnits);
            --expectedOrder;
            if (expectedOrder == 0)
                expectedOrder = -1;  // complete: the short entry comes next
            continue;
        }
        FatDirEntry entry;
        std::memcpy(&entry, raw, sizeof entry);
        char shortName[kShortNameBytes];
        ShortNameBytes(entry, shortName);
        // The checksum ties the long name to this short entry. If other software replaced the
        // short entry and left the long slots behind, the sums will normally differ and the old
        // name is not used.
        const bool hasLongName = expectedOrder == -1 && ShortNameChecksum(shortName) == longChecksum;
        // Cleared before directories and labels are skipped, so that their long name cannot pass
        // to the entry after them.
        expectedOrder = 0;
        if (entry.attributes & (kFatAttrVolumeLabel | kFatAttrDirectory))
            continue;
        Entry found;
        found.shortSlot = slot;
        found.firstSlot = hasLongName ? longFirstSlot : slot;
        if (hasLongName) {
            // A name that fills its last slot exactly has no terminator; npos then makes substr
            // take the whole buffer.
            const size_t end = longName.find(u'\0');
            found.file.name = ToUtf8(std::u16string_view(longName).substr(0, end));
        } else {
            found.file.name = ShortNameText(entry);
        }
        found.file.attributes = entry.attributes;
        found.file.firstCluster = entry.firstClusterLow;
        found.file.size = entry.fileLength;
        entries.push_back(found);
    }
    return entries;
}

std::vector<FatRootFile> FatRootDirectory::List() const
{
    std::vector<FatRootFile> files;
    for (const Entry& entry : Entries())
        files.push_back(entry.file);
    return files;
}

// Returns the first entry, in directory order, whose listed name or short name matches, so a file
// with a long name can also be reached as "MYNOTE~1.TXT". The pointer leads into `entries`, which
// the caller must keep alive, and `entries` must come from the current m_root because the short
// name is read again from there.
const FatRootDirectory::Entry* FatRootDirectory::Find(const std::vector<Entry>& entries, const std::string& name) const
{
    for (const Entry& entry : entries) {
        if (SameNameIgnoringCase(entry.file.name, name))
            return &entry;
        FatDirEntry raw;
        std::memcpy(&raw, m_root.data() + entry.shortSlot * kEntrySize, sizeof raw);
        if (SameNameIgnoringCase(ShortNameText(raw), name))
            return &entry;
    }
    return nullptr;
}

uint32_t FatRootDirectory::FatGet(const std::vector<uint8_t>& fat, uint32_t cluster) const
{
    if (m_fat12) {
        // Two FAT12 entries share three bytes. Cluster 4 uses byte 6 and the low half of byte 7;
        // cluster 5 uses the high half of byte 7 and byte 8, hence the shift for odd numbers.
        const size_t at = cluster + cluster / 2;
        const uint32_t word = fat[at] | (fat[at + 1] << 8);
        return (cluster & 1) ? word >> 4 : word & 0xFFF;
    }
    return fat[cluster * 2] | (fat[cluster * 2 + 1] << 8);
}

void FatRootDirectory::FatSet(std::vector<uint8_t>& fat, uint32_t cluster, uint32_t value) const
{
    if (m_fat12) {
        const size_t at = cluster + cluster / 2;
        uint32_t word = fat[at] | (fat[at + 1] << 8);
        // Keeps the four bits of the shared byte that belong to the neighbouring entry. Cutting
        // the value to 12 bits also turns the end mark 0xFFFF into 0xFFF.
        word = (cluster & 1) ? (word & 0x000F) | ((value & 0xFFF) << 4) : (word & 0xF000) | (value & 0xFFF);
        fat[at] = static_cast<uint8_t>(word);
        fat[at + 1] = static_cast<uint8_t>(word >> 8);
        return;
    }
    fat[cluster * 2] = static_cast<uint8_t>(value);
    fat[cluster * 2 + 1] = static_cast<uint8_t>(value >> 8);
}

// The cluster must be at least 2, or the unsigned subtraction wraps. With data at sector 97 and 4
// sectors per cluster, cluster 5 starts at sector 97 + 3 * 4 = 109 of the volume.
uint64_t FatRootDirectory::ClusterAddress(uint32_t cluster) const
{
    return m_volumeStart +
           (static_cast<uint64_t>(m_dataStart) + static_cast<uint64_t>(cluster - 2) * m_sectorsPerCluster) *
               kSectorSize;
}

bool FatRootDirectory::ReadFile(const std::string& name, size_t maxBytes, std::vector<uint8_t>& data)
{
    data.clear();
    const std::vector<Entry> entries = Entries();
    const Entry* entry = Find(entries, name);
    if (!entry) {
        SetLastError(kErrorFileNotFound);
        return false;
    }
    // The size comes from the card: a file larger than its reader takes is not the one the
    // reader looks for, and neither its chain nor the memory for it is worth spending.
    if (entry->file.size > maxBytes) {
        SetLastError(kErrorFileTooLarge);
        return false;
    }
    data.reserve(entry->file.size);
    const uint32_t clusterBytes = m_sectorsPerCluster * kSectorSize;
    std::vector<uint8_t> buffer(clusterBytes);
    uint64_t remaining = entry->file.size;
    uint32_t cluster = entry->file.firstCluster;
    // A chain that comes back to a cluster loops; one leaving the cluster range is broken.
    std::vector<bool> visited(m_clusterCount + 2, false);
    // The file size drives the loop, not the end mark. A chain that ends too soon yields a mark
    // above the cluster range and fails the check; an empty file skips the loop, whatever its
    // first cluster says.
    while (remaining > 0) {
        if (cluster < 2 || cluster >= m_clusterCount + 2 || visited[cluster]) {
            data.clear();
            SetLastError(kErrorFileCorrupt);
            return false;
        }
        const uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(remaining, clusterBytes));
        // The device is read in whole sectors, so the last piece is rounded up: 700 bytes need
        // 1024 with 512-byte sectors. The buffer holds a full cluster, so the rounding stays
        // inside it, and just `chunk` bytes are kept.
        const uint32_t sectorBytes = (chunk + kSectorSize - 1) / kSectorSize * kSectorSize;
        if (!ReadAt(m_device, ClusterAddress(cluster), buffer.data(), sectorBytes)) {
            data.clear();
            return false;
        }
        data.insert(data.end(), buffer.begin(), buffer.begin() + chunk);
        visited[cluster] = true;
        remaining -= chunk;
        cluster = FatGet(m_fat, cluster);
    }
    SetLastError(kErrorNone);
    return true;
}

uint32_t FatRootDirectory::UsableEnd(const CardAreas& areas) const
{
    // Checked first because the subtraction below would wrap if the area ended before cluster 2.
    if (areas.firstVolume.begin != m_volumeStart || areas.firstVolume.end <= ClusterAddress(2))
        return 0;
    const uint64_t clusterBytes = uint64_t{m_sectorsPerCluster} * kSectorSize;
    // The division drops a cluster that lies partly outside the area. If 1000 clusters fit inside
    // and the volume has 1200, the result is 1002, one past the last usable number.
    const uint64_t inside = (areas.firstVolume.end - ClusterAddress(2)) / clusterBytes;
    return static_cast<uint32_t>(std::min<uint64_t>(inside, m_clusterCount) + 2);
}

bool FatRootDirectory::IsEndOfChain(uint32_t value) const
{
    return value >= (m_fat12 ? kFat12EndOfChain : kFat16EndOfChain);
}

bool FatRootDirectory::ChainsSound(uint32_t usableEnd) const
{
    for (uint32_t cluster = usableEnd; cluster < m_clusterCount + 2; ++cluster)
        if (FatGet(m_fat, cluster) != 0)
            return false;
    const uint64_t clusterBytes = uint64_t{m_sectorsPerCluster} * kSectorSize;
    std::vector<bool> owned(usableEnd, false);
    for (size_t slot = 0; slot < m_root.size() / kEntrySize; ++slot) {
        FatDirEntry entry;
        std::memcpy(&entry, m_root.data() + slot * kEntrySize, sizeof entry);
        const uint8_t mark = static_cast<uint8_t>(entry.name[0]);
        if (mark == kFatEntryEnd)
            break;
        if (mark == kFatEntryDeleted || (entry.attributes & 0x3F) == kFatAttrLongName ||
            (entry.attributes & kFatAttrVolumeLabel))
            continue;
        const bool file = (entry.attributes & kFatAttrDirectory) == 0;
        // Rounds up to whole clusters: 5000 bytes in clusters of 2048 need 3. A directory records
        // no length, so its chain is checked for range and sharing but not for size. A file's
        // chain may be longer than needed.
        uint64_t needed = file ? (static_cast<uint64_t>(entry.fileLength) + clusterBytes - 1) / clusterBytes : 0;
        uint32_t cluster = entry.firstClusterLow;
        if (cluster == 0) {
            if (needed > 0)
                return false;
            continue;
        }
        while (true) {
            // Marking each cluster as owned catches loops as well as sharing, and so ends the
            // walk. A chain running into a free entry reads 0 and fails the lower bound.
            if (cluster < 2 || cluster >= usableEnd || owned[cluster])
                return false;
            owned[cluster] = true;
            needed -= needed > 0 ? 1 : 0;
            const uint32_t next = FatGet(m_fat, cluster);
            if (IsEndOfChain(next))
                break;
            cluster = next;
        }
        if (needed > 0)
            return false;
    }
    return true;
}

// Each transfer points into `data` or `tail`, so both must stay alive and unchanged until the plan
// is written. With 512-byte sectors and 4 per cluster, 5000 bytes in clusters 5, 6 and 9 become
// 4096 bytes at cluster 5, 512 at cluster 9 and one padded sector holding the last 392.
void FatRootDirectory::PlanData(const std::vector<uint32_t>& clusters, const uint8_t* data, size_t size,
                                std::vector<uint8_t>& tail, std::vector<Transfer>& plan) const
{
    // Clusters that follow one another on the volume go down in one transfer; the file's last
    // part sector goes down padded with zeros.
    const size_t clusterBytes = size_t{m_sectorsPerCluster} * kSectorSize;
    for (size_t i = 0; i < clusters.size();) {
        size_t end = i + 1;
        while (end < clusters.size() && clusters[end] == clusters[end - 1] + 1)
            ++end;
        const size_t offset = i * clusterBytes;
        const size_t bytes = std::min<size_t>(size - offset, (end - i) * clusterBytes);
        const size_t whole = bytes / kSectorSize * kSectorSize;
        const uint64_t address = ClusterAddress(clusters[i]);
        if (whole > 0)
            plan.push_back({address, data + offset, whole});
        if (whole < bytes) {
            // Runs before the last one cover whole clusters, so this branch is reached at most
            // once and no earlier transfer can lose its `tail` buffer.
            tail.assign(kSectorSize, 0);
            std::memcpy(tail.data(), data + offset + whole, bytes - whole);
            plan.push_back({address + whole, tail.data(), kSectorSize});
        }
        i = end;
    }
}

bool FatRootDirectory::WritePlan(const std::vector<Transfer>& plan, const CardAreas& areas)
{
    // A separate pass, so that a refusal of a later transfer comes before the first byte is
    // written.
    for (const Transfer& transfer : plan)
        if (!CardWriteAllowed(&areas, CardWritePurpose::RootFile, transfer.address, transfer.bytes)) {
            SetLastError(kErrorDiskCorrupt);
            return false;
        }
    for (const Transfer& transfer : plan)
        if (!m_device.SetPointer(transfer.address) ||
            !GuardedCardWrite(m_device, &areas, CardWritePurpose::RootFile, transfer.data,
                              static_cast<uint32_t>(transfer.bytes)))
            return false;
    return m_device.Flush();
}

bool FatRootDirectory::WriteFile(const std::string& name, const uint8_t* data, size_t size, const CardAreas& areas)
{
    const std::u16string units = ToUtf16(name);
    // The directory entry stores the length in 32 bits, which sets the upper limit for the size.
    if (!IsValidLongName(name, units) || size > 0xFFFFFFFFu) {
        SetLastError(kErrorInvalidParameter);
        return false;
    }
    // Clusters past the card's first volume, and those another entry owns, are never taken or
    // freed: a volume whose chains reach them is damaged, and nothing of it is changed.
    const uint32_t usableEnd = UsableEnd(areas);
    if (usableEnd == 0 || !ChainsSound(usableEnd)) {
        SetLastError(kErrorDiskCorrupt);
        return false;
    }
    // All changes below go to these copies. m_fat and m_root keep the old state, so each early
    // return leaves the object as it was.
    std::vector<uint8_t> fat = m_fat;
    std::vector<uint8_t> root = m_root;

    // An existing file of that name gives up its clusters and its directory slots.
    const std::vector<Entry> before = Entries();
    const Entry* old = Find(before, name);
    if (old) {
        uint32_t cluster = old->file.firstCluster;
        while (cluster >= 2 && cluster < usableEnd) {
            // The link must be read before it is cleared. The chain passed ChainsSound, so the
            // loop stops at its end mark, which lies above usableEnd. The freed clusters and slots
            // are open to the searches below.
            const uint32_t next = FatGet(fat, cluster);
            FatSet(fat, cluster, 0);
            cluster = next;
        }
        for (size_t slot = old->firstSlot; slot <= old->shortSlot; ++slot)
            root[slot * kEntrySize] = kFatEntryDeleted;
    }

    // The short name: the name itself when it is one, else a stem with "~N" that no other
    // entry uses, behind long-name slots that carry the name.
    char shortName[kShortNameBytes];
    const bool needsLongName = !ExactShortName(name, shortName);
    if (needsLongName) {
        std::string stem, ext;
        ShortNameParts(name, stem, ext);
        bool unique = false;
        // The limit keeps the tail at seven characters or fewer, so at least one stem character
        // remains. "MYNOTESV" becomes "MYNOTE~1", and from 10 on "MYNOT~10".
        for (int n = 1; n < 1000000 && !unique; ++n) {
            const std::string tail = "~" + std::to_string(n);
            const std::string base = stem.substr(0, 8 - tail.size()) + tail;
            std::memset(shortName, ' ', kShortNameBytes);
            std::memcpy(shortName, base.data(), base.size());
            std::memcpy(shortName + 8, ext.data(), ext.size());
            unique = true;
            // The entry being replaced is left out, so its short name may be used again. `old`
            // points into `before`, which is why comparing addresses works.
            for (const Entry& entry : before)
                if (&entry != old &&
                    std::memcmp(m_root.data() + entry.shortSlot * kEntrySize, shortName, kShortNameBytes) == 0)
                    unique = false;
        }
    }
    const size_t longSlots = needsLongName ? (units.size() + kLongNameUnits - 1) / kLongNameUnits : 0;
    const size_t slotsNeeded = longSlots + 1;

    // A run of free slots (deleted, or at and after the end mark).
    const size_t slotCount = root.size() / kEntrySize;
    size_t endSlot = slotCount;
    for (size_t slot = 0; slot < slotCount && endSlot == slotCount; ++slot)
        if (root[slot * kEntrySize] == kFatEntryEnd)
            endSlot = slot;
    size_t runStart = 0, runLength = 0;
    // Takes the first run that is long enough. Deleted slots right before the end mark join the
    // unused ones after it: with slot 9 deleted and the end mark at 10, three slots fit at 9 to
    // 11.
    for (size_t slot = 0; slot < slotCount && runLength < slotsNeeded; ++slot) {
        if (slot >= endSlot || root[slot * kEntrySize] == kFatEntryDeleted) {
            if (runLength == 0)
                runStart = slot;
            ++runLength;
        } else {
            runLength = 0;
        }
    }
    if (runLength < slotsNeeded) {
        SetLastError(kErrorDiskFull);
        return false;
    }

    // Clusters: the first free ones inside the card's first volume, chained in order.
    const uint32_t clusterBytes = m_sectorsPerCluster * kSectorSize;
    // Zero for an empty file, which then gets no chain and a first cluster of 0, the form
    // ChainsSound accepts for a file without data.
    const uint64_t clustersNeeded = (size + clusterBytes - 1) / clusterBytes;
    std::vector<uint32_t> clusters;
    for (uint32_t c = 2; c < usableEnd && clusters.size() < clustersNeeded; ++c)
        if (FatGet(fat, c) == 0)
            clusters.push_back(c);
    if (clusters.size() < clustersNeeded) {
        SetLastError(kErrorDiskFull);
        return false;
    }
    for (size_t i = 0; i < clusters.size(); ++i)
        FatSet(fat, clusters[i], i + 1 < clusters.size() ? clusters[i + 1] : 0xFFFF);

    // Directory slots: long-name parts in reverse order, then the short entry.
    const uint8_t checksum = ShortNameChecksum(shortName);
    for (size_t i = 0; i < longSlots; ++i) {
        const size_t order = longSlots - i;  // slot runStart + i holds part `order`
        char16_t part[kLongNameUnits];
        for (size_t u = 0; u < kLongNameUnits; ++u) {
            const size_t at = (order - 1) * kLongNameUnits + u;
            // A name of 20 units takes two slots; the one for part 2 holds units 13 to 19, a zero
            // and five 0xFFFF fillers. A name of exactly 26 units fills both slots and gets no
            // terminator.
            part[u] = at < units.size() ? units[at] : (at == units.size() ? u'\0' : u'\xFFFF');
        }
        FatLongNameEntry entry{};
        // The slot written first holds the highest part and the last-part flag, the order in which
        // Entries expects to meet them.
        entry.order = static_cast<uint8_t>(order | (i == 0 ? kFatLastLongEntry : 0));
        std::memcpy(entry.name1, part, sizeof entry.name1);
        entry.attributes = kFatAttrLongName;
        entry.checksum = checksum;
        std::memcpy(entry.name2, part + 5, sizeof entry.name2);
        std::memcpy(entry.name3, part + 11, sizeof entry.name3);
        std::memcpy(root.data() + (runStart + i) * kEntrySize, &entry, sizeof entry);
    }
    FatDirEntry entry{};
    std::memcpy(entry.name, shortName, 8);
    std::memcpy(entry.extension, shortName + 8, 3);
    entry.attributes = kFatAttrArchive;
    StampNow(entry);
    entry.firstClusterLow = clusters.empty() ? 0 : static_cast<uint16_t>(clusters.front());
    entry.fileLength = static_cast<uint32_t>(size);
    std::memcpy(root.data() + (runStart + longSlots) * kEntrySize, &entry, sizeof entry);
    // Whatever lies after the end mark is not an entry: when the new entry took the end
    // mark's place, the directory must end right behind it.
    const size_t after = runStart + slotsNeeded;
    // In the example of slots 9 to 11 the old mark at 10 is overwritten, so slot 12 gets a new
    // one. A run that stops at or before the old mark leaves it in place, and a full directory
    // needs none.
    if (after < slotCount && after > endSlot)
        root[after * kEntrySize] = kFatEntryEnd;

    // Data first, then the FATs, then the directory: an interrupted write leaves at worst
    // clusters marked used that no entry names. The guard sees the whole plan before any of it
    // goes down.
    std::vector<Transfer> plan;
    std::vector<uint8_t> tail;
    PlanData(clusters, data, size, tail, plan);
    // All copies get the same table, built from the first FAT, so any copy that differed before
    // now matches it.
    for (uint32_t copy = 0; copy < m_fatCount; ++copy)
        plan.push_back({m_volumeStart + (uint64_t{m_reservedSectors} + uint64_t{copy} * m_fatSectors) * kSectorSize,
                        fat.data(), fat.size()});
    plan.push_back({m_volumeStart + uint64_t{m_dataStart - m_rootSectors} * kSectorSize, root.data(), root.size()});
    if (!WritePlan(plan, areas))
        return false;
    // Reached after the flush as well, so the cache moves on to the new state once the device has
    // accepted it.
    m_fat = std::move(fat);
    m_root = std::move(root);
    SetLastError(kErrorNone);
    return true;
}

}  // namespace platform
