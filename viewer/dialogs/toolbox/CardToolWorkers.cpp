/*
 * Runs the long card tools off the UI thread. StartCardTool picks the thread function, which makes
 * one blocking library call, reports through ReportProgress, tells the outcome in a box and ends
 * by posting a finish message. The choice of message decides whether the ToolBox goes on or
 * closes. The worker reads the caller's job by reference throughout, so the job has to stay
 * unchanged and alive until that message arrives.
 */
#include "dialogs/toolbox/CardToolWorkers.h"

#include "dialogs/DialogStringIds.h"
#include "dialogs/toolbox/FormatDlg.h"
#include "dialogs/toolbox/FormatTemplate.h"
#include "dialogs/toolbox/ToolNotice.h"
#include "dialogs/PasswordChecks.h"
#include "app/ViewerApp.h"

#include "base/WZPlayLib.h"
#include "controls/TextProgressCtrl/TextProgressCtrl.h"
#include "platform/core/CardRootFile.h"
#include "platform/core/ReplaceFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"

#include <vector>

namespace cardtool {

namespace {

using namespace dialogstrings;

// The worker's box, owned by the ToolBox, so that the UI thread shows it and the ToolBox takes
// no input meanwhile.
void Tell(const ToolJobParam& job, const std::u16string& text, uint32_t type)
{
    platform::MessageBox(job.dialog, text, ViewerApp::kCaption, type);
}

void TellId(const ToolJobParam& job, uint32_t id, uint32_t type)
{
    Tell(job, job.app->LoadLangString(id), type);
}

void Finish(const ToolJobParam& job, uint32_t message)
{
    // Posted rather than sent, so the worker does not wait for the ToolBox. It has to be the
    // worker's last use of the job, which the owner may release once the message is handled.
    platform::PostMessage(job.dialog, message, reinterpret_cast<platform::WPARAM>(job.worker), 0);
}

void MarkCardRewritten(const ToolJobParam& job)
{
    // The flag is optional. It is set before the finish message is posted, so that it already
    // holds when the ToolBox handles the message.
    if (job.cardRewritten)
        *job.cardRewritten = 1;
}

uintptr_t ProgressUser(const ToolJobParam& job)
{
    return reinterpret_cast<uintptr_t>(job.progress);
}

char DriveLetter(const ToolJobParam& job)
{
    return job.drive.empty() ? '\0' : static_cast<char>(job.drive[0]);
}

// The card's settings file as it was before the format; empty when there was none or it could
// not be read.
std::vector<uint8_t> ReadCardSettings(const ToolJobParam& job)
{
    std::vector<uint8_t> bytes;
    // A failed read leaves nothing behind, so partial contents can't be written back to the card
    // later.
    if (!platform::ReadCardRootFile(DriveLetter(job), kCardSettingsFile, platform::kMaxSettingsFileBytes, bytes))
        bytes.clear();
    return bytes;
}

}  // namespace

void ReportProgress(uintptr_t user, int32_t percent)
{
    if (auto* bar = reinterpret_cast<CTextProgressCtrl*>(user))
        bar->SetPos(percent);
}

uint32_t FormatCardThread(const ToolJobParam& job)
{
    const platform::ResourceBytes volumeTemplate = LoadFormatTemplate();
    // Checked before anything touches the card, so a missing template costs the user nothing.
    if (volumeTemplate.Empty()) {
        Finish(job, CFormatDlg::WM_TOOL_FINISHED_ENABLE);
        return 0;
    }
    // Has to come before the format, which replaces the volume the file lies on.
    const std::vector<uint8_t> settings = ReadCardSettings(job);
    // The library may change its copy (the card's size goes into the boot sector).
    std::vector<uint8_t> image(volumeTemplate.data, volumeTemplate.data + volumeTemplate.size);
    // Preset to a plain failure: if the call fails without setting a code, it is not mistaken for
    // a read-only card, which would leave the program running.
    int32_t error = kCardToolFailed;
    const bool formatted =
        job.library->WZ_DoFormat_IF(job.controller, job.drive.c_str(), image.data(),
                                    static_cast<uint32_t>(image.size()), ReportProgress, ProgressUser(job), &error);
    if (!formatted && error == kCardToolReadOnly) {
        // Nothing was written: the card is as it was, so the ToolBox and the program go on, as
        // after any other tool a read-only card refuses.
        TellId(job, kCardReadOnlyMessage, platform::MB_ICONEXCLAMATION);
        Finish(job, CFormatDlg::WM_TOOL_FINISHED_ENABLE);
        return 1;
    }
    if (formatted) {
        // Empty settings mean there is nothing to restore; without this test a card that had no
        // settings file would be given an empty one.
        if (!settings.empty())
            platform::WriteCardRootFile(DriveLetter(job), kCardSettingsFile, settings.data(), settings.size());
        TellId(job, kFormatFinishedMessage, platform::MB_ICONINFORMATION);
    } else {
        if (error == kCardToolTooSmall)
            TellId(job, kCardTooSmallMessage, platform::MB_ICONERROR);
        TellId(job, kCardLockedMessage, platform::MB_ICONERROR);
    }
    // A failed format is marked as well, because it may have stopped part way and the old contents
    // can no longer be relied on.
    MarkCardRewritten(job);
    Finish(job, CFormatDlg::WM_TOOL_FINISHED_EXIT);
    return 1;
}

uint32_t RemoveFormatThread(const ToolJobParam& job)
{
    const bool removed =
        job.library->WZ_DoRmvFormat_IF(job.controller, job.drive.c_str(), ReportProgress, ProgressUser(job));
    // Success and failure differ only in the text; either way the card counts as rewritten and the
    // program ends.
    TellId(job, removed ? kRemoveFormatFinishedMessage : kRemoveFormatFailedMessage, platform::MB_ICONEXCLAMATION);
    MarkCardRewritten(job);
    Finish(job, CFormatDlg::WM_TOOL_FINISHED_EXIT);
    return 1;
}

uint32_t SpeedTestThread(const ToolJobParam& job)
{
    const int32_t result =
        job.library->WZ_SDCardSpeedTest_IF(job.controller, job.drive.c_str(), ReportProgress, ProgressUser(job));
    // A refusal has its own notice and is looked for first; only a plain failure asks the user to
    // check the disk, by its drive letter. Other results bring no box from here.
    if (const auto refusal = CardRefusalNotice(result)) {
        TellId(job, refusal->message, refusal->icon);
    } else if (result == kCardToolFailed) {
        const char16_t letter = job.drive.empty() ? u' ' : job.drive[0];
        Tell(job, NameDrive(job.app->LoadLangString(kCheckDiskMessage), letter), platform::MB_ICONEXCLAMATION);
    }
    // The card is not marked as rewritten here, and the ToolBox stays open whatever the result.
    Finish(job, CFormatDlg::WM_TOOL_FINISHED_IDLE);
    return 1;
}

bool StartCardTool(CardTool tool, platform::Thread& worker, const ToolJobParam& job)
{
    switch (tool) {
    // The result says only whether the thread started; how the tool fared comes later with its
    // finish message.
    case CardTool::Format: return worker.Start([&job] { return FormatCardThread(job); });
    case CardTool::RemoveFormat: return worker.Start([&job] { return RemoveFormatThread(job); });
    case CardTool::SpeedTest: return worker.Start([&job] { return SpeedTestThread(job); });
    }
    return false;
}

}  // namespace cardtool
