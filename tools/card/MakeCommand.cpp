// ondra-card make IMAGE SIZE: a new sparse card image with the recorder's layout.

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "base/WZPlayLib.h"
#include "card/QDiskSystem.h"
#include "CardArgument.h"
#include "CardLibrary.h"
#include "CardMessages.h"
#include "Commands.h"
#include "FirstVolumeTemplate.h"
#include "Report.h"
#include "card/CardLayout.h"
#include "platform/core/File.h"
#include "platform/core/MadeFile.h"
#include "platform/core/OutputFolder.h"
#include "platform/core/RegularFile.h"
#include "platform/core/SystemError.h"

namespace {

// "4G", "32G", "512M", "1T" (binary units) or a plain byte count; 0 when unreadable.
uint64_t ParseSize(const std::string& text)
{
    size_t used = 0;
    unsigned long long value = 0;
    try {
        value = std::stoull(text, &used);
    } catch (...) {
        return 0;
    }
    const std::string unit = text.substr(used);
    int shift = 0;
    if (unit == "K" || unit == "k")
        shift = 10;
    else if (unit == "M" || unit == "m")
        shift = 20;
    else if (unit == "G" || unit == "g")
        shift = 30;
    else if (unit == "T" || unit == "t")
        shift = 40;
    else if (!unit.empty())
        return 0;
    if (value > (~0ull >> shift))
        return 0;
    return value << shift;
}

// The recording files of the card's file table, as the card reader lists them.
size_t RecordingFiles(char letter)
{
    QDiskSystem card;
    if (card.Init(static_cast<char16_t>(letter), 1) != kDiskInitOk)
        return 0;
    const size_t count = card.GetFileEntryList().size();
    card.Release();
    return count;
}

// Formats the sized image at PATH as a card of SIZE (as given) and says what it holds; the exit
// status.
int FormatImage(const std::string& path, const std::string& sizeText)
{
    const auto drive = ResolveCard(path);
    if (!drive)
        return ReportFailure(("the image " + path + " cannot be used as a card").c_str(), -1);

    const auto library = CardLibrary::LoadWithController();
    if (!library)
        return 1;
    const ControllerHandle controller = library->Controller();
    ProgressBar bar{"Formatting"};
    int error = 0;
    platform::SetLastError(platform::kErrorNone);
    const std::u16string driveText = DriveText(*drive);
    if (!(*library)->WZ_DoFormat_IF(controller, driveText.c_str(), kFirstVolumeTemplate, kFirstVolumeTemplateSize,
                                    DrawProgress, reinterpret_cast<uintptr_t>(&bar), &error)) {
        bar.Finish(false);
        if (error == kCardToolTooSmall || error == kCardToolReadOnly)
            return ReportCardFailure(CardToolMessage(error, drive->letter), error, *drive);
        // The library's own text blames a locked card; a system reason says what went wrong.
        if (platform::LastError() != platform::kErrorNone)
            return ReportCardFailure("the image could not be formatted", error, *drive);
        return ReportCardFailure("Please make sure your SD Card is UNLocked !!", error, *drive);
    }
    std::printf("%s: %s card image with the recorder's layout\n", path.c_str(), sizeText.c_str());
    const size_t recordings = RecordingFiles(drive->letter);
    std::printf("%zu recordings laid out (PICT0001.AVI to PICT%04zu.AVI)\n", recordings, recordings);
    const std::string program = platform::ProgramPath();
    std::printf("program copy in the first volume's root: %s\n", program.substr(program.rfind('/') + 1).c_str());
    return 0;
}

}  // namespace

int RunMake(const std::vector<std::string>& arguments)
{
    const std::string& path = arguments[0];
    const uint64_t size = ParseSize(arguments[1]);
    if (size == 0 || size % 512 != 0) {
        std::fprintf(stderr, "ondra-card: \"%s\" is not a size in whole sectors (such as 4G or 32G)\n",
                     arguments[1].c_str());
        return kLineNotTaken;
    }
    // The recorder's layout has a drive geometry for data partitions up to 64 GiB.
    if (size / 512 > kVbrStartSector + 0x8000000ull) {
        std::fprintf(stderr, "ondra-card: the recorder's layout covers cards up to 64 GiB + 128 MiB; %s is larger\n",
                     arguments[1].c_str());
        return kLineNotTaken;
    }
    const std::string folderRefusal = platform::OutputFileFolderRefusal(path);
    if (!folderRefusal.empty()) {
        std::fprintf(stderr, "ondra-card: %s\n", folderRefusal.c_str());
        return 1;
    }
    // A new file only: an existing image or card is never overwritten by make.
    const int fd = platform::OpenRegularFile(path, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) {
        const bool exists = errno == EEXIST;
        platform::SetLastErrorFromErrno(errno);
        return ReportFailure(("the image " + path + (exists ? " already exists" : " cannot be created")).c_str(), -1);
    }
    // The image this run made goes again when it cannot be made a card: a refused make leaves
    // nothing behind that the next one would take for an existing image.
    const platform::FileIdentity made = platform::IdentityOf(path);
    const bool sized = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    const int sizeErrno = errno;
    ::close(fd);
    if (!sized) {
        platform::RemoveOwnFile(path, made);
        platform::SetLastErrorFromErrno(sizeErrno);
        return ReportFailure(("the image " + path + " cannot be given its size").c_str(), -1);
    }
    const int formatted = FormatImage(path, arguments[1]);
    if (formatted != 0)
        platform::RemoveOwnFile(path, made);
    return formatted;
}
