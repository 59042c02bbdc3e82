#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/LinkLabelLayout.h"
#include "platform/controls/LinkLabelText.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// Window class name of the link label.
inline constexpr char16_t kLinkLabelClass[] = u"SysLink";

// The room for a link's id and its target in LITEM, terminating zero included.
inline constexpr int MAX_LINKID_TEXT = 48;
inline constexpr int L_MAX_URL_LENGTH = 2048 + 32 + 4;

enum LinkItemMask : uint32_t {
    LIF_ITEMINDEX = 0x1,
    LIF_STATE = 0x2,
    LIF_ITEMID = 0x4,
    LIF_URL = 0x8,
};

enum LinkItemState : uint32_t {
    LIS_FOCUSED = 0x1,
    LIS_ENABLED = 0x2,
    LIS_VISITED = 0x4,
};

struct LITEM {
    uint32_t mask = 0;
    int iLink = 0;
    uint32_t state = 0;
    uint32_t stateMask = 0;
    char16_t szID[MAX_LINKID_TEXT] = {};
    char16_t szUrl[L_MAX_URL_LENGTH + 1] = {};
};

// NM_CLICK's record: the link that was clicked or entered.
struct NMLINK {
    NMHDR hdr;
    LITEM item;
};

struct LHITTESTINFO {
    Point pt;
    LITEM item;
};

enum LinkLabelMessage : uint32_t {
    LM_HITTEST = WM_USER + 0x300,         // LPARAM LHITTESTINFO*: true and the link's item when on one
    LM_GETIDEALHEIGHT = WM_USER + 0x301,  // answers the height the text takes at the current width
    LM_GETITEM = WM_USER + 0x303,         // LPARAM LITEM* with iLink set: fills what the mask asks for
};

// Text with links written as <a href="url">label</a> (or <a id="x">). Links are drawn in the
// accent colour and underlined, with the hand pointer over them; a click on a link, or Enter or
// Space on the focused one, sends NM_CLICK with NMLINK. Tab and Shift+Tab step through the
// links before leaving the control. Colours come from the parent's WM_CTLCOLORSTATIC.
class LinkLabel : public Control {
public:
    LinkLabel(HWND hwnd, const CreateStruct& cs);

    int LinkCount() const { return static_cast<int>(m_text.links.size()); }
    // The link with the keyboard focus mark, -1 for none.
    int FocusedLink() const { return m_focused; }
    // The link under a client point, -1 for none.
    int HitTest(Point client);
    // The item of a link (ids and targets cut to fit the record); false for no such link.
    bool GetItem(int link, LITEM* item) const;

protected:
    bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint(DeviceContext& dc) override;
    void OnMouseDown(int button, Point point, uint32_t keys) override;
    void OnMouseUp(int button, Point point, uint32_t keys) override;
    bool OnKeyDown(uint32_t key, LPARAM flags) override;
    void OnSetFocus(HWND previous) override;
    void OnKillFocus(HWND next) override;
    void OnEnable(bool enabled) override;
    void OnSize(Size client) override;
    void OnTextChanged() override;
    void OnFontChanged() override;
    LRESULT OnGetDlgCode(const MSG* msg) override;

private:
    LinkText m_text;
    std::vector<LinkPiece> m_pieces;
    bool m_laidOut = false;
    int m_focused = -1;
    int m_pressed = -1;

    const std::vector<LinkPiece>& Pieces();
    bool HitTestItem(LHITTESTINFO* info);
    void Relayout();
    // The link the next Tab (or Shift+Tab) reaches inside the control, -1 for none.
    int NextLink(bool backwards) const;
    void FocusLink(int link);
    void SendClick(int link) const;
    bool SetCursorOverLink();
};

}  // namespace platform
