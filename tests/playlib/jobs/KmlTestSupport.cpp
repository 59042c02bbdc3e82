/*
 * Builds the GPS records the KML tests feed in and the exact text they expect back. Record and
 * Append make the raw bytes of a log segment or a recording's chunk; ExpectedKml and ReadFile give
 * the two strings a test compares.
 */
#include "KmlTestSupport.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace kmltest {

GpsRecord Record(char type, GpsRecordCoordinate latitude, GpsRecordCoordinate longitude)
{
    // Zeroed first, so that the fields a test does not set have known bytes.
    GpsRecord record{};
    record.type = type;
    record.latitude = latitude;
    record.longitude = longitude;
    return record;
}

void Append(std::vector<uint8_t>& bytes, const GpsRecord& record)
{
    // Records are stored as the struct lies in memory, 32 bytes each, without any conversion.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&record);
    bytes.insert(bytes.end(), p, p + sizeof record);
}

std::string ExpectedKml(const std::string& name, const std::vector<std::string>& coordinates)
{
    // The comparison is byte for byte, line ends included. An empty coordinate list leaves the
    // coordinates element in place with no lines.
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                       "<kml xmlns='http://www.opengis.net/kml/2.2'>\r\n"
                       "<Document>\r\n"
                       "<Folder>\r\n"
                       "<Placemark>\r\n"
                       "<visibility>1</visibility>\r\n"
                       "<name>" +
                       name +
                       "</name>\r\n"
                       "<description>" +
                       name +
                       "</description>\r\n"
                       "<Style>\r\n<IconStyle>\r\n<Icon>\r\n"
                       "<href>http://maps.google.com/mapfiles/kml/shapes/track.png</href>\r\n"
                       "<w>48</w>\r\n"
                       "<h>48</h>\r\n"
                       "</Icon>\r\n</IconStyle>\r\n<geomScale>10</geomScale>\r\n<geomColor>ff0045ff</geomColor>\r\n"
                       "</Style>\r\n"
                       "<LineString>\r\n"
                       "<coordinates>\r\n";
    for (const std::string& line : coordinates)
        text += line + "\r\n";
    text += "</coordinates>\r\n"
            "</LineString>\r\n</Placemark>\r\n"
            "</Folder>\r\n"
            "</Document>\r\n"
            "</kml>\r\n";
    return text;
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the line ends as written. A file that cannot be opened gives an empty
    // string, which never equals an expected KML text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace kmltest
