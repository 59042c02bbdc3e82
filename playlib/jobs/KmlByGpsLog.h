#pragma once

#include <string>
#include <vector>

#include "card/CardLayout.h"
#include "jobs/KmlJobReport.h"

class QDiskSystem;

// Writes the card's GPS-log segments, in the order given, as one KML track per calendar day
// of their start: folder + "Gps_Log" + the day as "%Y%m%d" + ".kml" (the folder ends with its
// separator). A segment is read only as far as the log file holds it. Reports Done at the end;
// a card without a GPS log gives no files. False (no Done) when a day's file cannot be created
// or written, which leaves no file of that day behind. A stop ends the job after the segment
// being written, with its day's file finished.
bool KmlByGpsLog(QDiskSystem& card, const std::vector<GPSLOG_LIST>& segments, const std::u16string& folder,
                 KmlJobReport& report);
