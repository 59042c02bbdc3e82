/*
 * Turns command-line text into RecordingOptions, refusing what a recording could not hold.
 * ParseRecordingOptions walks name and value pairs and hands each value to a small parser that
 * checks both form and range and returns false on refusal. Rules that join several options, such
 * as the frame total, wait until the loop is done, so options may come in any order. The first
 * refusal ends the parse with a reason in error.
 */
#include "RecArguments.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AdpcmEncoder.h"
#include "UserDataRecord.h"
#include "platform/core/Text.h"

namespace {

// Together with kMaxFps this would allow 216,000 frames, so kMaxFrames is a separate limit on
// their product.
constexpr int kMaxSeconds = 3600;
constexpr int kMaxFps = 60;
// Frame numbers of GPS and G-sensor records are 16-bit.
constexpr long kMaxFrames = 65535;
constexpr int kMinSide = 16;
constexpr int kMaxWidth = 1920;
constexpr int kMaxHeight = 1088;
// Counted in bytes of the string as given, while kMaxHint counts UTF-16 units.
constexpr size_t kMaxPassword = 63;
constexpr size_t kMaxHint = 127;
// The recorder writes a threshold as four decimal characters.
constexpr long kMaxThreshold = 9999;

// The whole text must be a number within min and max; on refusal value is left as it was. Base 0
// lets strtol choose by prefix.
bool ParseInt(const std::string& text, long min, long max, long* value, int base = 10)
{
    // strtol reads an empty text as 0 and stops at its terminator, which the test below would take
    // for a complete number.
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, base);
    // errno catches numbers too large for long, and the end test catches leftovers such as the "s"
    // of "10s".
    if (errno != 0 || *end != '\0' || parsed < min || parsed > max)
        return false;
    *value = parsed;
    return true;
}

bool ParseDouble(const std::string& text, double min, double max, double* value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), &end);
    // Written as a negated "inside the range" because strtod accepts "nan", for which both
    // comparisons are false; "parsed < min || parsed > max" would let it through.
    if (errno != 0 || *end != '\0' || !(parsed >= min && parsed <= max))
        return false;
    *value = parsed;
    return true;
}

bool ParseSize(const std::string& text, int* width, int* height)
{
    int w = 0;
    int h = 0;
    // Catches trailing text: "640x480" fills two fields and passes, "640x480p" fills three and is
    // refused.
    char tail = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2)
        return false;
    // Motion-JPEG frames are coded in 4:2:2, which needs an even width.
    if (w < kMinSide || w > kMaxWidth || h < kMinSide || h > kMaxHeight || w % 2 != 0)
        return false;
    *width = w;
    *height = h;
    return true;
}

// 2000 and 2024 are leap years, 2100 is not.
bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The fields are read into a local copy, so a refused text leaves start unchanged. As in
// ParseSize, a character after the last number makes one field too many.
bool ParseStart(const std::string& text, RecordingStart* start)
{
    RecordingStart s;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &s.year, &s.month, &s.day, &s.hour, &s.minute, &s.second,
                    &tail) != 6)
        return false;
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The recorder stores year - 2000 in one byte.
    if (s.year < 2000 || s.year > 2255 || s.month < 1 || s.month > 12 || s.hour < 0 || s.hour > 23 || s.minute < 0 ||
        s.minute > 59 || s.second < 0 || s.second > 59)
        return false;
    // The month must already be known to lie in 1 to 12, since it indexes the table. February 2024
    // gives 28 + 1 = 29 days.
    const int days = kDays[s.month - 1] + (s.month == 2 && IsLeapYear(s.year) ? 1 : 0);
    if (s.day < 1 || s.day > days)
        return false;
    *start = s;
    return true;
}

// Empty parts are kept: "1,,2" gives three parts and an empty text gives one. The result therefore
// has at least one element, which ParseTag needs for front() and back().
std::vector<std::string> SplitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            break;
        from = at + 1;
    }
    return parts;
}

