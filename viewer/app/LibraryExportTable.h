#pragma once

#include "api/LibraryExports.h"

// The viewer's one way into the library: a pointer per export, bound at start-up before the
// main window exists and never changed afterwards.
using LibraryExportTable = LibraryExports;

// The program's table; empty until the library is loaded.
LibraryExportTable& ExportTable();
