#include "../toolbox/ToolBoxFixture.h"

#include "card/CardLayout.h"
#include "support/card/FormattedCard.h"
#include "support/card/PartitionedCard.h"
#include "support/card/SparseCardImage.h"
#include "support/ToolRun.h"

#include "platform/core/CardRootFile.h"
#include "platform/core/FatRootDirectory.h"
#include "platform/core/RawDevice.h"
#include "platform/core/DriveTable.h"
#include "platform/core/SystemError.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Window.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

// The first volume's root files go through the card-write guard: the device setting file that
// the ToolBox's Apply writes, and every other file the writer puts there. A card whose layout is
// damaged, whose first volume's chains are broken or meet, or whose first volume has no room
// before the first firmware slot is refused and not one byte of it changes.

namespace cardtools {
namespace {

using namespace platform;

constexpr char kSettingFile[] = "pvx1100.qmz";
constexpr uint32_t kFat16End = 0xFFFF;

// The first volume of a card image as its boot sector lays it out, with its FAT and root
// directory read and written in place (both FAT copies alike).
class FirstVolumeImage {
public:
    explicit FirstVolumeImage(const cardtest::SparseCardImage& card) : m_card(card)
    {
        const std::vector<uint8_t> boot = card.Read(0, 512);
        m_clusterBytes = boot[13] * 512u;
        m_reserved = cardtest::Le16(boot, 14);
        m_fatCount = boot[16];
        m_fatBytes = cardtest::Le16(boot, 22) * 512u;
        const uint32_t rootBytes = cardtest::Le16(boot, 17) * 32u;
        m_rootOffset = m_reserved * 512ull + m_fatCount * uint64_t{m_fatBytes};
        m_dataOffset = m_rootOffset + rootBytes;
        m_fat = card.Read(m_reserved * 512ull, m_fatBytes);
        m_root = card.Read(m_rootOffset, rootBytes);
    }

