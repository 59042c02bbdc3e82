#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <string>

// The edit box that opens over a grid cell: a standard edit control ("Edit") whose procedure
// this object takes over. Every way out (Tab, Return, Escape, an exit key, a click elsewhere)
// goes through the loss of focus, which reports the text to the grid with GVN_ENDLABELEDIT and
// closes the window; the object ends with its window.
class CInPlaceEdit {
public:
    // Opens an editor over the cell rectangle (which includes its right and bottom pixel);
    // none when the edit window cannot be made.
    static platform::HWND Open(platform::HWND grid, const platform::Rect& cellRect, uint32_t style, int id, int row,
                               int col, const std::u16string& text, unsigned firstChar);
    // Reports and closes the editor on that window.
    static void End(platform::HWND edit);

    CInPlaceEdit(const CInPlaceEdit&) = delete;
    CInPlaceEdit& operator=(const CInPlaceEdit&) = delete;

private:
    CInPlaceEdit(int row, int col, const std::u16string& text, unsigned firstChar, const platform::Rect& rect);

    platform::LRESULT Proc(platform::HWND hwnd, uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam);
    bool OnChar(platform::WPARAM key);
    bool OnKeyDown(platform::WPARAM key);
    void GrowToText();
    void Leave(unsigned key);
    void StartWith(unsigned firstChar);
    void EndEdit();

    platform::HWND m_hwnd = nullptr;
    platform::WindowProc m_baseProc;
    int m_row;
    int m_col;
    std::u16string m_initialText;
    unsigned m_lastChar = 0;
    bool m_exitOnArrows;
    platform::Rect m_rect;
};
