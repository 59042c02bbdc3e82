#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>

#include "platform/core/CardFirstVolume.h"
#include "platform/core/CardLayoutCheck.h"

using namespace platform;

namespace {

using Sector = std::array<uint8_t, 512>;

void Put32(Sector& sector, size_t at, uint32_t value)
{
    std::memcpy(sector.data() + at, &value, sizeof value);
}

// A boot sector as the format writes it at sector 0: a jump, the card's total sector count in
// the word at byte 32, the signature.
Sector BootSector()
{
    Sector sector{};
    sector[0] = 0xEB;
    sector[1] = 0x3C;
    sector[2] = 0x90;
    Put32(sector, 32, 0x800000);
    sector[510] = 0x55;
    sector[511] = 0xAA;
    return sector;
}

// A master boot record whose first entry has the given state, type, start and length.
Sector MasterBootRecord(uint8_t state, uint8_t type, uint32_t first, uint32_t count)
{
    Sector sector{};
    sector[446] = state;
    sector[446 + 4] = type;
    Put32(sector, 446 + 8, first);
    Put32(sector, 446 + 12, count);
    sector[510] = 0x55;
    sector[511] = 0xAA;
    return sector;
}

}  // namespace

// Every reader and writer of the first volume takes its place from this one rule: the word at
// byte 32 tells a master boot record from a boot sector, and a record's first entry must start
// at the volume behind it.
TEST(CardFirstVolume, OneRuleForWhereTheFirstVolumeLies)
{
    const auto entryInBootSector = [] {
        Sector s = BootSector();
        s[446 + 4] = 0x06;  // looks like a partition entry, but this is a boot sector
        s[446 + 8] = 63;
        return s;
    };
    const auto jumpWithoutTotal = [] {
        Sector s = BootSector();
        Put32(s, 32, 0);  // a jump, but the word at byte 32 makes it a master boot record
        return s;
    };
    const auto unsigned0 = [] {
        Sector s = MasterBootRecord(0, 0x06, 1, 100);
        s[511] = 0;
        return s;
    };
    const struct {
        const char* what;
        Sector sector;
        bool signature;
        bool record;
        bool agrees;
        uint64_t offset;
        uint64_t length;
    } cases[] = {
        {"the format's boot sector", BootSector(), true, false, true, 0, 0},
        {"a boot sector with bytes like a partition entry", entryInBootSector(), true, false, true, 0, 0},
        {"a record naming sector 1", MasterBootRecord(0, 0x06, 1, 100), true, true, true, 512, 51200},
        {"an active record naming sector 1", MasterBootRecord(0x80, 0x0E, 1, 0x3BFFF), true, true, true, 512,
         0x3BFFFull * 512},
        {"a record naming sector 63", MasterBootRecord(0x80, 0x06, 63, 0x3BFC1), true, true, false, 512, 0},
        {"a record naming sector 0", MasterBootRecord(0, 0x06, 0, 100), true, true, false, 512, 0},
        {"a record whose first entry is empty", MasterBootRecord(0, 0, 0, 0), true, true, false, 512, 0},
        {"a record whose first entry has an unknown state", MasterBootRecord(0x12, 0x06, 1, 100), true, true, false,
         512, 0},
        {"a jump without the word at byte 32", jumpWithoutTotal(), true, true, false, 512, 0},
        {"no signature", unsigned0(), false, false, true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FirstVolumePlace place = LocateFirstVolume(c.sector.data());
        EXPECT_EQ(place.signature, c.signature);
        EXPECT_EQ(place.masterBootRecord, c.record);
        EXPECT_EQ(place.tableAgrees, c.agrees);
        EXPECT_EQ(place.offset, c.offset);
        EXPECT_EQ(place.length, c.length);
    }
}
