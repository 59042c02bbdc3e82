#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>

#include "platform/core/CardBootSectors.h"

using namespace platform;

namespace {

using Sector = std::array<uint8_t, 512>;

constexpr uint64_t kSectorOne = 512;

Sector Signed(Sector sector)
{
    sector[510] = 0x55;
    sector[511] = 0xAA;
    return sector;
}

// A boot sector with its file system's text at `at` and a total sector count at byte 32, so that
// as sector 0 it is the first volume's own boot sector.
Sector BootSector(size_t at, const char* text)
{
    Sector sector{};
    std::memcpy(sector.data() + at, text, std::strlen(text));
    sector[32] = 0x80;
    return Signed(sector);
}

Sector Unsigned(Sector sector)
{
    sector[511] = 0;
    return sector;
}

// A card by its sectors; an address it lacks cannot be read.
using Card = std::map<uint64_t, Sector>;

// A card without partition table: the first volume is sector 0.
Card PlainCard()
{
    return {{0, BootSector(54, "FAT16")}, {VBR_START_ADDR, BootSector(82, "VADO ")}};
}

// A card whose sector 0 is a master boot record: the first volume is sector 1.
Card RecordCard()
{
    Card card = PlainCard();
    card[kSectorOne] = card[0];
    card[0] = Signed(Sector{});
    return card;
}

Card Changed(Card card, uint64_t address, const std::function<Sector(const Sector&)>& change)
{
    card[address] = change(card[address]);
    return card;
}

Card Without(Card card, uint64_t address)
{
    card.erase(address);
    return card;
}

Sector NoKind(const Sector& sector)
{
    Sector changed = sector;
    std::memset(changed.data() + 54, 'X', 5);
    std::memset(changed.data() + 82, 'X', 5);
    return changed;
}

}  // namespace

// The reader and the layout check take a card's boot sectors by this one test: the first test
// that fails is the fault, a kind before its signature, the first volume before the data
// partition.
TEST(CardBootSectors, TheFirstFailingTestIsTheFault)
{
    const struct {
        const char* name;
        Card card;
        CardBootFault fault;
    } cases[] = {
        {"plain card", PlainCard(), CardBootFault::None},
        {"card with master boot record", RecordCard(), CardBootFault::None},
        {"sector 0 unreadable", Without(PlainCard(), 0), CardBootFault::Sector0Unreadable},
        {"sector 0 unsigned", Changed(PlainCard(), 0, Unsigned), CardBootFault::Sector0Signature},
        {"sector 1 unreadable", Without(RecordCard(), kSectorOne), CardBootFault::FirstVolumeUnreadable},
        {"first volume of no kind", Changed(PlainCard(), 0, NoKind), CardBootFault::FirstVolumeKind},
        {"first volume unsigned", Changed(RecordCard(), kSectorOne, Unsigned), CardBootFault::FirstVolumeSignature},
        {"first volume of no kind, unsigned",
         Changed(RecordCard(), kSectorOne, [](const Sector& s) { return Unsigned(NoKind(s)); }),
         CardBootFault::FirstVolumeKind},
        {"data partition unreadable", Without(PlainCard(), VBR_START_ADDR), CardBootFault::DataPartitionUnreadable},
        {"data partition of no kind", Changed(PlainCard(), VBR_START_ADDR, NoKind), CardBootFault::DataPartitionKind},
        {"data partition unsigned", Changed(PlainCard(), VBR_START_ADDR, Unsigned),
         CardBootFault::DataPartitionSignature},
        {"data partition of no kind, unsigned",
         Changed(PlainCard(), VBR_START_ADDR, [](const Sector& s) { return Unsigned(NoKind(s)); }),
         CardBootFault::DataPartitionKind},
        {"both broken", Changed(Changed(PlainCard(), 0, NoKind), VBR_START_ADDR, NoKind),
         CardBootFault::FirstVolumeKind},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = [&c](uint64_t address, uint8_t* sector) {
            const auto found = c.card.find(address);
            if (found == c.card.end())
                return false;
            std::memcpy(sector, found->second.data(), found->second.size());
            return true;
        };
        Sector sector0{};
        read(0, sector0.data());
        Sector first{};
        Sector data{};
        CardBootSectors sectors{first.data(), data.data()};
        EXPECT_EQ(TestCardBootSectors(read, sector0.data(), &sectors), c.fault);
        if (c.fault == CardBootFault::None) {
            EXPECT_EQ(sectors.firstVolumeKind, FatKind::Fat12or16);
            EXPECT_EQ(sectors.dataPartitionKind, FatKind::Fat32);
            EXPECT_EQ(first, c.card.at(c.card.count(kSectorOne) ? kSectorOne : 0));
        }
    }
}

// A kind is recorded as soon as its sector is read and kept where the test stops before it.
TEST(CardBootSectors, KindsAreSetAsTheSectorsAreRead)
{
    const Card card = Changed(PlainCard(), VBR_START_ADDR, Unsigned);
    const auto read = [&card](uint64_t address, uint8_t* sector) {
        std::memcpy(sector, card.at(address).data(), 512);
        return true;
    };
    Sector first{};
    Sector data{};
    CardBootSectors sectors{first.data(), data.data(), FatKind::Fat32, FatKind::Unknown};
    EXPECT_EQ(TestCardBootSectors(read, card.at(0).data(), &sectors), CardBootFault::DataPartitionSignature);
    EXPECT_EQ(sectors.firstVolumeKind, FatKind::Fat12or16);
    EXPECT_EQ(sectors.dataPartitionKind, FatKind::Fat32);

    const Card blank = Changed(PlainCard(), 0, NoKind);
    const auto readBlank = [&blank](uint64_t address, uint8_t* sector) {
        std::memcpy(sector, blank.at(address).data(), 512);
        return true;
    };
    CardBootSectors kept{first.data(), data.data(), FatKind::Fat32, FatKind::Fat12or16};
    EXPECT_EQ(TestCardBootSectors(readBlank, blank.at(0).data(), &kept), CardBootFault::FirstVolumeKind);
    EXPECT_EQ(kept.firstVolumeKind, FatKind::Unknown);
    EXPECT_EQ(kept.dataPartitionKind, FatKind::Fat12or16);
}
