#pragma once

#include <cstdio>
#include <string>

#include "platform/core/MadeFile.h"

// One KML track file: the document head with the placemark's name, one coordinate line per
// position, and the closing lines. Lines end with CR LF. The track is written into a new file
// that takes the name only once it is whole: a file that could not be written whole, or that is
// dropped before it was finished, is removed, and a file that was at the name before stays as it
// was. A failure is reported on the standard error stream with the file's path and the system's
// reason.
class KmlFile {
public:
    KmlFile() = default;
    ~KmlFile();
    KmlFile(const KmlFile&) = delete;
    KmlFile& operator=(const KmlFile&) = delete;

    // Creates the file and writes the head; false when the file cannot be created or written.
    bool Open(const std::u16string& path, const std::string& name);
    bool IsOpen() const { return m_file != nullptr; }
    // One "longitude,latitude,30" line with six decimals.
    bool AddPosition(double longitude, double latitude);
    // Writes the closing lines and closes the file; false (and the file removed) when any
    // part of it was not written.
    bool Finish();

private:
    bool Write(const char* text);
    void Discard();
    void Report(const char* what, int error) const;

    FILE* m_file = nullptr;
    std::string m_path;
    platform::MadeFile m_made;
    bool m_failed = false;
    // The errno of the write that failed first.
    int m_error = 0;
};
