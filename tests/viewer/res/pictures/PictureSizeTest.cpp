// Every picture the viewer's windows load exists, with the size and frames its window expects.
#include "PictureFixtures.h"

#include "platform/ui/IconLoad.h"

#include <algorithm>

namespace {

struct Expected {
    int id;
    int width;
    int height;
    const char* what;
};

// Pictures whose size the windows state or copy at a fixed size.
const Expected kFixedSizes[] = {
    {200, 36, 24, "GPS on"},         {201, 36, 24, "GPS off"},
    {308, 17, 24, "output 1 off"},   {309, 17, 24, "output 1 on"},
    {247, 24, 24, "no position"},    {248, 24, 24, "north"},
    {249, 24, 24, "north-east"},     {250, 24, 24, "east"},
    {251, 24, 24, "south-east"},     {252, 24, 24, "south"},
    {253, 24, 24, "south-west"},     {254, 24, 24, "west"},
    {255, 24, 24, "north-west"},     {296, 290, 290, "map logo"},
    {313, 290, 290, "map offline"},  {205, 320, 160, "splash"},
    {277, 200, 44, "scale level 0"}, {223, 200, 44, "scale level 1"},
    {276, 200, 44, "scale level 2"}, {311, 200, 44, "scale level 3"},
    {295, 11, 11, "star marker"},    {306, 11, 11, "cross marker"},
    {165, 16 * 8, 16, "list icons"}, {310, 16 * 4, 16, "axis switches"},
    {190, 74, 13, "volume channel"}, {191, 74, 13, "volume channel, active"},
};

TEST(PictureSizeTest, PicturesOfFixedSizeHaveIt)
{
    for (const Expected& expected : kFixedSizes) {
        SCOPED_TRACE(expected.what);
        const auto bitmap = Picture(expected.id);
        ASSERT_TRUE(bitmap) << expected.id;
        EXPECT_EQ(bitmap->Width(), expected.width) << expected.id;
        EXPECT_EQ(bitmap->Height(), expected.height) << expected.id;
    }
}

// Button strips: four frames each; the layout places each group at a fixed step, so a frame
// must fit its step and its row.
struct StripGroup {
    const char* place;
    std::vector<int> ids;
    int maxWidth;    // the step between neighbours
    int maxHeight;   // the room of the row
    bool oneHeight;  // a row of buttons that must line up
};

const StripGroup kStripGroups[] = {
    // Bottom rows: 45 pixels apart, 40 pixels above the body's bottom edge.
    {"bottom rows",
     {149, 152, 153, 154, 159, 160, 161, 162, 189, 195, 196, 198,
      204, 225, 226, 246, 256, 257, 258, 292, 293, 304, 1005},
     45,
     40,
     true},
    // Title bar: 25 pixels apart from y = 1, above the video at y = 30.
    {"title bar", {151, 155, 280, 281}, 25, 28, true},
    // View sizes: 25 pixels apart, 16 pixels above the video.
    {"view sizes", {177, 178, 179}, 25, 16, true},
    // Speed units beside the GPS read-out, and the window toggles.
    {"title tools", {202, 203, 224}, 48, 28, false},
};

TEST(PictureSizeTest, StripsHoldFourFramesThatFitTheirPlace)
{
    for (const StripGroup& group : kStripGroups) {
        SCOPED_TRACE(group.place);
        int rowHeight = 0;
        for (int id : group.ids) {
            const auto strip = Picture(id);
            ASSERT_TRUE(strip) << id;
            EXPECT_EQ(strip->Width() % 4, 0) << id;
            EXPECT_LE(strip->Width() / 4, group.maxWidth) << id;
            EXPECT_LE(strip->Height(), group.maxHeight) << id;
            rowHeight = rowHeight ? rowHeight : strip->Height();
            if (group.oneHeight) {
                EXPECT_EQ(strip->Height(), rowHeight) << id << ": one height for the whole row";
            }
        }
    }
}

TEST(PictureSizeTest, BackgroundCoversTheLargestBody)
{
    // The large display: the video (1280 x 720) plus 9 pixels across, plus the slider (11) and
    // 73 pixels down; the grid modes are smaller (936 + 212 by at most 803).
    const auto background = Picture(148);
    ASSERT_TRUE(background);
    EXPECT_GE(background->Width(), 1280 + 9);
    EXPECT_GE(background->Height(), 720 + 11 + 73);
}

TEST(PictureSizeTest, SliderPicturesFitTheirTracks)
{
    // Position slider: 11 pixels high, as wide as the widest video (1280).
    for (int id : {341, 343, 344, 346}) {
        const auto channel = Picture(id);
        ASSERT_TRUE(channel) << id;
        EXPECT_GE(channel->Width(), 1280) << id;
        EXPECT_EQ(channel->Height(), 11) << id;
    }
    // Thumbs fit inside their tracks; an active picture has its normal one's size.
    const std::pair<int, int> pairs[] = {{347, 348}, {192, 194}, {341, 344}, {343, 346}, {190, 191}};
    const int trackHeight[] = {11, 13, 11, 11, 13};
    for (size_t i = 0; i < std::size(pairs); ++i) {
        const auto normal = Picture(pairs[i].first);
        const auto active = Picture(pairs[i].second);
        ASSERT_TRUE(normal && active) << pairs[i].first;
        EXPECT_EQ(normal->Width(), active->Width()) << pairs[i].first;
        EXPECT_EQ(normal->Height(), active->Height()) << pairs[i].first;
        EXPECT_LE(normal->Height(), trackHeight[i]) << pairs[i].first;
    }
}

TEST(PictureSizeTest, IconsHoldTheSizesTheWindowsAskFor)
{
    EnsureViewerPictures();
    const struct {
        int id;
        std::vector<int> sizes;
    } icons[] = {{133, {16, 32, 64}}, {191, {16}}};
    for (const auto& icon : icons) {
        const platform::HICON handle = platform::LoadIcon(icon.id);
        ASSERT_NE(handle, nullptr) << icon.id;
        for (int size : icon.sizes) {
            const auto& images = handle->Images();
            EXPECT_TRUE(
                std::any_of(images.begin(), images.end(),
                            [&](const auto& image) { return image->Width() == size && image->Height() == size; }))
                << icon.id << " at " << size;
        }
    }
}

}  // namespace