    uint16_t Next(uint32_t cluster) const { return cardtest::Le16(m_fat, cluster * 2); }
    void Link(uint32_t cluster, uint16_t next)
    {
        m_fat[cluster * 2] = static_cast<uint8_t>(next);
        m_fat[cluster * 2 + 1] = static_cast<uint8_t>(next >> 8);
    }
    // The first cluster of the first file at the root (the program copy of a made card).
    uint16_t FirstFileCluster() const
    {
        for (size_t at = 0; at < m_root.size() && m_root[at] != 0; at += 32)
            if (m_root[at] != 0xE5 && (m_root[at + 11] & 0x3F) != 0x0F && (m_root[at + 11] & 0x18) == 0 &&
                cardtest::Le16(m_root, at + 26) != 0)
                return cardtest::Le16(m_root, at + 26);
        return 0;
    }
    void AddEntry(const char (&shortName)[12], uint16_t cluster, uint32_t length)
    {
        size_t at = 0;
        while (m_root[at] != 0 && m_root[at] != 0xE5)
            at += 32;
        std::memset(m_root.data() + at, 0, 32);
        std::memcpy(m_root.data() + at, shortName, 11);
        m_root[at + 11] = 0x20;
        m_root[at + 26] = static_cast<uint8_t>(cluster);
        m_root[at + 27] = static_cast<uint8_t>(cluster >> 8);
        std::memcpy(m_root.data() + at + 28, &length, 4);
    }
    // The clusters that lie wholly in front of the first firmware slot end here.
    uint32_t ClustersBeforeSlotA() const
    {
        return static_cast<uint32_t>((kFirmwareSlotA - m_dataOffset) / m_clusterBytes) + 2;
    }
    uint32_t FatEntries() const { return m_fatBytes / 2; }
    uint32_t ClusterBytes() const { return m_clusterBytes; }
    void Store() const
    {
        for (uint32_t copy = 0; copy < m_fatCount; ++copy)
            m_card.Write(m_reserved * 512ull + copy * uint64_t{m_fatBytes}, m_fat);
        m_card.Write(m_rootOffset, m_root);
    }

private:
    const cardtest::SparseCardImage& m_card;
    uint32_t m_clusterBytes = 0;
    uint32_t m_reserved = 0;
    uint32_t m_fatCount = 0;
    uint32_t m_fatBytes = 0;
    uint64_t m_rootOffset = 0;
    uint64_t m_dataOffset = 0;
    std::vector<uint8_t> m_fat;
    std::vector<uint8_t> m_root;
};

// Every free cluster in front of the first firmware slot goes to one file: the FAT still names a
// free cluster, the one that lies at the slot.
void FillFirstVolume(const cardtest::SparseCardImage& card)
{
    FirstVolumeImage volume(card);
    ASSERT_GT(volume.FatEntries(), volume.ClustersBeforeSlotA()) << "the FAT names a cluster at slot A";
    std::vector<uint16_t> free;
    for (uint32_t c = 2; c < volume.ClustersBeforeSlotA(); ++c)
        if (volume.Next(c) == 0)
            free.push_back(static_cast<uint16_t>(c));
    ASSERT_FALSE(free.empty());
    for (size_t i = 0; i < free.size(); ++i)
        volume.Link(free[i], i + 1 < free.size() ? free[i + 1] : kFat16End);
    volume.AddEntry("FILL    BIN", free.front(), static_cast<uint32_t>(free.size() * volume.ClusterBytes()));
    volume.Store();
}

// The device setting file's entry points into the program copy's chain, at its second cluster.
void CrossLinkSettingFile(const cardtest::SparseCardImage& card)
{
    FirstVolumeImage volume(card);
    const uint16_t program = volume.FirstFileCluster();
    ASSERT_NE(program, 0);
    const uint16_t second = volume.Next(program);
    ASSERT_GE(second, 2) << "the program copy spans more than one cluster";
    ASSERT_LT(second, 0xFFF8);
    volume.AddEntry("PVX1100 QMZ", second, 60);
    volume.Store();
}

// The data partition's boot sector with no reserved sectors: the layout check refuses it.
void ZeroReservedSectors(const cardtest::SparseCardImage& card)
{
    card.Write(VBR_START_ADDR + 14, {0, 0});
}

// A master boot record in sector 0 and the first volume moved to sector 1 behind it, the
// record's first entry naming sector 63: the system would show another volume than the one the
// reader takes.
void PartitionTableNamingSector63(const cardtest::SparseCardImage& card)
{
    cardtest::PartitionFirstVolume(card.Path(), 63);
}

// The same record naming the volume at sector 1, but for 64 sectors: the partition ends long
// before the volume its boot sector describes, and a file written by the volume's own size would
// land past the partition's end.
void PartitionShorterThanTheFirstVolume(const cardtest::SparseCardImage& card)
{
    cardtest::PartitionFirstVolume(card.Path(), 1);
    card.Write(446 + 12, {64, 0, 0, 0});
}

// The recorder's data partition: the second recording's chain in the FAT loops back into itself
// (its cluster 4200 naming 4100).
void RecordingChainLoopingBack(const cardtest::SparseCardImage& card)
{
    const std::vector<uint8_t> boot = card.Read(VBR_START_ADDR, 512);
    card.Write(VBR_START_ADDR + cardtest::Le16(boot, 14) * 512ull + 4200 * 4, {0x04, 0x10, 0, 0});
}

// One byte of the first volume's label changed: the card is no longer in the recorder's format.
void LabelChanged(const cardtest::SparseCardImage& card)
{
    card.Write(43, {'X'});
}

// The user's everyday card: one plain FAT32 volume after the format's removal, the recorder's old
// sectors still in its free space.
void PlainFat32Volume(const cardtest::SparseCardImage& card)
{
    ASSERT_EQ(testsupport::RunTool("ondra-card", "unformat " + card.Path()).status, 0);
}

constexpr char16_t kNotFormatted[] = u"Disk not formatted !!";

struct Damage {
    const char* what;
    void (*make)(const cardtest::SparseCardImage&);
    CardLayoutFault fault;
    uint32_t error;
    const char16_t* message;  // the ToolBox's, the drive letter in place of %c
};

const Damage kDamages[] = {
    {"first volume full up to slot A", FillFirstVolume, CardLayoutFault::None, kErrorDiskFull,
     u"Make sure the disk capacity is adequate !!"},
    {"data partition without reserved sectors", ZeroReservedSectors, CardLayoutFault::BootSector, kErrorDiskCorrupt,
     u"The card in drive %c: could not be read: a boot sector is damaged."},
    {"setting file's entry inside the program copy's chain", CrossLinkSettingFile, CardLayoutFault::FileTable,
     kErrorDiskCorrupt, u"The card in drive %c: could not be read: its file table is damaged."},
    {"partition table naming another first volume", PartitionTableNamingSector63, CardLayoutFault::PartitionTable,
     kErrorDiskCorrupt, u"The card in drive %c: could not be read: its partition table is damaged."},
    {"first partition shorter than the first volume", PartitionShorterThanTheFirstVolume,
     CardLayoutFault::PartitionTable, kErrorDiskCorrupt,
     u"The card in drive %c: could not be read: its partition table is damaged."},
    {"a recording's chain looping back", RecordingChainLoopingBack, CardLayoutFault::FileTable, kErrorDiskCorrupt,
     u"The card in drive %c: could not be read: its file table is damaged."},
    {"the first volume's label changed", LabelChanged, CardLayoutFault::NotRecorderCard, kErrorDiskCorrupt,
     kNotFormatted},
    {"a plain FAT32 volume", PlainFat32Volume, CardLayoutFault::NotRecorderCard, kErrorDiskCorrupt, kNotFormatted},
};

std::u16string Named(const char16_t* message, char letter)
{
    std::u16string text = message;
    const size_t at = text.find(u"%c");
    if (at != std::u16string::npos)
        text.replace(at, 2, 1, static_cast<char16_t>(letter));
    return text;
}

// A 4 GiB card made by the card tool (the recorder's layout, the tool's program copy on the
// first volume), its drive the only one the ToolBox lists.
class CardRootFileGuardTest : public ToolBoxTest {
protected:
    void SetUp() override
    {
        ToolBoxTest::SetUp();
        std::filesystem::remove(m_card.Path());
        ASSERT_EQ(testsupport::RunTool("ondra-card", "make " + m_card.Path() + " 4G").status, 0);
    }
    void Open()
    {
        DriveInfo drive;
        drive.letter = m_card.Letter();
        drive.type = DriveType::Removable;
        m_dialog.SetDriveSource([drive] { return std::vector<DriveInfo>{drive}; });
        Show(m_dialog);
    }
    std::vector<uint8_t> SlotA() const { return m_card.Read(kFirmwareSlotA, 512); }

