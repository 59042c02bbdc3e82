/*
 * Hooks an object into an existing window's procedure and unhooks it again, with Route as the
 * entry point for messages.
 */
#include "VxSkin/SubclassedWindow.h"

#include <utility>

using namespace platform;

SubclassedWindow::~SubclassedWindow()
{
    if (m_hwnd && IsWindow(m_hwnd))
        SetWindowProc(m_hwnd, m_previous);
}

bool SubclassedWindow::SubclassWindow(HWND hwnd)
{
    if (m_hwnd || !IsWindow(hwnd))
        return false;
    m_hwnd = hwnd;
    // The handle is already set here, so an override can use Handle(), but messages still go to
    // the old procedure.
    PreSubclassWindow();
    m_previous = SetWindowProc(hwnd, [this](HWND, uint32_t message, WPARAM wParam, LPARAM lParam) {
        return Route(message, wParam, lParam);
    });
    return true;
}

bool SubclassedWindow::SubclassDlgItem(int id, HWND parent)
{
    return SubclassWindow(GetDlgItem(parent, id));
}

LRESULT SubclassedWindow::WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    return CallPrevious(message, wParam, lParam);
}

LRESULT SubclassedWindow::CallPrevious(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (m_previous)
        return m_previous(m_hwnd, message, wParam, lParam);
    return DefWindowProc(m_hwnd, message, wParam, lParam);
}

LRESULT SubclassedWindow::Route(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_NCDESTROY)
        return WindowProc(message, wParam, lParam);
    // The object lets go before passing on the window's last message; the locals keep what that
    // call still needs. WindowProc overrides do not see this message.
    const HWND hwnd = m_hwnd;
    const platform::WindowProc previous = std::move(m_previous);
    m_hwnd = nullptr;
    return previous ? previous(hwnd, message, wParam, lParam) : DefWindowProc(hwnd, message, wParam, lParam);
}
