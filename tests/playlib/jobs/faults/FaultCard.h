#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/jobs/JobCard.h"
#include "support/TempDir.h"

namespace faulttest {

// The smallest card the full initialisation takes: just over 2 GiB.
constexpr uint64_t kSmallestCard = (2ull << 30) + (1 << 20);
constexpr int kRecordings = 3;

// A formatted card image with short recordings on PICT0001..PICT0003 and a GPS log in the last
// recording slot, kept as a pristine copy so that every run starts from the same bytes.
class FaultCard {
public:
    FaultCard();

    // Puts the pristine bytes back (the card reader is closed first).
    void Restore();
    // The card as the reader finds it: its result and the names it lists.
    struct Opened {
        int result = 0;
        std::vector<std::string> names;
    };
    Opened OpenInReader();
    // A digest of recording k's 128 MiB on the card and of its lock bytes.
    uint64_t RecordingDigest(int k) const;
    std::map<int, uint64_t> RecordingDigests() const;

    jobtest::JobCard& Card() { return m_card; }
    const char16_t* Drive() const { return m_card.Image().Drive(); }
    int GpsLogRecording() const { return m_gpsLogRecording; }

private:
    void LayGpsLog(int k);

    jobtest::JobCard m_card;
    testsupport::TempDir m_dir;
    std::string m_pristine;
    int m_gpsLogRecording = 0;
};

}  // namespace faulttest
