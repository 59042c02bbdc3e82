#pragma once

#include <string>

class ViewerApp;

// Tells the person about the files given to the program at its start that it does not use: a
// settings file that is not a regular file, is too large or cannot be read (the viewer runs
// with the defaults and leaves the file as it is), and card images that are neither image
// files nor devices or cannot be reached or read. One message box each, in the UI language.
void ReportUnusedStartFiles(const ViewerApp& app);

// Names a card image that the viewer does not use, with the reason on a line of its own.
void ReportUnusableCardImage(const ViewerApp& app, const std::string& path, const std::u16string& reason);
