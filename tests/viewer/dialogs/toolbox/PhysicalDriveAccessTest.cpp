/*
 * Opens a simulated card by its volume name and checks that the volume, the physical drive behind
 * it and their sizes are reported together. FormattedImage lays out a sparse image through the
 * library so that there is a volume to find. PhysicalDriveAccess holds state between Open and
 * Close, and its disk size is 0 outside that span, while GetVolumeTotalBytes is static and needs
 * no Open.
 */
#include "dialogs/toolbox/PhysicalDriveAccess.h"
#include "dialogs/SourceSlots.h"

#include "FirstVolumeTemplate.h"
#include "support/card/SparseCardImage.h"
#include "support/LoadedLibrary.h"

#include <gtest/gtest.h>

namespace cardtools {
namespace {

using platform::RawDevice;

constexpr uint64_t kFourGiB = 4ull << 30;

// A card image given the recorder's layout.
class FormattedImage {
public:
    FormattedImage()
    {
        SourceSlots slots(Library());
        // Starts at 1 so that a format call which never writes the error cannot pass for a
        // success.
        int32_t error = 1;
        m_formatted = Library().WZ_DoFormat_IF(slots.Ensure(0), m_image.Drive(), kFirstVolumeTemplate,
                                               kFirstVolumeTemplateSize, nullptr, 0, &error) &&
                      error == 0;
    }
    // Must be checked before the image is used, because the constructor reports a failed format
    // only through this flag.
    bool Ready() const { return m_formatted; }
    const cardtest::SparseCardImage& Image() const { return m_image; }

private:
    cardtest::SparseCardImage m_image{kFourGiB};
    bool m_formatted = false;
};

TEST(PhysicalDriveAccessTest, OpensACardsVolumeAndItsDriveAndTellsTheirSizes)
{
    FormattedImage card;
    ASSERT_TRUE(card.Ready());
    // Open takes the letter with a colon, such as "E:"; the letter alone is refused, as the next
    // test shows.
    const std::u16string volume{static_cast<char16_t>(card.Image().Letter()), u':'};
    PhysicalDriveAccess access;
    EXPECT_EQ(access.GetDiskSize(), 0u);
    ASSERT_TRUE(access.Open(volume, RawDevice::kRead));
    EXPECT_TRUE(access.VolumeOpen());
    EXPECT_TRUE(access.PhysicalDriveOpen());
    EXPECT_EQ(access.GetDiskSize(), kFourGiB);

    // The recorder's first volume starts at the card's first sector and spans the card.
    EXPECT_EQ(PhysicalDriveAccess::GetVolumeTotalBytes(card.Image().Drive()), kFourGiB);
    access.Close();
    EXPECT_FALSE(access.VolumeOpen());
    EXPECT_FALSE(access.PhysicalDriveOpen());
    EXPECT_EQ(access.GetDiskSize(), 0u);
}

TEST(PhysicalDriveAccessTest, ADriveThatIsNotThereOpensNothing)
{
    PhysicalDriveAccess access;
    // An empty name, an absent drive, a letter without its colon and a drive name with a stray
    // trailing character. One object serves all four, so a failed Open must leave nothing behind
    // for the next.
    for (const char16_t* volume : {u"", u"Z:", u"E", u"PhysicalDrive0x"}) {
        EXPECT_FALSE(access.Open(volume, RawDevice::kRead));
        EXPECT_FALSE(access.VolumeOpen());
        EXPECT_FALSE(access.PhysicalDriveOpen());
        EXPECT_EQ(access.GetDiskSize(), 0u);
    }
    for (const char16_t* root : {u"", u"Z:\\", u"\\"})
        EXPECT_EQ(PhysicalDriveAccess::GetVolumeTotalBytes(root), 0u);
}

}  // namespace
}  // namespace cardtools
