#pragma once

#include "recording/AVIDec.h"
#include "recording/AVIEnc.h"
#include "card/DiskFileIO.h"
#include "recording/HostRecorderData.h"

// A recording in a host file: read through one file, written through another, its recorder
// data in the chunks after the RIFF. Callers reach the reader, the writer and the recorder data
// through their interfaces.
class WZAVICodec : public AVIDec, public AVIEnc, public HostRecorderData {
public:
    WZAVICodec();
    // Closes the reader and the writer (writing the writer's final headers) while their files
    // still exist.
    ~WZAVICodec() override;

private:
    DiskFileIO m_readFile;
    DiskFileIO m_writeFile;
};
