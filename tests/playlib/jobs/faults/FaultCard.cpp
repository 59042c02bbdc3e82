#include "FaultCard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/falloc.h>
#include <unistd.h>

#include "recording/GpsRecord.h"
#include "card/CardLayout.h"
#include "support/card/SparseCardImage.h"

namespace faulttest {

namespace {

constexpr size_t kBlock = 4096;
constexpr uint32_t kGpsLogRecords = 0x20000;  // the log's records begin here in its file

void PutLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// Copies a sparse file's data extents, so that the copy is as sparse as the original.
void CopySparse(const std::string& from, const std::string& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    const off_t size = ::lseek(in, 0, SEEK_END);
    ASSERT_EQ(::ftruncate(out, size), 0);
    std::vector<uint8_t> buffer(1 << 20);
    for (off_t at = ::lseek(in, 0, SEEK_DATA); at >= 0 && at < size;) {
        const off_t hole = ::lseek(in, at, SEEK_HOLE);
        while (at < hole) {
            const size_t n = static_cast<size_t>(std::min<off_t>(hole - at, static_cast<off_t>(buffer.size())));
            ASSERT_EQ(::pread(in, buffer.data(), n, at), static_cast<ssize_t>(n));
            ASSERT_EQ(::pwrite(out, buffer.data(), n, at), static_cast<ssize_t>(n));
            at += static_cast<off_t>(n);
        }
        at = ::lseek(in, hole, SEEK_DATA);
    }
    ::close(in);
    ::close(out);
}

// FNV-1a over the non-zero blocks of a byte range and their places, so that holes and blocks
// of zeros count alike.
uint64_t DigestRange(const std::string& path, uint64_t start, uint64_t length)
{
    uint64_t digest = 14695981039346656037ull;
    auto mix = [&digest](const uint8_t* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i)
            digest = (digest ^ bytes[i]) * 1099511628211ull;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const off_t end = static_cast<off_t>(start + length);
    std::vector<uint8_t> block(kBlock);
    for (off_t at = ::lseek(fd, static_cast<off_t>(start), SEEK_DATA); at >= 0 && at < end;) {
        const off_t hole = std::min(::lseek(fd, at, SEEK_HOLE), end);
        for (off_t b = at / kBlock * kBlock; b < hole; b += kBlock) {
            const ssize_t n = ::pread(fd, block.data(), kBlock, b);
            if (n <= 0)
                break;
            const bool zero = std::all_of(block.begin(), block.begin() + n, [](uint8_t v) { return v == 0; });
            if (zero)
                continue;
            mix(reinterpret_cast<const uint8_t*>(&b), sizeof b);
            mix(block.data(), static_cast<size_t>(n));
        }
        at = hole < end ? ::lseek(fd, hole, SEEK_DATA) : end;
    }
    ::close(fd);
    return digest;
}

// The program copy that the format puts on the first volume is dropped from the pristine
// image: nothing here reads it, and each restore would otherwise copy it again.
void DropFirstVolumeFiles(const cardtest::SparseCardImage& image)
{
    const std::vector<uint8_t> boot = image.Read(0, kCardSectorSize);
    ASSERT_EQ(boot.size(), kCardSectorSize);
    const uint64_t dataStart = cardtest::Le16(boot, 14) + boot[16] * uint64_t{cardtest::Le16(boot, 22)} +
                               (cardtest::Le16(boot, 17) * 32u + kCardSectorSize - 1) / kCardSectorSize;
    const uint64_t from = dataStart * kCardSectorSize;
    ASSERT_LT(from, kFirmwareSlotA);
    const int fd = ::open(image.Path().c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, static_cast<off_t>(from),
                          static_cast<off_t>(kFirmwareSlotA - from)),
              0);
    ::close(fd);
}

// Each run flushes the card image several times; in a folder on disk every flush waits for the
// disk, in a memory-backed one it does not. A temp folder the caller chose is kept.
class MemoryTempFolder : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!std::getenv("TMPDIR") && ::access("/dev/shm", W_OK | X_OK) == 0)
            ::setenv("TMPDIR", "/dev/shm", 1);
    }
};

[[maybe_unused]] ::testing::Environment* const kMemoryTempFolder =
    ::testing::AddGlobalTestEnvironment(new MemoryTempFolder);

}  // namespace

FaultCard::FaultCard() : m_card(kSmallestCard), m_pristine(m_dir.File("pristine.img"))
{
    // The middle recording was cut off (the repair's target); all three are locked.
    for (int k = 1; k <= kRecordings; ++k) {
        jobtest::RecordingShape shape;
        if (k == 2) {
            shape.indexed = false;
            shape.trailingFrames = 2;
        }
        m_card.Lay(k, shape);
        m_card.SetLockByte(static_cast<uint8_t>(k - 1), 0x02);
    }
    m_gpsLogRecording = kRecordings + 1;
    LayGpsLog(m_gpsLogRecording);
    DropFirstVolumeFiles(m_card.Image());
    CopySparse(m_card.Image().Path(), m_pristine);
}

// A GPS log of two segments on two days, with positions the export writes.
void FaultCard::LayGpsLog(int k)
{
    std::vector<uint8_t> head(kGpsLogRecords, 0);
    std::memcpy(head.data(), "GPSL", 4);
    const uint32_t segmentBytes = 4 * kGpsRecordSize;
    for (uint32_t i = 0; i < 2; ++i) {
        PutLe32(head, 32 + 8 * i, i * segmentBytes);
        PutLe32(head, 36 + 8 * i, segmentBytes);
    }
    std::vector<uint8_t> records;
    for (uint8_t i = 0; i < 8; ++i) {
        GpsRecord record{};
        record.type = kGpsTypeNmeaKnots;
        record.latitude = {static_cast<uint16_t>(3745 + i), 1234, 4, 'N'};
        record.longitude = {12230, 5, 1, 'W'};
        if (i % 4 == 0) {
            const uint8_t start[6] = {24, 5, static_cast<uint8_t>(1 + i / 4), 12, 0, 0};
            std::memcpy(&record.unused[2], start, sizeof start);
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        records.insert(records.end(), bytes, bytes + sizeof record);
    }
    head.insert(head.end(), records.begin(), records.end());
    m_card.Write(m_card.FileStart(k), head);
}

void FaultCard::Restore()
{
    m_card.Disk().Release();
    CopySparse(m_pristine, m_card.Image().Path());
}

FaultCard::Opened FaultCard::OpenInReader()
{
    Opened opened;
    QDiskSystem& disk = m_card.Disk();
    disk.Release();
    opened.result = disk.Init(static_cast<char16_t>(m_card.Image().Letter()), 1);
    if (opened.result == kDiskInitOk)
        for (const DirFileEntry& entry : disk.GetFileEntryList())
            opened.names.emplace_back(entry.name, sizeof entry.name + sizeof entry.extension);
    disk.Release();
    return opened;
}

uint64_t FaultCard::RecordingDigest(int k) const
{
    const uint64_t digest = DigestRange(m_card.Image().Path(), m_card.FileStart(k), kRecordingFileLength);
    const uint8_t index = static_cast<uint8_t>(k - 1);
    return digest * 31 + m_card.LockByte(index) * 7 + m_card.Read(m_card.LockMapAddress() + 2u * index, 1)[0];
}

std::map<int, uint64_t> FaultCard::RecordingDigests() const
{
    std::map<int, uint64_t> digests;
    for (int k = 1; k <= m_gpsLogRecording; ++k)
        digests[k] = RecordingDigest(k);
    return digests;
}

}  // namespace faulttest
