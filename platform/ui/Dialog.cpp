/*
 * Implements dialogs as objects: Build picks the template and hands the object to BuildDialog,
 * then DoModal runs a loop or Create shows the window and returns. Messages come back through
 * WindowProc, which tries OnInitDialog or OnCommand before DefaultProc. The handle is set during
 * window creation and cleared at its destruction, so a non-null m_hwnd means the dialog is open
 * and a second DoModal or Create is refused.
 */
#include "platform/ui/Dialog.h"

#include "platform/ui/DialogManager.h"
#include "platform/ui/DialogRecord.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Resources.h"
#include "platform/ui/WindowTree.h"

#include <thread>

namespace platform {

namespace {

constexpr intptr_t kFailed = -1;

// The window a dialog asked for without an owner stands above: the thread's active window.
HWND ActiveWindowOfThisThread()
{
    const HWND active = GetActiveWindow();
    std::lock_guard<std::recursive_mutex> lock(detail::TreeLock());
    const detail::WindowData* window = detail::Find(active);
    // An active window that belongs to another thread is not taken as the owner.
    return window && window->thread == std::this_thread::get_id() ? active : nullptr;
}

}  // namespace

void DialogAccess::SetHandle(Dialog& dialog, HWND hwnd)
{
    dialog.m_hwnd = hwnd;
}

Dialog::Dialog(int templateId) : m_templateId(templateId) {}

Dialog::Dialog(const uint8_t* templateBytes, size_t size) : m_templateBytes(templateBytes, templateBytes + size) {}

Dialog::~Dialog()
{
    // Messages sent during this destruction reach Dialog's own virtual methods, as the derived
    // part of the object is already gone.
    if (m_hwnd)
        DestroyWindow(m_hwnd);
}

HWND Dialog::Build(HWND owner, bool modal)
{
    detail::DialogBuild build;
    if (m_templateBytes.empty()) {
        const ResourceBytes resource = FindResource(ResourceKind::Dialog, m_templateId);
        build.bytes = resource.data;
        build.size = resource.size;
    } else {
        build.bytes = m_templateBytes.data();
        build.size = m_templateBytes.size();
    }
    build.parent = owner;
    build.object = this;
    build.modal = modal;
    return detail::BuildDialog(build);
}

intptr_t Dialog::DoModal(HWND owner)
{
    if (m_hwnd)
        return kFailed;
    // Resolved before building, so that the window owning the dialog is the same one
    // RunModalDialog disables.
    owner = detail::ModalOwner(owner ? owner : ActiveWindowOfThisThread());
    HWND dialog = Build(owner, true);
    return dialog ? detail::RunModalDialog(dialog, owner) : kFailed;
}

bool Dialog::Create(HWND owner)
{
    if (m_hwnd)
        return false;
    HWND dialog = Build(owner, false);
    if (dialog)
        detail::ShowModelessDialog(dialog);
    return dialog != nullptr;
}

intptr_t Dialog::RunModalLoop()
{
    // The shared pointer keeps the record readable after the window is destroyed and its table
    // entry removed.
    const auto record = detail::FindDialog(m_hwnd);
    if (!record)
        return kFailed;
    // Copied because m_hwnd becomes null when the window is destroyed during the loop.
    HWND dialog = m_hwnd;
    platform::RunModalLoop([&] { return record->ended || !IsWindow(dialog); });
    // The loop can also stop without EndDialog, when the window is destroyed or the thread quits;
    // the answer is then 0.
    return record->ended ? record->result : 0;
}

void Dialog::EndDialog(intptr_t result)
{
    platform::EndDialog(m_hwnd, result);
}

LRESULT Dialog::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: return OnInitDialog() ? 1 : 0;
    case WM_COMMAND:
        if (OnCommand(static_cast<int>(LowWord(wParam)), HighWord(wParam), reinterpret_cast<HWND>(lParam)))
            return 0;
        break;
    default: break;
    }
    return DefaultProc(message, wParam, lParam);
}

bool Dialog::PreTranslateMessage(MSG& msg)
{
    return IsDialogMessage(m_hwnd, &msg);
}

bool Dialog::OnInitDialog()
{
    return true;
}

bool Dialog::OnCommand(int id, unsigned code, HWND)
{
    // Other notifications, even from a button with the id IDOK, are left to the default handling.
    if (code != kButtonClicked)
        return false;
    if (id == IDOK) {
        OnOK();
        return true;
    }
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

void Dialog::OnOK()
{
    EndDialog(IDOK);
}

void Dialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

LRESULT Dialog::DefaultProc(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    return detail::DefaultDialogHandling(m_hwnd, message, wParam, lParam);
}

}  // namespace platform
