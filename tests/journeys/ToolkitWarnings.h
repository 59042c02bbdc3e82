#pragma once

#include <string>

namespace gtktest {

// The lines of a program's output in which GTK, GLib or a library under them (GIO, dconf, ...)
// warns or reports a programming error, as GLib's log writes them ("(OndraViewer:42):
// Gtk-CRITICAL **: ...", "** (OndraViewer:42): WARNING **: ..."); empty when there are none.
std::string ToolkitWarnings(const std::string& output);

}  // namespace gtktest
