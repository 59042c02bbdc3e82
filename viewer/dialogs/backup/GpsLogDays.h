#pragma once

#include "base/WZPlayLib.h"

#include <string>
#include <vector>

// The card's GPS log as the backup dialog offers it: one row a recorder day, in the order the
// days first appear in the log.

// A segment's recorder date as "%Y/%m/%d".
std::u16string GpsLogDate(const GPSLOG_LIST& segment);
// Each date of the segments once.
std::vector<std::u16string> GpsLogDays(const std::vector<GPSLOG_LIST>& segments);
// For each chosen date in turn, every segment of that date in the log's order.
std::vector<GPSLOG_LIST> SegmentsOfDays(const std::vector<GPSLOG_LIST>& segments,
                                        const std::vector<std::u16string>& days);