// All four parts must be good before route is touched. The list is split at commas only, so minus
// signs stay with their numbers.
bool ParseRoute(const std::string& text, RouteOptions* route)
{
    const std::vector<std::string> parts = SplitAt(text, ',');
    RouteOptions r;
    // Near the poles a heading has no meaning the route could follow.
    if (parts.size() != 4 || !ParseDouble(parts[0], -85, 85, &r.latitude) ||
        !ParseDouble(parts[1], -180, 180, &r.longitude) || !ParseDouble(parts[2], 0, 360, &r.heading) ||
        !ParseDouble(parts[3], 0, 400, &r.kmh))
        return false;
    *route = r;
    return true;
}

// SECOND,AXIS,RAW: the second is checked against the recording's length once all is read.
bool ParsePeak(const std::string& text, std::vector<GsensorPeak>* peaks)
{
    const std::vector<std::string> parts = SplitAt(text, ',');
    long second = 0;
    long raw = 0;
    if (parts.size() != 3 || !ParseInt(parts[0], 0, kMaxSeconds - 1, &second) ||
        (parts[1] != "x" && parts[1] != "y" && parts[1] != "z") || !ParseInt(parts[2], INT16_MIN, INT16_MAX, &raw))
        return false;
    // The ranges checked above make both casts lossless, and the axis is known to be a single
    // letter.
    peaks->push_back({static_cast<int>(second), parts[1][0], static_cast<int16_t>(raw)});
    return true;
}

// SECOND,TAG or FIRST-LAST,TAG: the tag flagged in each of those seconds.
bool ParseTag(const std::string& text, std::vector<MarkedEvent>* tags)
{
    const std::vector<std::string> parts = SplitAt(text, ',');
    if (parts.size() != 2 || !IsUserDataTag(parts[1]))
        return false;
    // "7" gives one part that serves as both front and back, so first and last are both 7. A minus
    // sign counts as a separator: "-1" splits into an empty part and "1", and the empty part is
    // refused.
    const std::vector<std::string> range = SplitAt(parts[0], '-');
    long first = 0;
    long last = 0;
    if (range.size() > 2 || !ParseInt(range.front(), 0, kMaxSeconds - 1, &first) ||
        !ParseInt(range.back(), first, kMaxSeconds - 1, &last))
        return false;
    // The lower bound for last was first, so the range cannot run backwards: "5-3" is refused, and
    // "3-5" adds seconds 3, 4 and 5.
    for (long second = first; second <= last; ++second) {
        MarkedEvent tag{static_cast<int>(second), {}, 0, 0, 0};
        // Three bytes are copied, which for a two-letter tag includes the terminating zero.
        std::memcpy(tag.tag, parts[1].c_str(), sizeof tag.tag);
        tags->push_back(tag);
    }
    return true;
}

// X,Y,Z as the recorder's four decimal characters (512 = 1 g), or "none".
bool ParseThresholds(const std::string& text, UserDataSettings* settings)
{
    // Only the flag is cleared and the numbers stay. A later --thresholds with three values sets
    // the flag again, so the last one given decides.
    if (text == "none") {
        settings->thresholdsWritten = false;
        return true;
    }
    const std::vector<std::string> parts = SplitAt(text, ',');
    if (parts.size() != settings->thresholds.size())
        return false;
    for (size_t axis = 0; axis < parts.size(); ++axis) {
        long value = 0;
        if (!ParseInt(parts[axis], 0, kMaxThreshold, &value))
            return false;
        // Stored axis by axis, so a bad third value leaves the first two changed; the caller then
        // discards the whole options object.
        settings->thresholds[axis] = static_cast<int>(value);
    }
    settings->thresholdsWritten = true;
    return true;
}

bool ParseYesNo(const std::string& text, bool* value)
{
    if (text != "yes" && text != "no")
        return false;
    *value = text == "yes";
    return true;
}

// Peaks and tags name seconds of the recording.
bool SecondsFit(const RecordingOptions& options, std::string* error)
{
    // With no peaks or tags this stays -1, which is below any length. Otherwise the largest second
    // decides: in a recording of 10 seconds, 9 fits and 10 does not.
    int last = -1;
    for (const GsensorPeak& peak : options.peaks)
        last = std::max(last, peak.second);
    for (const MarkedEvent& tag : options.tags)
        last = std::max(last, tag.second);
    if (last < options.seconds)
        return true;
    *error = "second " + std::to_string(last) + " is past the end of a recording of " +
             std::to_string(options.seconds) + " seconds";
    return false;
}

}  // namespace

