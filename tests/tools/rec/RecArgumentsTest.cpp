/*
 * Tests how the command line of a recording becomes its options, without running a tool. Accepted
 * lines are checked field by field, including the defaults and the ways to switch a setting off.
 * Refused lines are run from a table, and each has to give no options and a reason in the error
 * text. Some of them are wrong only in combination, such as a tag that lies past the recording's
 * end.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "RecArguments.h"

namespace {

TEST(RecArguments, ValuesTaken)
{
    std::string error;
    // The route is latitude, longitude, heading and km/h in one argument. Its leading minus must
    // not be mistaken for an option.
    const auto options = ParseRecordingOptions({"--seconds", "12", "--fps", "25", "--size", "1280x720", "--start",
                                                "2027-02-03 04:05:06", "--route", "-33.5,151.25,270,80.5", "--password",
                                                "abc", "--hint", "the usual", "--vendor", "0x2000"},
                                               &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->seconds, 12);
    EXPECT_EQ(options->fps, 25);
    EXPECT_EQ(options->width, 1280);
    EXPECT_EQ(options->height, 720);
    EXPECT_EQ(options->start.year, 2027);
    EXPECT_EQ(options->start.second, 6);
    EXPECT_DOUBLE_EQ(options->route.latitude, -33.5);
    EXPECT_DOUBLE_EQ(options->route.kmh, 80.5);
    EXPECT_EQ(options->password, "abc");
    EXPECT_EQ(options->hint, "the usual");
    EXPECT_EQ(options->vendorId, 0x2000u);
    // No arguments at all is a valid request for the defaults.
    EXPECT_TRUE(ParseRecordingOptions({}, &error));
}

TEST(RecArguments, PeaksTagsAndUserDataSettings)
{
    std::string error;
    const auto options =
        ParseRecordingOptions({"--seconds", "8", "--gpeak", "3,x,800", "--gpeak", "5,z,-1024", "--tag", "2-4,SO",
                               "--tag", "6,DA", "--tag", "0,RO", "--thresholds", "0307,512,1", "--z-flipped", "yes"},
                              &error);
    ASSERT_TRUE(options) << error;
    ASSERT_EQ(options->peaks.size(), 2u);
    EXPECT_EQ(options->peaks[0].second, 3);
    EXPECT_EQ(options->peaks[0].axis, 'x');
    EXPECT_EQ(options->peaks[0].raw, 800);
    EXPECT_EQ(options->peaks[1].axis, 'z');
    EXPECT_EQ(options->peaks[1].raw, -1024);
    std::vector<std::pair<int, std::string>> tags;
    for (const MarkedEvent& tag : options->tags)
        tags.emplace_back(tag.second, tag.tag);
    // A range includes both ends and becomes one tag for each second, so 2-4 gives 2, 3 and 4. The
    // tags stay in the order given, which is why second 0 comes last.
    const std::vector<std::pair<int, std::string>> expected = {{2, "SO"}, {3, "SO"}, {4, "SO"}, {6, "DA"}, {0, "RO"}};
    EXPECT_EQ(tags, expected);
    EXPECT_TRUE(options->userData.thresholdsWritten);
    // The leading zero of 0307 must not turn the number octal, in which case it would be 199.
    EXPECT_EQ(options->userData.thresholds, (std::array<int, 3>{307, 512, 1}));
    EXPECT_TRUE(options->userData.zFlipped);

    // "none" is a value of its own that leaves the thresholds unwritten, which differs from not
    // giving the option.
    const auto bare = ParseRecordingOptions({"--thresholds", "none", "--z-flipped", "no"}, &error);
    ASSERT_TRUE(bare) << error;
    EXPECT_FALSE(bare->userData.thresholdsWritten);
    EXPECT_FALSE(bare->userData.zFlipped);
    EXPECT_TRUE(bare->peaks.empty());
    EXPECT_TRUE(bare->tags.empty());
}

TEST(RecArguments, RefusedWithAReason)
{
    // Several cases sit just beyond a limit: 65536 is one past a 16-bit vendor id, and 32768 is
    // one past a signed 16-bit sensor value. 2026 has no 29 February. Seconds count from 0, so a
    // recording of 5 s ends with second 4 and the tag range 3-5 reaches past it, just as a peak at
    // second 10 does with the default length.
    const std::vector<std::vector<std::string>> cases = {
        {"--seconds"},
        {"--seconds", "0"},
        {"--seconds", "10s"},
        {"--fps", "61"},
        {"--seconds", "3600", "--fps", "30"},  // 108,000 frames: numbers past 16 bits
        {"--size", "641x480"},                 // odd width
        {"--size", "640*480"},
        {"--size", "8x8"},
        {"--start", "2026-02-29 10:00:00"},
        {"--start", "1999-12-31 23:59:59"},
        {"--start", "2026-01-01 24:00:00"},
        {"--route", "50,14,90"},
        {"--route", "91,14,90,50"},
        {"--route", "50,14,90,fast"},
        {"--password", std::string(64, 'p')},
        {"--hint", "no password"},
        {"--vendor", "65536"},
        {"--colour", "red"},
        {"--gpeak", "3,w,800"},
        {"--gpeak", "3,x,32768"},
        {"--gpeak", "3,x"},
        {"--tag", "2,XY"},
        {"--tag", "4-2,SO"},
        {"--tag", "2-3-4,SO"},
        {"--tag", "SO"},
        {"--thresholds", "307,307"},
        {"--thresholds", "10000,307,307"},
        {"--thresholds", "-1,307,307"},
        {"--z-flipped", "maybe"},
        {"--seconds", "5", "--tag", "3-5,SO"},  // past the recording's end
        {"--gpeak", "10,y,600"},                // the default is 10 seconds
    };
    for (const auto& arguments : cases) {
        // A fresh string for every case, so that a reason left by an earlier one cannot satisfy
        // the check below.
        std::string error;
        EXPECT_FALSE(ParseRecordingOptions(arguments, &error)) << arguments[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
