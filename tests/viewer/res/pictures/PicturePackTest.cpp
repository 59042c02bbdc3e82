// The pack that carries the pictures: read whole when sound, refused where it is damaged.
#include "res/pictures/PicturePack.h"
#include "res/pictures/ViewerPictures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace pictures;

namespace {

// Writes the low byte first, so 148 goes out as the bytes 148, 0, 0, 0. The damage offsets further
// down rely on this order.
void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// A pack of a 3-byte bitmap (padded) and a 4-byte icon.
std::vector<uint8_t> SmallPack()
{
    std::vector<uint8_t> pack(kPackMagic, kPackMagic + sizeof kPackMagic);
    Put32(pack, 0);
    Put32(pack, 148);
    Put32(pack, 3);
    // The closing zero fills the data up to four bytes but is not counted in the size of 3, so the
    // next header starts at offset 20.
    pack.insert(pack.end(), {'a', 'b', 'c', 0});
    Put32(pack, 1);
    Put32(pack, 133);
    Put32(pack, 4);
    pack.insert(pack.end(), {'w', 'x', 'y', 'z'});
    return pack;
}

std::vector<PackEntry> Read(const std::vector<uint8_t>& pack, bool* sound)
{
    // Entries are collected as they are handed over, so those reported before a refusal are still
    // returned beside the false result.
    std::vector<PackEntry> entries;
    *sound = ReadPicturePack(pack.data(), pack.size(), [&](const PackEntry& entry) { entries.push_back(entry); });
    return entries;
}

TEST(PicturePackTest, ReadsEveryEntryOfASoundPack)
{
    const auto pack = SmallPack();
    bool sound = false;
    const auto entries = Read(pack, &sound);
    EXPECT_TRUE(sound);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].kind, PackKind::Bitmap);
    EXPECT_EQ(entries[0].id, 148);
    // Built from the stated size, so a padding byte counted as data would make this fail. The
    // second entry's id in turn shows that the padding was skipped.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entries[0].data), entries[0].size), "abc");
    EXPECT_EQ(entries[1].kind, PackKind::Icon);
    EXPECT_EQ(entries[1].id, 133);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entries[1].data), entries[1].size), "wxyz");
}

TEST(PicturePackTest, RefusesDamageAndKeepsWhatCameBefore)
{
    // Offsets into the 36-byte pack: the magic takes 0 to 3, the first entry 4 to 19, the second
    // header 20 to 31 and its data 32 to 35. Changing byte 28 turns the length 4 into 64, and
    // cutting at 34 leaves two of the icon's four bytes. In these cases the first entry has
    // already been read.
    const struct {
        const char* damage;
        size_t offset;  // byte to change, or the size to cut the pack to
        int value;      // new byte value; -1 cuts
        size_t entriesRead;
    } cases[] = {
        {"wrong magic", 0, 'X', 0},         {"unknown kind", 20, 7, 1},          {"length past the end", 28, 0x40, 1},
        {"cut inside a header", 24, -1, 1}, {"cut inside the bytes", 34, -1, 1}, {"empty", 0, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        auto pack = SmallPack();
        if (c.value < 0)
            pack.resize(c.offset);
        else
            pack[c.offset] = static_cast<uint8_t>(c.value);
        // Starts as true, so the false expected below must come from the reader.
        bool sound = true;
        EXPECT_EQ(Read(pack, &sound).size(), c.entriesRead);
        EXPECT_FALSE(sound);
    }
}

TEST(PicturePackTest, TheCarriedPackIsSound)
{
    const PictureBytes pack = ViewerPicturePack();
    int entries = 0;
    EXPECT_TRUE(ReadPicturePack(pack.data, pack.size, [&](const PackEntry&) { ++entries; }));
    EXPECT_GT(entries, 0);
}

}  // namespace
