/*
 * Runs the platform's file-table check on a card that is already open, reading through the card's
 * own device; without checked areas there is nothing to locate the table by, so the answer is
 * Unreadable.
 */
#include "CardFileTable.h"

#include <optional>

#include "card/CardLayout.h"
#include "card/QDiskSystem.h"
#include "card/StoReader.h"

FileTableFault CheckCardFileTable(QDiskSystem& card)
{
    const std::optional<CardAreas> areas = card.CheckedAreas();
    if (!areas)
        return {FileTableFault::Kind::Unreadable, {}, {}, 0};
    const auto read = [&card](uint64_t address, uint8_t* sector) {
        return card.SeekDevice(static_cast<int64_t>(address), kSeekFromBegin) &&
               card.ReadDevice(sector, kCardSectorSize);
    };
    return platform::CheckCardFileTable(read, *areas);
}
