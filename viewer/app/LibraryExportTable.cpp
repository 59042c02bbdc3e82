/*
 * Holds the one export table that the whole process shares.
 */
#include "app/LibraryExportTable.h"

LibraryExportTable& ExportTable()
{
    static LibraryExportTable table;
    return table;
}
