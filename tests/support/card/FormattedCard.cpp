/*
 * Formats a card image through CDiskSystem, and finds its data area by adding the offset read from
 * the partition's boot sector to that sector's address.
 */
#include "FormattedCard.h"

#include "card/CDiskSystem.h"
#include "FirstVolumeTemplate.h"
#include "card/CardLayout.h"

namespace cardtest {

bool FormatRecorderCard(const SparseCardImage& card)
{
    CDiskSystem disk;
    int error = 0;
    return disk.DoFormat(card.Drive(), kFirstVolumeTemplate, kFirstVolumeTemplateSize, nullptr, 0, &error);
}

uint64_t DataAreaOf(const SparseCardImage& card)
{
    const auto boot = card.Read(VBR_START_ADDR, kCardSectorSize);
    return boot.size() == kCardSectorSize ? VBR_START_ADDR + CardDataAreaOffset(boot.data()) : 0;
}

}  // namespace cardtest
