#include "main/KeptGSensorBlock.h"

#include <cstring>

void KeptGSensorBlock::TakeInfo(const GSensorInfo* record)
{
    m_pGSensorInfoRecord = record;
    if (record)
        std::memcpy(&m_gsensorInfo, record, sizeof m_gsensorInfo);
}

void KeptGSensorBlock::TakeBlock(const uint8_t* block)
{
    m_pGSensorData.clear();
    // When the record's length is no longer the one kept, the player has opened another
    // recording since, and the block belongs to that one.
    const int32_t length = m_gsensorInfo.length;
    if (!block || !m_pGSensorInfoRecord || length <= 0 || m_pGSensorInfoRecord->length != length)
        return;
    m_pGSensorData.assign(block, block + length);
}

void KeptGSensorBlock::Forget()
{
    m_pGSensorData.clear();
    m_gsensorInfo.length = 0;
}
