// ondra-card unformat CARD: turn the card into one plain FAT32 volume for ordinary use.

#include <cstdio>

#include "base/WZPlayLib.h"
#include "CardArgument.h"
#include "CardLibrary.h"
#include "CardMessages.h"
#include "Commands.h"
#include "Report.h"
#include "platform/core/SystemError.h"

// Resolves the path to a drive, loads the library with its controller and has it remove the
// recorder's format, drawing progress through the bar whose address is passed along as an integer.
// The call tells only success or failure, so the cause is looked up in the platform's last error.
int RunUnformat(const std::vector<std::string>& arguments)
{
    const std::string& path = arguments[0];
    const auto drive = ResolveCard(path);
    if (!drive)
        return ReportNoCard(path);
    const auto library = CardLibrary::LoadWithController();
    if (!library)
        return 1;
    const ControllerHandle controller = library->Controller();
    ProgressBar bar{"Removing format"};
    // Cleared first, so that a write-protect error found afterwards is not left over from an
    // earlier step.
    platform::SetLastError(platform::kErrorNone);
    const std::u16string driveText = DriveText(*drive);
    if (!(*library)->WZ_DoRmvFormat_IF(controller, driveText.c_str(), DrawProgress,
                                       reinterpret_cast<uintptr_t>(&bar))) {
        bar.Finish(false);
        if (platform::LastError() == platform::kErrorWriteProtect)
            return ReportFailure(CardReadOnlyMessage(), kCardToolReadOnly);
        return ReportFailure("Remove format failed.", -1);
    }
    std::printf("%s: one plain FAT32 volume; the recorder's layout is gone\n", path.c_str());
    return 0;
}
