/*
 * Feeds argument lists to the parser of the recording options and checks both outcomes: a filled
 * set of options, or no result together with an error text.
 */
#include <gtest/gtest.h>

#include "RecArguments.h"

namespace {

TEST(RecArguments, ValuesTaken)
{
    std::string error;
    // Each option and its value are separate elements. The route starts with a minus sign and must
    // still be taken as a value, and the vendor number is given in hexadecimal.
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
    // An empty list is accepted, so no option is mandatory.
    EXPECT_TRUE(ParseRecordingOptions({}, &error));
}

TEST(RecArguments, RefusedWithAReason)
{
    // Each row breaks one rule. For example, 2026 is not a leap year and has no 29 February, and
    // 65536 is one more than 16 bits can hold.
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
    };
    for (const auto& arguments : cases) {
        // Fresh for each row, so a text found afterwards must come from this call.
        std::string error;
        EXPECT_FALSE(ParseRecordingOptions(arguments, &error)) << arguments[0];
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
