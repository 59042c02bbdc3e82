/*
 * Formats the card through its drive name; a card that is not ready gives false before DoFormat
 * runs.
 */
#include "support/RecorderCard.h"

#include "card/CDiskSystem.h"
#include "FirstVolumeTemplate.h"

namespace fuzz {

bool FormatRecorderCard(CardImage& card)
{
    CDiskSystem disk;
    int error = 0;
    return card.IsReady() &&
           disk.DoFormat(card.Drive(), kFirstVolumeTemplate, kFirstVolumeTemplateSize, nullptr, 0, &error);
}

}  // namespace fuzz
