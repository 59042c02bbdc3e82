/*
 * Turns the program's arguments into a CommandLine in two stages, with the backend's own option
 * parsing between them. TakeCommandLine first removes the viewer's options and closes the gaps in
 * argv. Once the backend has taken its share, RefuseLeftOvers rejects what remains and CheckPaths
 * looks at the file system. Trouble at either stage goes through Refuse into the shared
 * CommandLine, so a caller tests the verdict after each stage and finds the message in problem.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/OutputFolder.h"

namespace {

constexpr char kHelp[] = "--help";
constexpr char kShortHelp[] = "-h";
constexpr char kHeadless[] = "--headless";
constexpr char kVerbose[] = "--verbose";
constexpr char kPlay[] = "--play";
constexpr char kQuitAfter[] = "--quit-after-ms";
constexpr char kShots[] = "--shots";
constexpr char kCardImage[] = "--card-image";
constexpr char kReadOnlyCardImage[] = "--read-only-card-image";
constexpr char kOptionStart[] = "--";
// The variable the platform's trace reads once, at its first text.
constexpr char kTraceVariable[] = "ONDRA_TRACE";

constexpr char kUsage[] =
    "usage: OndraViewer [OPTION]...\n"
    "Shows and plays the recordings of a dash camera's card, a folder or a file.\n"
    "\n"
    "  --card-image FILE    use FILE as a card (repeatable; ONDRA_CARD_IMAGES also names images)\n"
    "  --read-only-card-image FILE\n"
    "                       use FILE as a card that is only read, never written (repeatable;\n"
    "                       ONDRA_READ_ONLY_CARD_IMAGES also names such images)\n"
    "  --headless           run without a display (no windows on screen)\n"
    "  --shots DIR          write a picture of the main window into DIR each second (headless)\n"
    "  --quit-after-ms N    close the main window N milliseconds after it is shown\n"
    "  --play               press Play once the first source is open\n"
    "  --verbose            show the library's traces and the codecs' messages on standard error\n"
    "  -h, --help           print these options and exit\n"
    "GTK's own options are taken unless --headless is given, among them:\n"
    "  --display DISPLAY    show the viewer on that X display\n"
    "  --name NAME, --class CLASS, --gtk-module MODULES, --g-fatal-warnings\n"
    "  (--gtk-debug and --gdk-debug only where GTK is built for debugging)\n"
    "\n"
    "Exit status: 0 when the main window was closed; 1 when the viewer cannot start (no display\n"
    "without --headless, the library it carries refused); 2 for a bad command line: an unknown\n"
    "option, a missing or bad value, or a path that cannot be used.\n";

bool IsValueOption(const std::string& name)
{
    return name == kQuitAfter || name == kShots || name == kCardImage || name == kReadOnlyCardImage;
}

// Keeps the first problem: once the verdict is Refused, later calls change nothing, so checks can
// run on without testing the verdict. A Help verdict also stays, so asking for help wins over a
// bad option.
void Refuse(CommandLine* line, const std::string& problem)
{
    if (line->verdict != CommandLine::Verdict::Run)
        return;
    line->verdict = CommandLine::Verdict::Refused;
    line->problem = problem;
}

// Accepts a decimal number from 0 to INT32_MAX that fills the text up to its end. "1500" gives
// 1500, while "15s" stops at the "s" and "2147483648" is one too large. On failure the target
// keeps its old value.
bool ParseMilliseconds(const std::string& text, int32_t* milliseconds)
{
    char* end = nullptr;
    // strtol reports an out-of-range number through errno but does not clear it on success, so an
    // old error would otherwise look like a bad number.
    errno = 0;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno != 0 || value < 0 || value > INT32_MAX)
        return false;
    *milliseconds = static_cast<int32_t>(value);
    return true;
}

// Expects a name that IsValueOption accepts, because the last branch takes whatever is left as a
// card image. A repeated --shots or --quit-after-ms replaces the earlier value, while card images
// add up in the order given.
void TakeValue(const std::string& name, const std::string& value, CommandLine* line)
{
    if (name == kQuitAfter) {
        if (!ParseMilliseconds(value, &line->start.quitAfterMs))
            Refuse(line, name + " takes a whole number of milliseconds, 0 or more, not \"" + value + "\"");
    } else if (name == kShots) {
        line->start.shotsDir = value;
    } else if (name == kReadOnlyCardImage) {
        line->readOnlyCardImages.push_back(value);
    } else {
        line->cardImages.push_back(value);
    }
}

bool StartsWith(const char* text, const char* start)
{
    return std::strncmp(text, start, std::strlen(start)) == 0;
}

void CheckCardImage(const std::string& path, CommandLine* line)
{
    struct stat status {};
    int failure = 0;
    // stat runs first, so errno names the reason of whichever call failed. A folder passes both
    // calls, which is why it gets EISDIR by hand and the same form of message.
    if (stat(path.c_str(), &status) != 0 || access(path.c_str(), R_OK) != 0)
        failure = errno;
    else if (S_ISDIR(status.st_mode))
        failure = EISDIR;
    if (failure != 0)
        Refuse(line, "cannot open card image " + path + ": " + std::strerror(failure));
    else if (!S_ISREG(status.st_mode) && !S_ISBLK(status.st_mode))
        Refuse(line, "cannot use card image " + path + ": it is neither a file nor a block device");
}

void CheckShotsFolder(const std::string& dir, CommandLine* line)
{
    // An empty refusal means that the folder can be used so far; other text is already a full
    // message and goes into the line unchanged.
    const std::string refusal = platform::OutputFolderRefusal(dir);
    if (!refusal.empty())
        Refuse(line, refusal);
    else if (access(dir.c_str(), W_OK) != 0)
        Refuse(line, "cannot write pictures into " + dir + ": " + std::strerror(errno));
}

}  // namespace

CommandLine TakeCommandLine(int& argc, char** argv)
{
    CommandLine line;
    // Arguments for the backend are moved down to this index. It starts at 1 to keep the program
    // name and does not run ahead of i, so no unread argument is overwritten.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == kHelp || argument == kShortHelp) {
            // Overwrites an earlier refusal, so "--shots --help" still ends in Help.
            line.verdict = CommandLine::Verdict::Help;
        } else if (argument == kHeadless) {
            line.headless = true;
            argv[kept++] = argv[i];
        } else if (argument == kVerbose) {
            // Set during parsing because the trace reads the variable once, at its first text;
            // setting it later could come too late.
            setenv(kTraceVariable, "1", 1);
        } else if (argument == kPlay) {
            line.start.play = true;
        } else {
            // "--shots=out" splits into "--shots" and "out". Without "=", find gives npos and
            // substr returns the whole argument as the name.
            const size_t equals = argument.find('=');
            const std::string name = argument.substr(0, equals);
            if (!IsValueOption(name)) {
                argv[kept++] = argv[i];
                continue;
            }
            std::string value;
            // A following argument that starts with "--" is not taken as the value: in "--shots
            // --play" the first lacks its value and the second still counts. A value that does
            // start so can be given after "=".
            if (equals != std::string::npos)
                value = argument.substr(equals + 1);
            else if (i + 1 < argc && !StartsWith(argv[i + 1], kOptionStart))
                value = argv[++i];
            // Catches "--shots=", an empty next argument and an option at the end of the line
            // alike.
            if (value.empty())
                Refuse(&line, name + " needs a value");
            else
                TakeValue(name, value, &line);
        }
    }
    argc = kept;
    // Keeps argv ending in a null pointer after it has shrunk, as C programs and toolkits expect.
    argv[argc] = nullptr;
    return line;
}

void RefuseLeftOvers(int argc, char** argv, CommandLine* line)
{
    // "--headless" is skipped because TakeCommandLine leaves it in argv on purpose. With several
    // left over, the message names the first.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], kHeadless) != 0)
            Refuse(line, StartsWith(argv[i], "-") ? std::string("unknown option \"") + argv[i] + "\""
                                                  : std::string("unexpected argument \"") + argv[i] + "\"");
}

void CheckPaths(CommandLine* line)
{
    for (const std::string& image : line->cardImages)
        CheckCardImage(image, line);
    for (const std::string& image : line->readOnlyCardImages)
        CheckCardImage(image, line);
    if (!line->start.shotsDir.empty())
        CheckShotsFolder(line->start.shotsDir, line);
}

const char* ViewerUsage()
{
    return kUsage;
}
