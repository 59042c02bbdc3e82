#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recording/MediaDecoderInstance.h"

// The whole sound of an open recording as 16-bit PCM, chunk by chunk in file order: IMA ADPCM
// through the library's decoder, 16-bit PCM as it is. False, with the reason in error, for a
// recording without sound or with a sound format the library does not decode.
bool DecodeRecordingSound(MediaDecoderInstance& decoder, std::vector<int16_t>* samples, int* channels, int* sampleRate,
                          std::string* error);
