#pragma once

#include "platform/ui/DialogBox.h"
#include "platform/ui/Window.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// The base of a program's dialogs: one object per dialog, built on a template id (or the
// template's bytes). The object's WindowProc is the dialog window's procedure; by default it
// calls OnInitDialog and OnCommand and leaves the rest to DefaultProc, the default dialog
// handling. The object must outlive its window; its destructor destroys a window still open.
class Dialog {
public:
    explicit Dialog(int templateId);
    Dialog(const uint8_t* templateBytes, size_t size);
    virtual ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    // Runs the dialog modally (owner disabled meanwhile) and returns the EndDialog code; -1
    // when it cannot be made. Without an owner, the thread's active window is its owner, as no
    // click behind a modal dialog may act.
    intptr_t DoModal(HWND owner);
    // Makes the dialog modeless (a child of `owner` when the template has WS_CHILD); false
    // when it cannot be made.
    bool Create(HWND owner);
    // For a modeless dialog: handles messages until EndDialog and returns its code.
    intptr_t RunModalLoop();
    // Ends DoModal or RunModalLoop with the code and hides the dialog.
    void EndDialog(intptr_t result);

    HWND Handle() const { return m_hwnd; }
    HWND GetDlgItem(int id) const { return platform::GetDlgItem(m_hwnd, id); }

    // Every message of the window, before the default handling.
    virtual LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam);
    // Each message of the window's thread for the dialog or one of its windows, before it is
    // dispatched; true when handled. By default the dialog manager's keys (IsDialogMessage).
    virtual bool PreTranslateMessage(MSG& msg);

protected:
    // Nonzero return: the first tab-stop control gets the focus.
    virtual bool OnInitDialog();
    // WM_COMMAND; true when handled. By default a click of IDOK calls OnOK and one of IDCANCEL
    // OnCancel.
    virtual bool OnCommand(int id, unsigned code, HWND control);
    virtual void OnOK();
    virtual void OnCancel();
    // The default dialog handling.
    LRESULT DefaultProc(uint32_t message, WPARAM wParam, LPARAM lParam);

private:
    friend struct DialogAccess;
    int m_templateId = 0;
    std::vector<uint8_t> m_templateBytes;
    HWND m_hwnd = nullptr;

    HWND Build(HWND owner, bool modal);
};

}  // namespace platform
