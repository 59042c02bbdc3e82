#pragma once

#include "platform/ui/Window.h"

// An object that takes over an existing window's procedure: it sees every message first
// (WindowProc) and passes on what it does not handle to the procedure it replaced. It lets go at
// WM_NCDESTROY, and gives the window its procedure back when the object ends first.
class SubclassedWindow {
public:
    SubclassedWindow() = default;
    virtual ~SubclassedWindow();
    SubclassedWindow(const SubclassedWindow&) = delete;
    SubclassedWindow& operator=(const SubclassedWindow&) = delete;

    // False for no window, or when this object already holds one.
    bool SubclassWindow(platform::HWND hwnd);
    bool SubclassDlgItem(int id, platform::HWND parent);

    platform::HWND Handle() const { return m_hwnd; }

protected:
    virtual platform::LRESULT WindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
    // Runs before the object starts seeing the window's messages.
    virtual void PreSubclassWindow() {}
    platform::LRESULT CallPrevious(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);

private:
    platform::HWND m_hwnd = nullptr;
    platform::WindowProc m_previous;

    platform::LRESULT Route(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
};
