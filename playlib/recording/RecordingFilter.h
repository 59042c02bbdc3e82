#pragma once

#include <cstdint>

// Source modes of the player's recording list.
constexpr int32_t kSourceHostFiles = 1;
constexpr int32_t kSourceCard = 2;

// Whether a recording joins the list: the vendor filter set by the host program, then its
// key-1 event callback, decide on the recording's 72-byte header copy. containerId is the
// recording's first four bytes as the reader sees them ("RIFF", or "QIFF" for a vendor-only
// recording).
bool IsRecordingAccepted(const uint8_t* headerCopy, uint32_t containerId, int32_t sourceMode);
