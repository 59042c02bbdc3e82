#pragma once

#include "recording/AVIDec.h"
#include "recording/AVIEnc.h"
#include "recording/CardRecorderData.h"
#include "card/QDiskFileIO.h"

class QDiskSystem;

// A recording on the card, read through the raw device: its recorder data come from the
// recorder's fixed fields and data blocks. Its files belong to the given card reader, the
// library's own when none is given.
class WZCardAVICodec : public AVIDec, public AVIEnc, public CardRecorderData {
public:
    explicit WZCardAVICodec(QDiskSystem* card = nullptr);
    ~WZCardAVICodec() override;

    // The recordings this codec opens are read from start to end in pieces of this many bytes
    // (QDiskFileIO::SetReadAhead).
    void SetReadAhead(uint32_t bytes) { m_readFile.SetReadAhead(bytes); }

private:
    QDiskFileIO m_readFile;
    QDiskFileIO m_writeFile;
};
