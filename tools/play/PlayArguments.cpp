/*
 * Turns the command line into a PlayArguments in one pass, left to right, and separately checks
 * that the source exists. An option's value is consumed together with its name, and the first
 * problem is printed and ends the parse, so the result is usable only after true. When an option
 * is repeated, the last value stands.
 */
#include "PlayArguments.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

namespace {

constexpr int kSlowestSpeed = 0;
constexpr int kFastestSpeed = 8;
// A day of playback is more than any card holds.
constexpr double kLongestRun = 86400;

bool ParseSeconds(const std::string& text, double* seconds)
{
    // strtod does not clear errno, so it is reset to tell an out-of-range number. The test for an
    // empty text is needed because its end also points at '\0'. Writing !(value > 0) refuses NaN
    // along with zero and negatives; "1.5" passes, "1.5s" does not.
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || errno != 0 || !(value > 0) || value > kLongestRun)
        return false;
    *seconds = value;
    return true;
}

bool ParseSpeed(const std::string& text, int* speed)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Both ends are allowed: "0" and "8" pass, while "9", "-1" and "4x" are refused.
    if (text.empty() || *end != '\0' || errno != 0 || value < kSlowestSpeed || value > kFastestSpeed)
        return false;
    *speed = static_cast<int>(value);
    return true;
}

}  // namespace

bool ParsePlayArguments(const std::vector<std::string>& arguments, PlayArguments* parsed)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--headless")
            continue;
        if (name.rfind("--", 0) != 0) {
            if (!parsed->source.empty()) {
                std::fprintf(stderr, "ondra-play: one SOURCE only, not also \"%s\"\n", name.c_str());
                return false;
            }
            parsed->source = name;
            continue;
        }
        if (name != "--seconds" && name != "--png" && name != "--speed" && name != "--password") {
            std::fprintf(stderr, "ondra-play: unknown option \"%s\"\n", name.c_str());
            return false;
        }
        if (i + 1 >= arguments.size()) {
            std::fprintf(stderr, "ondra-play: \"%s\" needs a value\n", name.c_str());
            return false;
        }
        // The next argument is taken as the value whatever it looks like, so a password may begin
        // with "--". Advancing i keeps it from being read again as a source or an option.
        const std::string& value = arguments[++i];
        bool ok = true;
        if (name == "--seconds")
            ok = ParseSeconds(value, &parsed->seconds);
        else if (name == "--png")
            parsed->pngDir = value;
        else if (name == "--speed")
            ok = ParseSpeed(value, &parsed->speed);
        else
            parsed->password = value;
        if (!ok) {
            std::fprintf(stderr, "ondra-play: \"%s\" is not a usable value for %s\n", value.c_str(), name.c_str());
            return false;
        }
    }
    if (parsed->source.empty()) {
        std::fprintf(stderr, "ondra-play: which card, folder or file?\n");
        return false;
    }
    return true;
}

bool SourceIsThere(const std::string& source, std::string* problem)
{
    struct stat status {};
    if (stat(source.c_str(), &status) == 0)
        return true;
    *problem = "cannot open " + source + ": " + std::strerror(errno);
    return false;
}
