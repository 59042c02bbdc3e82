#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "support/ToolRun.h"
#include "support/card/ImageDifference.h"

namespace testsupport {

// What `ondra-card repair` did on a card with unreadable sectors.
struct UnreadableRepair {
    ToolRun run;               // its output (both streams) and exit status
    size_t failingReads = 0;   // the reads of the card that failed
    std::string card;          // the repaired image, to read back
    std::string mountFailure;  // why the card could not be mounted or unmounted; empty when it was
};

// A card image laid by ondra-card, repaired through `ondra-card repair` while chosen sectors of
// it cannot be read: the card is mounted through ondra-faultcard, so that the repair meets real
// read errors from the system, as on a worn card. Skips the test where /dev/fuse cannot be
// opened.
class UnreadableCardRepair : public ::testing::Test {
protected:
    void SetUp() override;

    // Lays a card holding `count` recordings of `seconds` each, as ondra-card records them.
    void LayCard(int count, int seconds);
    // The laid card, to damage further before the repairs.
    const std::string& Card() const { return m_card; }
    // Repairs recording `index` (from 0) of a copy of the laid card, the byte ranges `unreadable`
    // of the card failing every read that touches them; each repair starts from the laid card.
    UnreadableRepair Repair(size_t index, const std::vector<cardtest::ByteRange>& unreadable);

private:
    TempDir m_dir;
    std::string m_card;
    size_t m_repairs = 0;
};

}  // namespace testsupport
