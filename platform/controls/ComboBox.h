#pragma once

#include "platform/controls/Control.h"

#include <string>
#include <string_view>

namespace platform {

class ListBox;

// Combo box styles, with the system's values. A simple combo box (a list always shown) is
// drawn as a drop-down one.
enum ComboBoxStyle : uint32_t {
    CBS_SIMPLE = 0x0001,
    CBS_DROPDOWN = 0x0002,
    CBS_DROPDOWNLIST = 0x0003,
    CBS_AUTOHSCROLL = 0x0040,
    CBS_SORT = 0x0100,
    CBS_HASSTRINGS = 0x0200,
};

enum ComboBoxMessage : uint32_t {
    CB_GETEDITSEL = 0x0140,
    CB_LIMITTEXT = 0x0141,
    CB_SETEDITSEL = 0x0142,
    CB_ADDSTRING = 0x0143,
    CB_DELETESTRING = 0x0144,
    CB_GETCOUNT = 0x0146,
    CB_GETCURSEL = 0x0147,
    CB_GETLBTEXT = 0x0148,
    CB_GETLBTEXTLEN = 0x0149,
    CB_INSERTSTRING = 0x014A,
    CB_RESETCONTENT = 0x014B,
    CB_FINDSTRING = 0x014C,
    CB_SELECTSTRING = 0x014D,
    CB_SETCURSEL = 0x014E,
    CB_SHOWDROPDOWN = 0x014F,
    CB_GETITEMDATA = 0x0150,
    CB_SETITEMDATA = 0x0151,
    CB_GETDROPPEDCONTROLRECT = 0x0152,
    CB_SETITEMHEIGHT = 0x0153,
    CB_GETITEMHEIGHT = 0x0154,
    CB_GETDROPPEDSTATE = 0x0157,
    CB_FINDSTRINGEXACT = 0x0158,
    CB_GETDROPPEDWIDTH = 0x015F,
    CB_SETDROPPEDWIDTH = 0x0160,
};

constexpr int CB_ERR = -1;

// Notifications to the parent (WM_COMMAND's high word). Selection notifications come from the
// user's doing only, never from CB_SETCURSEL.
enum ComboBoxNotification : unsigned {
    CBN_SELCHANGE = 1,
    CBN_DBLCLK = 2,
    CBN_SETFOCUS = 3,
    CBN_KILLFOCUS = 4,
    CBN_EDITCHANGE = 5,
    CBN_EDITUPDATE = 6,
    CBN_DROPDOWN = 7,
    CBN_CLOSEUP = 8,
    CBN_SELENDOK = 9,
    CBN_SELENDCANCEL = 10,
};

// The id of the edit field inside a drop-down combo box.
constexpr int kComboEditId = 1001;

// The combo box (class "ComboBox"): a face showing the selected item (or an edit field) and a
// list that drops down in a popup window of class "ComboLBox" under it. The window text is the
// selected item's text (the field's text for a drop-down combo box).
class ComboBox : public Control {
public:
    ComboBox(HWND hwnd, const CreateStruct& cs);

    static bool Register();

    int Count() const;
    // CB_ADDSTRING (in its sorted place under CBS_SORT) and CB_INSERTSTRING (-1: at the end):
    // the item's index, or CB_ERR. The selection stays on its item.
    int AddString(std::u16string_view text);
    int InsertString(int index, std::u16string_view text);
    // CB_DELETESTRING: the number of items left, or CB_ERR. Deleting the selected item clears
    // the selection.
    int DeleteString(int index);
    void ResetContent();
    // CB_GETLBTEXT: the item's text; empty for a bad index.
    std::u16string ItemText(int index) const;
    // CB_FINDSTRING and CB_FINDSTRINGEXACT: the first item after `start` (-1: from the top)
    // whose text begins with / equals the text, ignoring case and wrapping; CB_ERR for none.
    int FindString(int start, std::u16string_view prefix) const;
    int FindStringExact(int start, std::u16string_view text) const;
    // CB_SELECTSTRING: selects the item FindString finds (no notification); its index or CB_ERR.
    int SelectString(int start, std::u16string_view prefix);
    int CurSel() const { return m_selected; }
    // -1 clears the selection; CB_ERR for a bad index. No notification.
    int SetCurSel(int index);
    bool Dropped() const { return m_dropped; }
    void ShowDropDown(bool show);
    // The popup list and the edit field (none for a drop-down list).
    HWND ListWindow() const { return m_list; }
    HWND EditWindow() const { return m_edit; }
    // Where the list shows (or would show) on the screen.
    Rect DroppedRect() const;

protected:
    bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint(DeviceContext& dc) override;
    void OnMouseDown(int button, Point point, uint32_t keys) override;
    bool OnKeyDown(uint32_t key, LPARAM flags) override;
    bool OnChar(char16_t character, LPARAM flags) override;
    void OnSetFocus(HWND previous) override;
    void OnKillFocus(HWND next) override;
    void OnEnable(bool enabled) override;
    void OnSize(Size client) override;
    void OnFontChanged() override;
    LRESULT OnGetDlgCode(const MSG* msg) override;
    void OnDestroy() override;

private:
    enum class Kind { DropDown, DropDownList };

    void CreateParts(const CreateStruct& cs);
    bool HandleItemMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool HandleStateMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool HandleEditMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool HandleTextMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Keeps the selection on its item after an item went in at index (CB_ERR: none did).
    int ItemAdded(int index);
    void EditNotified(unsigned code);
    // The list's object; none once its window is gone (its owner may destroy it first).
    ListBox* ListObject() const;
    LRESULT ToList(uint32_t message, WPARAM wParam, LPARAM lParam) const;
    void Select(int index);
    void UserSelect(int index);
    void CloseDropDown(bool take);
    void LostFocus();
    void FitHeight();
    void PlaceEdit();
    int FaceHeight() const;
    int WantedListHeight() const;

    const Kind m_kind;
    HWND m_list = nullptr;
    HWND m_edit = nullptr;
    int m_selected = -1;
    bool m_dropped = false;
    bool m_hasFocus = false;
    bool m_settingEditText = false;
    int m_droppedWidth = 0;
    int m_faceHeight = 0;
};

}  // namespace platform
