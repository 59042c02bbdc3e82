/*
 * Writes a track as text into a file that MadeFile holds back until it is whole. Open writes
 * everything up to the coordinates, AddPosition adds lines, and Finish closes the elements and
 * commits. The first failure sets m_failed, which turns later writes into no-ops, so a caller may
 * ignore AddPosition's result and learn of the failure from Finish.
 */
#include "jobs/KmlFile.h"

#include <cerrno>
#include <charconv>
#include <cstring>

#include "base/LibTrace.h"
#include "platform/core/ErrorLine.h"
#include "platform/core/MadeFile.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Text.h"

namespace {

// The elements opened here and in kStyle are closed by kTail in reverse order, so the three tables
// have to change together. The name and description go between kHead and kStyle, inside the
// Placemark.
constexpr const char* kHead[] = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
    "<kml xmlns='http://www.opengis.net/kml/2.2'>\n",
    "<Document>\n",
    "<Folder>\n",
    "<Placemark>\n",
    "<visibility>1</visibility>\n",
};
constexpr const char* kStyle[] = {
    "<Style>\n<IconStyle>\n<Icon>\n",
    "<href>http://maps.google.com/mapfiles/kml/shapes/track.png</href>\n",
    "<w>48</w>\n",
    "<h>48</h>\n",
    "</Icon>\n</IconStyle>\n<geomScale>10</geomScale>\n<geomColor>ff0045ff</geomColor>\n",
    "</Style>\n",
    "<LineString>\n",
    "<coordinates>\n",
};
constexpr const char* kTail[] = {
    "</coordinates>\n", "</LineString>\n</Placemark>\n", "</Folder>\n", "</Document>\n", "</kml>\n",
};

// Degrees with six decimals, whatever number format the host process has set.
bool AppendDegrees(std::string& line, double value)
{
    char digits[64];
    // 8.5 becomes "8.500000". A value too long for the buffer, such as 1e300 with its 301 digits
    // before the point, gives an error instead of a cut number.
    const std::to_chars_result result =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc())
        return false;
    line.append(digits, result.ptr);
    return true;
}

}  // namespace

KmlFile::~KmlFile()
{
    Discard();
}

bool KmlFile::Open(const std::u16string& path, const std::string& name)
{
    // Drops an unfinished earlier track, so one object can write several files in turn.
    Discard();
    m_path = platform::ToUtf8(path);
    m_failed = false;
    m_error = 0;
    m_file = m_made.Make(m_path) ? m_made.Open("wb") : nullptr;
    if (!m_file) {
        Report("create", errno);
        return false;
    }
    for (const char* line : kHead)
        Write(line);
    Write(("<name>" + name + "</name>\n").c_str());
    Write(("<description>" + name + "</description>\n").c_str());
    for (const char* line : kStyle)
        Write(line);
    // When the head fails the file stays open, and IsOpen true, until Finish, the next Open or the
    // destructor removes it.
    return !m_failed;
}

bool KmlFile::AddPosition(double longitude, double latitude)
{
    std::string line;
    const bool longitudeFits = AppendDegrees(line, longitude);
    line += ',';
    if (!longitudeFits || !AppendDegrees(line, latitude)) {
        // A position that cannot be written spoils the whole track: Write refuses from here on and
        // Finish removes the file.
        m_failed = true;
        m_error = ERANGE;
    }
    line += ",30\n";
    return Write(line.c_str()) && !m_failed;
}

bool KmlFile::Finish()
{
    if (!m_file)
        return false;
    for (const char* line : kTail)
        Write(line);
    // Closing flushes the buffered text and can itself fail, for instance on a full disk, so the
    // commit waits for its result.
    const bool closed = std::fclose(m_file) == 0;
    if (!closed && !m_error)
        m_error = errno;
    m_file = nullptr;
    bool whole = closed && !m_failed;
    if (whole && !m_made.Commit()) {
        whole = false;
        m_error = errno;
    }
    if (whole)
        return true;
    Report("write", m_error);
    m_made.Discard();
    return false;
}

// The person running the export learns which file failed and the system's reason.
void KmlFile::Report(const char* what, int error) const
{
    const std::string failure = platform::FileFailureText(m_path, error);
    platform::PrintErrorLine("cannot %s %s", what, failure.c_str());
    LibTrace("KmlFile - cannot %s %s\n", what, failure.c_str());
}

// Every line feed goes out as CR LF, as map programs on the recorder's platform expect.
bool KmlFile::Write(const char* text)
{
    // Stopping after a failure also keeps m_error at the first cause.
    if (!m_file || m_failed)
        return false;
    for (const char* p = text; *p && !m_failed; ++p) {
        if ((*p == '\n' && std::fputc('\r', m_file) == EOF) || std::fputc(*p, m_file) == EOF) {
            m_failed = true;
            m_error = errno;
        }
    }
    return !m_failed;
}

void KmlFile::Discard()
{
    // After Finish m_file is null, so the destructor leaves a committed file alone.
    if (!m_file)
        return;
    std::fclose(m_file);
    m_file = nullptr;
    m_made.Discard();
}
