#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/ListBoxItems.h"

#include <functional>
#include <string_view>
#include <vector>

namespace platform {

// List box styles, with the system's values.
enum ListBoxStyle : uint32_t {
    LBS_NOTIFY = 0x0001,
    LBS_SORT = 0x0002,
    LBS_MULTIPLESEL = 0x0008,
    LBS_OWNERDRAWFIXED = 0x0010,
    LBS_HASSTRINGS = 0x0040,
    LBS_NOINTEGRALHEIGHT = 0x0100,
    LBS_EXTENDEDSEL = 0x0800,
    LBS_STANDARD = 0x00A00003,  // LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER
};

enum ListBoxMessage : uint32_t {
    LB_ADDSTRING = 0x0180,
    LB_INSERTSTRING = 0x0181,
    LB_DELETESTRING = 0x0182,
    LB_RESETCONTENT = 0x0184,
    LB_SETSEL = 0x0185,
    LB_SETCURSEL = 0x0186,
    LB_GETSEL = 0x0187,
    LB_GETCURSEL = 0x0188,
    LB_GETTEXT = 0x0189,
    LB_GETTEXTLEN = 0x018A,
    LB_GETCOUNT = 0x018B,
    LB_SELECTSTRING = 0x018C,
    LB_GETTOPINDEX = 0x018E,
    LB_FINDSTRING = 0x018F,
    LB_GETSELCOUNT = 0x0190,
    LB_GETSELITEMS = 0x0191,
    LB_SETTOPINDEX = 0x0197,
    LB_GETITEMRECT = 0x0198,
    LB_GETITEMDATA = 0x0199,
    LB_SETITEMDATA = 0x019A,
    LB_SETCARETINDEX = 0x019E,
    LB_GETCARETINDEX = 0x019F,
    LB_SETITEMHEIGHT = 0x01A0,
    LB_GETITEMHEIGHT = 0x01A1,
    LB_FINDSTRINGEXACT = 0x01A2,
    LB_ITEMFROMPOINT = 0x01A9,
};

constexpr int LB_ERR = -1;

enum ListBoxNotification : unsigned {
    LBN_SELCHANGE = 1,
    LBN_DBLCLK = 2,
    LBN_SELCANCEL = 3,
    LBN_SETFOCUS = 4,
    LBN_KILLFOCUS = 5,
};

// The list box (class "ListBox"), and the dropped list of a combo box (class "ComboLBox"):
// rows of text, one or several selected, scrolled with its vertical scroll bar and the wheel.
class ListBox : public Control {
public:
    ListBox(HWND hwnd, const CreateStruct& cs);

    // Registers "ListBox" and "ComboLBox".
    static bool Register();

    int Count() const { return m_items.Count(); }
    const ListItems& Items() const { return m_items; }
    // LB_ADDSTRING (sorted under LBS_SORT) and LB_INSERTSTRING; the index or LB_ERR.
    int AddString(std::u16string_view text);
    int InsertString(int index, std::u16string_view text);
    // The number of items left, or LB_ERR.
    int DeleteString(int index);
    void ResetContent();
    bool SetItemData(int index, uintptr_t data);

    // One-selection lists: the selected item (-1: none). Several-selection lists: the caret's.
    int CurSel() const;
    // -1 clears the selection. LB_ERR for a list of several selections or a bad index.
    int SetCurSel(int index);
    // Several-selection lists: selects or clears one item (-1: all of them).
    int SetSel(bool select, int index);
    int Caret() const { return m_caret; }
    int SetCaret(int index);
    int TopIndex() const { return m_top; }
    int SetTopIndex(int index);
    int ItemHeight() const { return m_itemHeight; }
    int SetItemHeight(int height);
    // The item's rectangle in the client area; false for a bad index.
    bool ItemRect(int index, Rect* rect) const;
    // The item under a client point (the nearest one when the point lies below the items).
    int ItemAt(Point point, bool* outside) const;
    // Rows that fit in the client area.
    int VisibleRows() const;
    void EnsureVisible(int index);

    // The dropped list of a combo box tracks the mouse with the selection and reports a choice
    // (a release on an item) or a cancel (a press outside, or losing the capture).
    void SetDropDownHandlers(std::function<void(int)> chosen, std::function<void()> cancelled);
    bool IsDropDown() const { return m_dropDown; }

protected:
    bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint(DeviceContext& dc) override;
    void OnMouseDown(int button, Point point, uint32_t keys) override;
    void OnMouseUp(int button, Point point, uint32_t keys) override;
    void OnDoubleClick(int button, Point point, uint32_t keys) override;
    void OnMouseMove(Point point, uint32_t keys) override;
    bool OnMouseWheel(int delta, Point screen, uint32_t keys) override;
    bool OnKeyDown(uint32_t key, LPARAM flags) override;
    bool OnChar(char16_t character, LPARAM flags) override;
    void OnSetFocus(HWND previous) override;
    void OnKillFocus(HWND next) override;
    void OnSize(Size client) override;
    void OnCaptureChanged(HWND newCapture) override;
    void OnFontChanged() override;
    LRESULT OnGetDlgCode(const MSG* msg) override;

private:
    enum class SelectionMode { Single, Multiple, Extended };

    bool HandleItemMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool HandleSelectionMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool HandleViewMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    SelectionMode Mode() const;
    // A user's move of the caret to index: selects by the mode and the modifier keys.
    // toggle: a click or Space flips the item in the lists that allow it.
    void UserSelect(int index, bool shift, bool control, bool toggle);
    void SelectRange(int from, int to);
    void NotifySelChange() const;
    void NotifyIfNotifying(unsigned code) const;
    void Scroll(unsigned code, int thumb);
    void UpdateScrollBar();
    void DropDownPress(Point point);
    int KeyTarget(uint32_t key) const;
    int DefaultItemHeight() const;
    std::vector<bool> Selection() const;

    ListItems m_items;
    const bool m_dropDown;
    // Made with WS_VSCROLL: the bar shows whenever there is more than a page.
    const bool m_scrollable;
    int m_caret = 0;
    int m_anchor = 0;
    int m_top = 0;
    int m_itemHeight;
    bool m_customHeight = false;
    bool m_tracking = false;
    bool m_trackingScrollBar = false;
    bool m_updatingScroll = false;
    std::function<void(int)> m_chosen;
    std::function<void()> m_cancelled;
};

}  // namespace platform
