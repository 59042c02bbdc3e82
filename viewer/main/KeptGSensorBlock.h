#pragma once

#include "base/WZPlayLib.h"

#include <cstdint>
#include <vector>

// The G-sensor information and samples of the recording last opened, as the player's notices
// brought them, kept so that a graph opened later is filled with them.
class KeptGSensorBlock {
public:
    // The player's information record: remembered, and its bytes copied.
    void TakeInfo(const GSensorInfo* record);
    // The player's sample block, which carries no length of its own: copied when the player's
    // record still gives the length kept from its last information notice, else forgotten.
    void TakeBlock(const uint8_t* block);
    // A source closed: no samples, and a length of 0.
    void Forget();

    const GSensorInfo& Info() const { return m_gsensorInfo; }
    const std::vector<uint8_t>& Data() const { return m_pGSensorData; }
    bool HasData() const { return !m_pGSensorData.empty(); }

private:
    GSensorInfo m_gsensorInfo{0, {0, 0, 0}};
    std::vector<uint8_t> m_pGSensorData;
    // The player's own record, which it rewrites for each recording it opens.
    const GSensorInfo* m_pGSensorInfoRecord = nullptr;
};
