#pragma once

#include "platform/controls/Control.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

inline constexpr char16_t kTabControlClass[] = u"SysTabControl32";

enum TabControlMessage : uint32_t {
    TCM_GETITEMCOUNT = 0x1304,
    TCM_DELETEITEM = 0x1308,
    TCM_DELETEALLITEMS = 0x1309,
    TCM_GETITEMRECT = 0x130A,  // WPARAM the index, LPARAM Rect*
    TCM_GETCURSEL = 0x130B,
    TCM_SETCURSEL = 0x130C,   // answers the old selection, -1 for a bad index; no notifications
    TCM_HITTEST = 0x130D,     // LPARAM TCHITTESTINFO*
    TCM_ADJUSTRECT = 0x1328,  // WPARAM true: display area to window, false: window to display area
    TCM_GETCURFOCUS = 0x132F,
    TCM_SETCURFOCUS = 0x1330,
    TCM_GETITEM = 0x133C,  // WPARAM the index, LPARAM TCITEM*
    TCM_SETITEM = 0x133D,
    TCM_INSERTITEM = 0x133E,  // answers the new item's index, -1 on failure
};

enum TabNotification : int {
    TCN_SELCHANGE = -551,
    TCN_SELCHANGING = -552,  // answering non-zero keeps the old selection
};

enum TabItemMask : uint32_t { TCIF_TEXT = 0x01, TCIF_IMAGE = 0x02, TCIF_PARAM = 0x08, TCIF_STATE = 0x10 };
enum TabItemState : uint32_t { TCIS_BUTTONPRESSED = 0x01, TCIS_HIGHLIGHTED = 0x02 };
enum TabHitFlags : uint32_t { TCHT_NOWHERE = 0x1, TCHT_ONITEMICON = 0x2, TCHT_ONITEMLABEL = 0x4, TCHT_ONITEM = 0x6 };

struct TCITEM {
    uint32_t mask = 0;
    uint32_t dwState = 0;
    uint32_t dwStateMask = 0;
    char16_t* pszText = nullptr;
    int cchTextMax = 0;
    int iImage = -1;
    LPARAM lParam = 0;
};

struct TCHITTESTINFO {
    Point pt;
    uint32_t flags = 0;
};

// A row of tabs over a page. Clicks, the arrow keys and Ctrl+Tab change the selection, which
// the parent is asked about first (TCN_SELCHANGING) and told of after (TCN_SELCHANGE).
class TabControl : public Control {
public:
    TabControl(HWND hwnd, const CreateStruct& cs);

    struct Item {
        std::u16string text;
        int image = -1;
        LPARAM param = 0;
        uint32_t state = 0;
    };

    int Count() const { return static_cast<int>(m_items.size()); }
    int InsertItem(int index, const Item& item);
    bool DeleteItem(int index);
    void DeleteAll();
    const Item* GetItem(int index) const;
    bool SetItem(int index, const TCITEM& record);
    int Selection() const { return m_selected; }
    int SetSelection(int index);
    // What the user's choice does: asks the parent, selects, tells the parent.
    bool SelectByUser(int index);
    std::vector<Rect> ItemRects() const;
    int RowBottom() const;

protected:
    bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint(DeviceContext& dc) override;
    void OnMouseDown(int button, Point point, uint32_t keys) override;
    void OnMouseMove(Point point, uint32_t keys) override;
    void OnMouseLeave() override;
    bool OnKeyDown(uint32_t key, LPARAM flags) override;
    LRESULT OnGetDlgCode(const MSG* msg) override;

private:
    std::vector<Item> m_items;
    int m_selected = -1;
    int m_focus = -1;
    int m_hot = -1;
    bool m_tracking = false;

    bool HandleItemMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool HandleSelectionMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    static Item FromRecord(const TCITEM& record);
    bool CopyToRecord(int index, TCITEM* record) const;
    int TextHeight() const;
};

}  // namespace platform
