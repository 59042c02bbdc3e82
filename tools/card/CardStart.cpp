/*
 * Turns a CARD argument into what a command works with: either the library with its controller, or
 * an open card reader. Both ways resolve the card first, so an argument that names no card is
 * reported before anything is loaded or opened.
 */
#include "CardStart.h"

#include "base/WZPlayLib.h"
#include "card/QDiskSystem.h"
#include "CardArgument.h"
#include "CardMessages.h"
#include "Report.h"
#include "platform/core/SystemError.h"

CardToolStart StartCardTool(const std::string& card)
{
    CardToolStart start;
    const auto drive = ResolveCard(card);
    if (!drive) {
        start.status = ReportNoCard(card);
        return start;
    }
    start.library = CardLibrary::LoadWithController();
    if (!start.library) {
        start.status = 1;
        return start;
    }
    start.drive = *drive;
    start.controller = start.library->Controller();
    start.root = DriveText(*drive);
    // This comes last because resolving the card and loading the library may leave an error of
    // their own behind.
    platform::SetLastError(platform::kErrorNone);
    return start;
}

int OpenCardReader(const std::string& path, QDiskSystem* card, platform::DriveInfo* drive)
{
    const auto found = ResolveCard(path);
    if (!found)
        return ReportNoCard(path);
    *drive = *found;
    platform::SetLastError(platform::kErrorNone);
    const int opened = card->Init(static_cast<char16_t>(found->letter), 1);
    if (opened != kDiskInitOk)
        return ReportCardFailure(CardOpenMessage(opened, found->letter), opened, *found);
    return 0;
}
