#pragma once

#include <cstdint>

struct _frame_t;

// Writes the frame record's JPEG picture to a file with a JFIF header, an EXIF block holding
// the record's GPS latitude, longitude and speed, and the standard Huffman tables (which
// Motion-JPEG frames leave out), followed by the picture's own tables and scans. The record is
// only read, and each call builds its file in its own memory, so calls may run on several
// threads at once.
// 0 written; -1 the picture is not a complete JPEG, the file was not created or a write
// failed; 1 closing the file failed. A failed file that the call made is removed, and the
// system's last error holds the reason of a failed open or write.
int SaveJPEGWithExif(const _frame_t& frame, const char16_t* path);
