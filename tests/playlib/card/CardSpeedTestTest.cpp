/*
 * Runs the card speed test on a formatted 4 GiB image and checks its progress calls, its two
 * reported speeds and that the card's bytes survive; the report arrives through a global, the
 * progress through a vector whose address travels as the user value.
 */
#include <gtest/gtest.h>

#include <string>

#include "card/CDiskSystem.h"
#include "card/CardLayout.h"
#include "support/card/FormattedCard.h"
#include "platform/core/Text.h"

namespace {

std::u16string g_report;

void KeepReport(const std::u16string& text)
{
    g_report = text;
}

void RecordProgress(uintptr_t user, int32_t percent)
{
    reinterpret_cast<std::vector<int>*>(user)->push_back(percent);
}

}  // namespace

TEST(CardSpeedTest, ReportsBothSpeedsAndLeavesTheCardAsItWas)
{
    cardtest::SparseCardImage card(cardtest::kFourGiB);
    ASSERT_TRUE(cardtest::FormatRecorderCard(card));
    // The last 128 MiB of the card. The pattern goes 3 MiB into it, so a speed test that wrote
    // there without putting the old bytes back would be noticed.
    const uint64_t testArea = card.Sectors() * 512 - (128ull << 20);
    std::vector<uint8_t> pattern(1 << 20);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<uint8_t>(i * 31 + 7);
    card.Write(testArea + (3 << 20), pattern);
    const auto firstSectors = card.Read(0, 4096);

    CDiskSystem::SetSpeedReport(&KeepReport);
    g_report.clear();
    std::vector<int> progress;
    CDiskSystem disk;
    ASSERT_EQ(disk.SDCardSpeedTest(card.Drive(), RecordProgress, reinterpret_cast<uintptr_t>(&progress)), kCardToolOk);
    CDiskSystem::SetSpeedReport(nullptr);

    ASSERT_EQ(progress.size(), 2000u);
    EXPECT_EQ(progress.front(), 1);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    const std::string text = platform::ToUtf8(g_report);
    const size_t first = text.find(" kB/sec  ");
    ASSERT_NE(first, std::string::npos) << text;
    // The first match is 9 characters long, so the search for the second speed resumes right
    // behind it.
    EXPECT_NE(text.find(" kB/sec", first + 9), std::string::npos) << text;
    EXPECT_EQ(card.Read(testArea + (3 << 20), pattern.size()), pattern);
    EXPECT_EQ(card.Read(0, 4096), firstSectors);
}