// The first match wins, whereas ParseRecordingOptions lets a later single-valued option replace an
// earlier one.
std::optional<std::string> OptionValue(const std::vector<std::string>& arguments, const std::string& name)
{
    // Stopping one short keeps arguments[i + 1] in range, so a name in last place counts as not
    // given. Writing the test as i + 1 also avoids wrapping below zero on an empty list.
    for (size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == name)
            return arguments[i + 1];
    return std::nullopt;
}

std::optional<RecordingOptions> ParseRecordingOptions(const std::vector<std::string>& arguments, std::string* error)
{
    RecordingOptions options;
    // Made as the recorder makes them unless another vendor is asked for.
    options.vendorId = kRecorderVendorId;
    // Remembers that the option appeared at all, since an empty hint is accepted and could not be
    // told from none.
    bool hintGiven = false;
    // Names stand at even positions and values at odd ones, so a value is never mistaken for a
    // name. Repeated peaks and tags add up.
    for (size_t i = 0; i < arguments.size(); i += 2) {
        const std::string& name = arguments[i];
        if (i + 1 >= arguments.size()) {
            *error = "\"" + name + "\" needs a value";
            return std::nullopt;
        }
        const std::string& value = arguments[i + 1];
        long number = 0;
        bool ok = true;
        if (name == "--seconds") {
            ok = ParseInt(value, 1, kMaxSeconds, &number);
            // After a refusal number is still 0 and is stored here, but the ok test at the end of
            // the loop returns before it can be used.
            options.seconds = static_cast<int>(number);
        } else if (name == "--fps") {
            ok = ParseInt(value, 1, kMaxFps, &number);
            options.fps = static_cast<int>(number);
        } else if (name == "--size") {
            ok = ParseSize(value, &options.width, &options.height);
        } else if (name == "--start") {
            ok = ParseStart(value, &options.start);
        } else if (name == "--route") {
            ok = ParseRoute(value, &options.route);
        } else if (name == "--password") {
            options.password = value;
            ok = !value.empty() && value.size() <= kMaxPassword;
        } else if (name == "--hint") {
            options.hint = value;
            hintGiven = true;
            ok = platform::ToUtf16(value).size() <= kMaxHint;
        } else if (name == "--vendor") {
            // Base 0 takes "0x1F" as 31 and "31" as 31, but a plain leading zero means octal, so
            // "010" is 8.
            ok = ParseInt(value, 0, 0xFFFF, &number, 0);
            options.vendorId = static_cast<uint32_t>(number);
        } else if (name == "--sound-rate") {
            // Sound must fill whole blocks each second: 8080 / 505 = 16 passes, while 8000 leaves
            // 425 over and is refused.
            ok = ParseInt(value, kAdpcmSamplesPerBlock, kLongestSoundRate, &number) &&
                 number % kAdpcmSamplesPerBlock == 0;
            options.soundRate = static_cast<int>(number);
        } else if (name == "--gpeak") {
            ok = ParsePeak(value, &options.peaks);
        } else if (name == "--tag") {
            ok = ParseTag(value, &options.tags);
        } else if (name == "--thresholds") {
            ok = ParseThresholds(value, &options.userData);
        } else if (name == "--z-flipped") {
            ok = ParseYesNo(value, &options.userData.zFlipped);
        } else {
            *error = "unknown option \"" + name + "\"";
            return std::nullopt;
        }
        if (!ok) {
            *error = "\"" + value + "\" is not a usable value for " + name;
            return std::nullopt;
        }
    }
    // An hour at 18 frames a second is 64,800 frames and passes; at 19 it is 68,400 and is
    // refused.
    if (static_cast<long>(options.seconds) * options.fps > kMaxFrames) {
        *error = "more than 65535 frames: their numbers would not fit the GPS and G-sensor records";
        return std::nullopt;
    }
    // An empty password is refused in the loop, so empty here means that none was given.
    if (hintGiven && options.password.empty()) {
        *error = "--hint belongs to --password";
        return std::nullopt;
    }
    if (!SecondsFit(options, error))
        return std::nullopt;
    return options;
}
