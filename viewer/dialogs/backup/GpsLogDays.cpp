/*
 * Sorts the log's segments by recorder day, with the formatted date text as the key. GpsLogDays
 * and SegmentsOfDays both build that key through GpsLogDate, so a chosen day finds its segments
 * only while its text stays exactly as GpsLogDate wrote it.
 */
#include "dialogs/backup/GpsLogDays.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRecorderCentury = 2000;
constexpr size_t kDateRoom = 16;

}  // namespace

std::u16string GpsLogDate(const GPSLOG_LIST& segment)
{
    char text[kDateRoom];
    // The first start value counts years from 2000: 24, 3, 7 becomes 2024/03/07.
    const int length = std::snprintf(text, sizeof text, "%04d/%02d/%02d", kRecorderCentury + segment.start[0],
                                     segment.start[1], segment.start[2]);
    return platform::ToUtf16(std::string_view(text, length > 0 ? static_cast<size_t>(length) : 0));
}

std::vector<std::u16string> GpsLogDays(const std::vector<GPSLOG_LIST>& segments)
{
    std::vector<std::u16string> days;
    for (const GPSLOG_LIST& segment : segments) {
        std::u16string date = GpsLogDate(segment);
        if (std::find(days.begin(), days.end(), date) == days.end())
            days.push_back(std::move(date));
    }
    return days;
}

std::vector<GPSLOG_LIST> SegmentsOfDays(const std::vector<GPSLOG_LIST>& segments,
                                        const std::vector<std::u16string>& days)
{
    std::vector<GPSLOG_LIST> chosen;
    // The days lead, so the result follows their order; a day given twice would bring its segments
    // twice.
    for (const std::u16string& day : days)
        for (const GPSLOG_LIST& segment : segments)
            if (GpsLogDate(segment) == day)
                chosen.push_back(segment);
    return chosen;
}
