#pragma once

#include "recording/FFDecoder.h"
#include "recording/FFEncoder.h"

// A decoder and an encoder for re-encoding frames (snapshots, backups); the encoder is closed
// before the decoder.
class FFCodec {
public:
    ~FFCodec()
    {
        m_encoder.Close();
        m_decoder.Close();
    }

    FFDecoder m_decoder;
    FFEncoder m_encoder;
};
