#include "ToolkitWarnings.h"

#include <sstream>

namespace gtktest {

namespace {

// GLib's log writer puts the level, upper case, before two stars: "Gtk-CRITICAL **",
// "dconf-WARNING **", "WARNING **" for a message without a domain.
const char* const kLevels[] = {"CRITICAL **", "WARNING **", "ERROR **"};

}  // namespace

std::string ToolkitWarnings(const std::string& output)
{
    std::istringstream lines(output);
    std::string found;
    for (std::string line; std::getline(lines, line);)
        for (const char* level : kLevels)
            if (line.find(level) != std::string::npos) {
                found += line + "\n";
                break;
            }
    return found;
}

}  // namespace gtktest
