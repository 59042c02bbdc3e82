/*
 * Keeps the table from window handles to dialog records and runs dialogs through it. Modal calls
 * build a dialog and enter RunModalDialog, whose loop watches the record until EndDialog marks it
 * ended; modeless calls show the dialog if its template asks and return the handle. The record
 * carries the result and the disabled owner between EndDialog and the loop, and its shared
 * ownership lets the loop read them after the window has gone.
 */
#include "platform/ui/DialogBox.h"

#include "platform/ui/DialogRecord.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Window.h"

#include <mutex>
#include <unordered_map>

namespace platform {

namespace {

struct DialogTable {
    std::mutex lock;
    std::unordered_map<HWND, std::shared_ptr<detail::DialogRecord>> dialogs;
};

DialogTable& Dialogs()
{
    // Never destroyed: windows may go during the process exit.
    static DialogTable* table = new DialogTable;
    return *table;
}

void EnableOwnerAgain(detail::DialogRecord& record)
{
    // The field is cleared before EnableWindow, which may send messages. EndDialog and
    // RunModalDialog both come here, and the second call finds nothing to do.
    HWND owner = record.disabledOwner;
    record.disabledOwner = nullptr;
    if (owner)
        EnableWindow(owner, true);
}

constexpr intptr_t kFailed = -1;

}  // namespace

namespace detail {

std::shared_ptr<DialogRecord> FindDialog(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(Dialogs().lock);
    const auto it = Dialogs().dialogs.find(hwnd);
    return it == Dialogs().dialogs.end() ? nullptr : it->second;
}

void AttachDialog(HWND hwnd, const std::shared_ptr<DialogRecord>& record)
{
    std::lock_guard<std::mutex> guard(Dialogs().lock);
    Dialogs().dialogs[hwnd] = record;
}

void DetachDialog(HWND hwnd)
{
    std::lock_guard<std::mutex> guard(Dialogs().lock);
    Dialogs().dialogs.erase(hwnd);
}

HWND ModalOwner(HWND owner)
{
    // A control or child window is replaced by its top-level window, because disabling the child
    // alone would leave the rest of that window open to clicks.
    return owner ? GetAncestor(owner, GA_ROOT) : nullptr;
}

intptr_t RunModalDialog(HWND dialog, HWND owner)
{
    const auto record = FindDialog(dialog);
    if (!record)
        return kFailed;
    // BuildDialog has already sent WM_INITDIALOG, so the handler may have ended the dialog by now.
    if (!record->ended) {
        // Only an owner that was enabled is remembered. If an outer dialog disabled it already,
        // this one leaves it disabled on return.
        if (owner && IsWindowEnabled(owner)) {
            EnableWindow(owner, false);
            record->disabledOwner = owner;
        }
        ShowWindow(dialog, SW_SHOWNORMAL);
        // The IsWindow test ends the loop when the dialog is destroyed without a call to
        // EndDialog.
        RunModalLoop([&] { return record->ended || !IsWindow(dialog); });
    }
    // The owner is enabled before the dialog is destroyed, so that it can be made active again
    // below.
    EnableOwnerAgain(*record);
    const intptr_t result = record->ended ? record->result : 0;
    DestroyWindow(dialog);
    if (owner && IsWindow(owner))
        SetActiveWindow(owner);
    return result;
}

void ShowModelessDialog(HWND dialog)
{
    const auto record = FindDialog(dialog);
    // The template's WS_VISIBLE was held back while building, so the window first appears with its
    // controls in place.
    if (record && record->visible && !record->ended)
        ShowWindow(dialog, SW_SHOWNORMAL);
}

}  // namespace detail

intptr_t DialogBoxIndirectParam(const uint8_t* bytes, size_t size, HWND owner, DialogProc proc, LPARAM initParam)
{
    owner = detail::ModalOwner(owner);
    detail::DialogBuild build;
    build.bytes = bytes;
    build.size = size;
    build.parent = owner;
    build.proc = std::move(proc);
    build.initParam = initParam;
    build.modal = true;
    HWND dialog = detail::BuildDialog(build);
    return dialog ? detail::RunModalDialog(dialog, owner) : kFailed;
}

intptr_t DialogBoxParam(int templateId, HWND owner, DialogProc proc, LPARAM initParam)
{
    const ResourceBytes resource = FindResource(ResourceKind::Dialog, templateId);
    return DialogBoxIndirectParam(resource.data, resource.size, owner, std::move(proc), initParam);
}

HWND CreateDialogIndirectParam(const uint8_t* bytes, size_t size, HWND parent, DialogProc proc, LPARAM initParam)
{
    detail::DialogBuild build;
    build.bytes = bytes;
    build.size = size;
    build.parent = parent;
    build.proc = std::move(proc);
    build.initParam = initParam;
    HWND dialog = detail::BuildDialog(build);
    if (dialog)
        detail::ShowModelessDialog(dialog);
    return dialog;
}

HWND CreateDialogParam(int templateId, HWND parent, DialogProc proc, LPARAM initParam)
{
    const ResourceBytes resource = FindResource(ResourceKind::Dialog, templateId);
    return CreateDialogIndirectParam(resource.data, resource.size, parent, std::move(proc), initParam);
}

bool EndDialog(HWND dialog, intptr_t result)
{
    const auto record = detail::FindDialog(dialog);
    if (!record)
        return false;
    // Nothing is destroyed here. RunModalDialog destroys a modal dialog after its loop; a modeless
    // one stays hidden until its creator destroys it.
    record->ended = true;
    record->result = result;
    EnableOwnerAgain(*record);
    ShowWindow(dialog, SW_HIDE);
    return true;
}

void SetDialogMessageResult(HWND dialog, LRESULT result)
{
    if (const auto record = detail::FindDialog(dialog))
        record->messageResult = result;
}

}  // namespace platform
