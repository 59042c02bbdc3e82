#include "CardFileTable.h"

#include <optional>
#include <vector>

#include "card/CardLayout.h"
#include "card/QDiskSystem.h"
#include "card/StoReader.h"

bool CheckCardFileTable(QDiskSystem& card, FileTableFault* fault)
{
    const std::optional<CardAreas> areas = card.CheckedAreas();
    if (!areas)
        return false;
    std::vector<uint8_t> directory(kCardRootDirBytes);
    if (!card.SeekDevice(static_cast<int64_t>(areas->fileTable.begin), kSeekFromBegin) ||
        !card.ReadDevice(directory.data(), kCardRootDirBytes))
        return false;
    *fault = FindFileTableFault(directory.data(), *areas);
    return true;
}
