/*
 * Feeds ToolkitWarnings one text of mixed program output and compares the whole result, so a line
 * lost, added, reordered or changed fails the test.
 */
#include "ToolkitWarnings.h"

#include <gtest/gtest.h>

namespace gtktest {
namespace {

TEST(ToolkitWarningsTest, KeepsTheLinesInWhichGlibLogsAWarningOrAnError)
{
    struct Case {
        const char* line;
        bool warning;
    };
    // The last line holds the word WARNING without the "**:" that follows the level in GLib's
    // lines, so matching the bare word would wrongly keep it.
    const Case cases[] = {
        {"(OndraViewer:4711): Gtk-CRITICAL **: 16:02:11.394: gtk_widget_event: assertion "
         "'WIDGET_REALIZED_FOR_EVENT (widget, event)' failed",
         true},
        {"(OndraViewer:4711): GLib-GObject-CRITICAL **: 16:02:11.394: g_object_unref: assertion "
         "'G_IS_OBJECT (object)' failed",
         true},
        {"(process:4711): dconf-WARNING **: 16:02:11.394: failed to commit changes to dconf: Cannot autolaunch "
         "D-Bus without X11 $DISPLAY",
         true},
        {"(OndraViewer:4711): Gtk-WARNING **: 16:02:11.394: Could not load a pixbuf from icon theme.", true},
        {"** (OndraViewer:4711): WARNING **: 16:02:11.394: Error retrieving accessibility bus address", true},
        {"OndraViewer: the card image is read only", false},
        {"The map cannot be shown: WARNING the web module is missing", false},
    };
    std::string output, expected;
    for (const Case& c : cases) {
        output += std::string(c.line) + "\n";
        // Kept lines stay in input order, each with its newline: five of the seven here.
        if (c.warning)
            expected += std::string(c.line) + "\n";
    }
    EXPECT_EQ(ToolkitWarnings(output), expected);
    // Output without a warning gives an empty string, which the journeys compare against after the
    // viewer stops.
    EXPECT_EQ(ToolkitWarnings("OndraViewer 1.0\n"), "");
}

}  // namespace
}  // namespace gtktest
