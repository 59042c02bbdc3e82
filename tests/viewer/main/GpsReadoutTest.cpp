/*
 * Checks how a GPS sample becomes the read-out's texts, dial digits, colours and heading picture.
 * The free functions are tried first with bare numbers; the dial is fed from the speed text rather
 * than from the speed. The fixture then passes whole samples through SetTexts and looks at what
 * the read-out carries from one sample to the next, so the order of calls within those tests
 * matters. Highlight and freshness are such kept state too, and each has its own sequence below.
 */
#include "main/GpsReadout.h"
#include "main/GpsReadoutTexts.h"

#include <gtest/gtest.h>

#include <limits>

// The GPS read-out's texts, its speed digits, its highlight and its heading picture.

namespace {

using namespace GpsReadoutTexts;

// Fills the entry by position, so the arguments must keep the order of _GpsValEntry's fields. A
// case without a fix passes valid as 0 and leaves the other numbers plausible, so that the flag
// alone decides the result.
_GpsValEntry Sample(double latitude, double longitude, double speed, double direction, uint8_t valid = 1)
{
    return _GpsValEntry{1, valid, latitude, longitude, speed, direction};
}

TEST(GpsReadoutTexts, PositionsCarryTheirSignAndTheLetterOfTheirSide)
{
    // The minus sign stays although the letter already names the side, and the padding spaces
    // belong to the text that is compared.
    EXPECT_EQ(LatitudeText(-35.5), u"-35.5000 S        ");
    EXPECT_EQ(LatitudeText(35.25), u"35.2500 N        ");
    EXPECT_EQ(LongitudeText(139.69171), u"139.6917 E      ");
    EXPECT_EQ(LongitudeText(-0.5), u"-0.5000 W      ");
}

TEST(GpsReadoutTexts, SpeedsInTheUnitAskedForAndBrokenSpeedsNotAtAll)
{
    struct Case {
        double kmh;
        int unit;
        std::optional<std::u16string> text;
        const char16_t* dial;
    };
    // The limit applies to the converted value: 1500 km/h is refused in km/h but gives 932.1 in
    // mph. The dial cuts the decimals off the finished text, so 999.9 reads 999, while 5.96 has
    // already become 6.0 in the text and reads 006.
    const Case cases[] = {
        {100.0, kUnitMph, u"62.1      ", u"062"},   {100.0, kUnitKmh, u"100.0      ", u"100"},
        {5.96, kUnitKmh, u"6.0      ", u"006"},     {999.9, kUnitKmh, u"999.9      ", u"999"},
        {1000.0, kUnitKmh, std::nullopt, nullptr},  {1500.0, kUnitKmh, std::nullopt, nullptr},
        {1500.0, kUnitMph, u"932.1      ", u"932"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kmh << " unit " << c.unit);
        const auto text = SpeedText(c.kmh, c.unit);
        EXPECT_EQ(text, c.text);
        // Refused speeds have a null dial in the table, which must not be compared as a string.
        if (text) {
            EXPECT_EQ(SpeedDial(*text), c.dial);
        }
    }
    EXPECT_EQ(SpeedDial(kNoValue), u"000");
}

TEST(GpsReadoutTexts, HeadingsPickTheirCompassSector)
{
    struct Case {
        double heading;
        int picture;
    };
    // Each sector is 45 degrees wide and includes its lower bound: 22.4 is still 248 and 22.5
    // already 249. Picture 248 lies across north, so it also takes 337.5 and up. Headings past 360
    // are not wrapped round: 400 gives 248, although 40 degrees would give 249. Negative headings
    // and NaN give 247.
    const Case cases[] = {
        {0.0, 248},
        {22.4, 248},
        {22.5, 249},
        {67.4, 249},
        {67.5, 250},
        {112.5, 251},
        {157.5, 252},
        {202.5, 253},
        {247.5, 254},
        {292.5, 255},
        {337.4, 255},
        {337.5, 248},
        {360.0, 248},
        {400.0, 248},
        {-0.1, 247},
        {-90.0, 247},
        {std::numeric_limits<double>::quiet_NaN(), 247},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirectionPicture(Sample(35.0, 139.0, 10.0, c.heading)), c.picture) << c.heading;
    // A heading of 90 would give 250, but a sample that is not valid never gets as far as the
    // sectors.
    EXPECT_EQ(DirectionPicture(Sample(35.0, 139.0, 10.0, 90.0, 0)), kNoPositionPicture) << "no fix";
}

class GpsReadoutTest : public testing::Test {
protected:
    // The first flag stands for a recording in the grid, the second for the map being allowed to
    // show its information.
    static constexpr GpsReadout::HighlightGate kOpen{true, true};
    GpsReadout m_readout;
};

TEST_F(GpsReadoutTest, ABrokenSpeedKeepsTheSpeedTextsAndNoFixShowsDashes)
{
    m_readout.SetTexts(Sample(-35.5, 139.0, 100.0, 0.0), kOpen);
    EXPECT_EQ(m_readout.Latitude().Text(), u"-35.5000 S        ");
    EXPECT_EQ(m_readout.Speed().Text(), u"100.0      ");

    // A speed of 1500 has no text in km/h, so the speed and dial of the sample before stay, while
    // the latitude of the same sample is taken.
    m_readout.SetTexts(Sample(-35.6, 139.0, 1500.0, 0.0), kOpen);
    EXPECT_EQ(m_readout.Latitude().Text(), u"-35.6000 S        ");
    EXPECT_EQ(m_readout.Speed().Text(), u"100.0      ");
    EXPECT_EQ(m_readout.SpeedDial(), u"100");

    // Each item gets its own colour: the dash stays normal while the latitude is highlighted. No
    // SetHighlight call comes before this, so SetTexts with an open gate is enough to highlight.
    m_readout.SetTexts(Sample(-35.6, 0.0, 50.0, 0.0), kOpen);
    EXPECT_EQ(m_readout.Longitude().Text(), u"-") << "a longitude of exactly 0 is none";
    EXPECT_EQ(m_readout.Longitude().Color(), GpsReadout::kNormalColor);
    EXPECT_EQ(m_readout.Latitude().Color(), GpsReadout::kHighlightColor);

    // Losing the fix, unlike a broken speed, clears everything: dashes, a zero dial and no
    // highlight.
    m_readout.SetTexts(Sample(-35.6, 139.0, 50.0, 0.0, 0), kOpen);
    for (const CTextItem* item : {&m_readout.Longitude(), &m_readout.Latitude(), &m_readout.Speed()}) {
        EXPECT_EQ(item->Text(), u"-");
        EXPECT_EQ(item->Color(), GpsReadout::kNormalColor);
    }
    EXPECT_EQ(m_readout.SpeedDial(), u"000");
    EXPECT_FALSE(m_readout.Highlighted());
}

TEST_F(GpsReadoutTest, TheHighlightNeedsARecordingAndThePermission)
{
    EXPECT_FALSE(m_readout.SetHighlight(true, {true, false})) << "the map does not show its information";
    EXPECT_FALSE(m_readout.Highlighted());

    // The result is true only for the step from off to on, so repeating the call gives false.
    EXPECT_TRUE(m_readout.SetHighlight(true, kOpen)) << "switched on: the map shows the position";
    EXPECT_EQ(m_readout.Speed().Color(), GpsReadout::kHighlightColor);
    EXPECT_FALSE(m_readout.SetHighlight(true, kOpen)) << "already on";

    EXPECT_FALSE(m_readout.SetHighlight(true, {false, true}));
    EXPECT_FALSE(m_readout.Highlighted()) << "no recording in the grid resets it";

    m_readout.SetHighlight(true, kOpen);
    m_readout.SetHighlight(false, kOpen);
    EXPECT_FALSE(m_readout.Highlighted());
    EXPECT_EQ(m_readout.Longitude().Color(), GpsReadout::kNormalColor);
}

TEST_F(GpsReadoutTest, OnlyTheTwoUnitsAreTakenAndFreshnessIsReadOnce)
{
    EXPECT_TRUE(m_readout.SetSpeedUnit(kUnitMph));
    EXPECT_FALSE(m_readout.SetSpeedUnit(kUnitMph));
    // A refused unit leaves the one set before in place.
    EXPECT_FALSE(m_readout.SetSpeedUnit(2));
    EXPECT_EQ(m_readout.SpeedUnit(), kUnitMph);

    // SetTexts raises the flag, and TakeFresh clears it as it reads it.
    EXPECT_FALSE(m_readout.TakeFresh());
    m_readout.SetTexts(Sample(1.0, 1.0, 1.0, 1.0), kOpen);
    EXPECT_TRUE(m_readout.TakeFresh());
    EXPECT_FALSE(m_readout.TakeFresh());
}

TEST(TextItem, GivesBackTheRectangleItWasGiven)
{
    CTextItem item;
    // SetRect takes a left, top, width and height, whereas GetRect gives edges: 2048 + 70 = 2118
    // and 20 + 16 = 36.
    item.SetRect(2048, 20, 70, 16);
    platform::Rect rect;
    item.GetRect(&rect);
    EXPECT_EQ(rect.left, 2048);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 2118);
    EXPECT_EQ(rect.bottom, 36);
    EXPECT_TRUE(item.Show(true));
    EXPECT_TRUE(item.Visible());
}

}  // namespace
