#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "recording/GSensorConvert.h"
#include "gsensor/GSensorEvents.h"
#include "gsensor/GraphRows.h"
#include "GsensorTrack.h"
#include "UserDataRecord.h"

namespace {

// What the viewer receives of a recording made with `ondra-rec make`: the samples after the
// library's conversion, and the user-data records one per second.
struct Received {
    std::vector<uint8_t> block;
    std::vector<std::vector<uint8_t>> records;
    std::vector<UserDataEntry> entries;
};

Received Receive(const RecordingOptions& options)
{
    Received received;
    const std::vector<uint8_t> bytes = GsensorRecordBytes(GsensorRecords(options, options.tags));
    std::vector<GSENSOR_VALENTRY> samples;
    const uint8_t gains[3] = {kGsensorGain, kGsensorGain, kGsensorGain};
    AppendGSensorSamples(bytes.data(), static_cast<int32_t>(bytes.size()), gains, &samples);
    received.block.resize(samples.size() * sizeof(GSENSOR_VALENTRY));
    std::memcpy(received.block.data(), samples.data(), received.block.size());
    for (int second = 0; second < options.seconds; ++second)
        received.records.push_back(UserDataRecord(second, options.tags, options.userData));
    for (const std::vector<uint8_t>& record : received.records)
        received.entries.emplace_back(record.data(), static_cast<int32_t>(record.size()));
    return received;
}

std::vector<std::string> Classify(const RecordingOptions& options, bool fiveFps)
{
    const Received received = Receive(options);
    const GraphRows rows =
        BuildGraphRows(received.block.data(), received.block.size(), static_cast<int32_t>(received.block.size()),
                       static_cast<uint8_t>(options.fps));
    const GEventSource source{rows.rows.data(), rows.rows.size(), &received.entries, options.fps};
    GEventRules rules;
    rules.thresholds = ReadGThresholds(received.entries.front());
    rules.zFlipped = IsUserDataGP2(received.entries.front());
    rules.fiveFps = fiveFps;
    std::vector<std::string> events;
    for (const CrashPoint& p : CrashPointList(source, rules))
        events.push_back("frame " + std::to_string(rows.rows[p.row].time) + " type " +
                         std::to_string(static_cast<int>(p.type)) + " span " + std::to_string(p.span));
    return events;
}

TEST(RecordedEvents, ARecordingClassifiesAsItsPeaksAndTags)
{
    // The recorder's thresholds as it writes them by default (0.6 g each); the car at rest reads
    // 0 g on every axis, so only the peaks and tags asked for make events.
    RecordingOptions options;
    options.seconds = 6;
    options.fps = 10;
    options.peaks = {{2, 'x', 800}, {4, 'y', -700}};
    options.tags = {{1, "SO", 0, 0, 0}, {2, "SO", 0, 0, 0}, {3, "SO", 0, 0, 0},
                    {4, "DA", 0, 0, 0}, {4, "DB", 0, 0, 0}, {5, "ML", 0, 0, 0}};
    const std::vector<std::string> expected = {"frame 10 type 7 span 3", "frame 25 type 0 span -1",
                                               "frame 40 type 10 span -1", "frame 45 type 1 span -1",
                                               "frame 50 type 5 span -1"};
    EXPECT_EQ(Classify(options, false), expected);

    // At five frames a second only the tags the recorder writes alone remain.
    options.fps = 5;
    EXPECT_EQ(Classify(options, true), (std::vector<std::string>{"frame 5 type 7 span 3", "frame 25 type 5 span -1"}));
}

TEST(RecordedEvents, ACarAtRestMakesNoEvent)
{
    RecordingOptions options;
    options.seconds = 6;
    for (const int fps : {30, 10, 5}) {
        options.fps = fps;
        EXPECT_TRUE(Classify(options, fps == 5).empty()) << fps << " frames a second";
    }
}

}  // namespace