    cardtest::SparseCardImage m_card{cardtest::kFourGiB, "recorder.img"};
    CFormatDlg m_dialog{m_app, m_host};
};

TEST_F(CardRootFileGuardTest, ASoundCardTakesTheSettingFileInsideItsFirstVolume)
{
    const std::vector<uint8_t> slot = SlotA();
    Open();
    Click(m_dialog, CFormatDlg::kSaveSettingFile);
    EXPECT_EQ(Messages(), std::vector<std::u16string>{u"Device setting finished !!"});
    std::vector<uint8_t> file;
    ASSERT_TRUE(ReadCardRootFile(m_card.Letter(), kSettingFile, SIZE_MAX, file));
    EXPECT_EQ(file.size(), 60u);
    EXPECT_EQ(SlotA(), slot);

    // Written again, the file takes its own clusters back and the program copy stays readable.
    const std::vector<uint8_t> bytes(40000, 0x5A);
    ASSERT_TRUE(WriteCardRootFile(m_card.Letter(), kSettingFile, bytes.data(), bytes.size()));
    ASSERT_TRUE(ReadCardRootFile(m_card.Letter(), kSettingFile, SIZE_MAX, file));
    EXPECT_EQ(file, bytes);
    ASSERT_TRUE(ReadCardRootFile(m_card.Letter(), "ondra-card", SIZE_MAX, file));
    EXPECT_EQ(file.size(), std::filesystem::file_size(std::string(ONDRA_BIN_DIR) + "/ondra-card"));
    EXPECT_EQ(SlotA(), slot);
}

// Behind a partition table whose first entry names the moved volume, Apply writes the setting
// file into the volume at sector 1, where the reader, the tool's listing and the system's view
// of the partition all find it; nothing outside the first volume changes.
TEST_F(CardRootFileGuardTest, ApplyBehindAPartitionTableWritesWhereTheReaderLooks)
{
    cardtest::PartitionFirstVolume(m_card.Path(), 1);
    const std::vector<uint8_t> data = m_card.Read(kFirmwareSlotA, 2 * 512);
    const std::vector<uint8_t> dataPartition = m_card.Read(VBR_START_ADDR, 512);
    Open();
    Click(m_dialog, CFormatDlg::kSaveSettingFile);
    EXPECT_EQ(Messages(), std::vector<std::u16string>{u"Device setting finished !!"});
    std::vector<uint8_t> file;
    ASSERT_TRUE(ReadCardRootFile(m_card.Letter(), kSettingFile, SIZE_MAX, file));
    EXPECT_EQ(file.size(), 60u);
    const auto card = RawDevice::OpenPhysical(m_card.PhysicalNumber(), RawDevice::kRead);
    ASSERT_NE(card, nullptr);
    const auto behindRecord = FatRootDirectory::Open(*card, 512);
    ASSERT_NE(behindRecord, nullptr);
    std::vector<uint8_t> found;
    ASSERT_TRUE(behindRecord->ReadFile(kSettingFile, SIZE_MAX, found));
    EXPECT_EQ(found, file);
    const testsupport::ToolRun info = testsupport::RunTool("ondra-card", "info " + m_card.Path());
    EXPECT_NE(info.output.find("  pvx1100.qmz  60 bytes"), std::string::npos) << info.output;
    EXPECT_EQ(m_card.Read(kFirmwareSlotA, 2 * 512), data);
    EXPECT_EQ(m_card.Read(VBR_START_ADDR, 512), dataPartition);
}

TEST_F(CardRootFileGuardTest, TheWriterRefusesADamagedOrFullCardAndWritesNothing)
{
    const std::vector<uint8_t> bytes(60, 0x11);
    for (const Damage& damage : kDamages) {
        std::filesystem::remove(m_card.Path());
        ASSERT_EQ(testsupport::RunTool("ondra-card", "make " + m_card.Path() + " 4G").status, 0);
        damage.make(m_card);
        const std::string before = m_card.Snapshot();
        CardLayoutFault fault = CardLayoutFault::PartitionTable;
        EXPECT_FALSE(WriteCardRootFile(m_card.Letter(), kSettingFile, bytes.data(), bytes.size(), &fault))
            << damage.what;
        EXPECT_EQ(LastError(), damage.error) << damage.what;
        EXPECT_EQ(fault, damage.fault) << damage.what;
        EXPECT_EQ(m_card.Snapshot(), before) << damage.what;
    }
}

TEST_F(CardRootFileGuardTest, ApplyOnADamagedOrFullCardSaysSoAndWritesNothing)
{
    Open();
    for (const Damage& damage : kDamages) {
        std::filesystem::remove(m_card.Path());
        ASSERT_EQ(testsupport::RunTool("ondra-card", "make " + m_card.Path() + " 4G").status, 0);
        damage.make(m_card);
        const std::string before = m_card.Snapshot();
        const size_t shown = Messages().size();
        Click(m_dialog, CFormatDlg::kSaveSettingFile);
        ASSERT_EQ(Messages().size(), shown + 1) << damage.what;
        EXPECT_EQ(Messages().back(), Named(damage.message, m_card.Letter())) << damage.what;
        EXPECT_EQ(m_card.Snapshot(), before) << damage.what;
    }
}

// A card not in the recorder's format takes no write from the ToolBox: Apply, the device
// settings, the time zone, the password, the speed test and the firmware upload each say what
// the card's opening says, and not one byte of the card changes.
TEST_F(CardRootFileGuardTest, EveryWriteOfTheToolBoxRefusesACardNotInTheRecordersFormat)
{
    const std::string firmware = m_dir.File("fw.bin");
    std::string image(700000, '\1');
    image.replace(0, 6, "WZBOOT");
    std::ofstream(firmware, std::ios::binary) << image;
    for (const auto make : {LabelChanged, PlainFat32Volume}) {
        std::filesystem::remove(m_card.Path());
        ASSERT_EQ(testsupport::RunTool("ondra-card", "make " + m_card.Path() + " 4G").status, 0);
        make(m_card);
        const std::string before = m_card.Snapshot();
        CFormatDlg dialog(m_app, m_host);
        DriveInfo drive;
        drive.letter = m_card.Letter();
        drive.type = DriveType::Removable;
        dialog.SetDriveSource([drive] { return std::vector<DriveInfo>{drive}; });
        Show(dialog);
        const size_t shown = Messages().size();
        for (const int button : {CFormatDlg::kSaveSettingFile, CFormatDlg::kDeviceApply, CFormatDlg::kTimeZoneApply})
            Click(dialog, button);
        for (const int edit : {CFormatDlg::kNewPasswordEdit, CFormatDlg::kConfirmPasswordEdit})
            for (const char16_t c : std::u16string(u"abc"))
                SendMessage(dialog.GetDlgItem(edit), WM_CHAR, c, 0);
        Click(dialog, CFormatDlg::kApplyPassword);
        Click(dialog, CFormatDlg::kSpeedTestButton);
        ASSERT_TRUE(uitest::PumpUntil([&] { return !dialog.JobRunning(); }));
        EXPECT_EQ(Messages().size(), shown + 5);
        m_backend->QueueMessageBoxAnswer(IDYES);
        m_backend->SetFileChooserScript([&firmware](const FileChooserRequest&, FileChooserResult* result) {
            result->path = ToUtf16(firmware);
            return true;
        });
        Click(dialog, CFormatDlg::kFirmwareButton);
        const std::vector<std::u16string> all = Messages();
        const std::vector<std::u16string> told(all.begin() + static_cast<std::ptrdiff_t>(shown), all.end());
        const std::vector<std::u16string> expected = {
            kNotFormatted, kNotFormatted, kNotFormatted,
            kNotFormatted, kNotFormatted, u"Are you sure you want to upload the firmware to the SD card?",
            kNotFormatted};
        EXPECT_EQ(told, expected);
        EXPECT_EQ(m_card.Snapshot(), before) << "the card changed";
        if (IsWindowVisible(dialog.Handle()))
            SendMessage(dialog.Handle(), WM_CLOSE, 0, 0);
        dialog.RunModalLoop();
    }
}

}  // namespace
}  // namespace cardtools
