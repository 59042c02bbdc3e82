/*
 * Defines the numeric constants that callers pass to the window functions and that window records
 * keep in their style fields. The style and position enums are bit masks to be combined and tested
 * with &, while the commands, relations, indexes and size kinds are single values to be compared
 * whole.
 */
#pragma once

#include <cstdint>

namespace platform {

// Window styles, with the system's values.
enum WindowStyle : uint32_t {
    // Zero, so no & test can detect it; it is merely the absence of the other bits.
    WS_OVERLAPPED = 0x00000000u,
    WS_TABSTOP = 0x00010000u,
    // Shares its bit with WS_TABSTOP, as WS_MINIMIZEBOX does with WS_GROUP, so the bit alone does
    // not tell which meaning applies.
    WS_MAXIMIZEBOX = 0x00010000u,
    WS_GROUP = 0x00020000u,
    WS_MINIMIZEBOX = 0x00020000u,
    WS_THICKFRAME = 0x00040000u,
    WS_SYSMENU = 0x00080000u,
    WS_HSCROLL = 0x00100000u,
    WS_VSCROLL = 0x00200000u,
    WS_DLGFRAME = 0x00400000u,
    WS_BORDER = 0x00800000u,
    // WS_BORDER and WS_DLGFRAME together (0x00800000 + 0x00400000). Compare the masked value with
    // the whole constant, since a plain nonzero test also passes for a border alone.
    WS_CAPTION = 0x00C00000u,
    WS_MAXIMIZE = 0x01000000u,
    WS_CLIPCHILDREN = 0x02000000u,
    WS_CLIPSIBLINGS = 0x04000000u,
    WS_DISABLED = 0x08000000u,
    WS_VISIBLE = 0x10000000u,
    WS_MINIMIZE = 0x20000000u,
    WS_CHILD = 0x40000000u,
    WS_POPUP = 0x80000000u,
    // Caption, system menu, thick frame and both boxes: C0 + 08 + 04 + 02 + 01 = CF in the third
    // byte.
    WS_OVERLAPPEDWINDOW = 0x00CF0000u,
    // WS_POPUP, WS_BORDER and WS_SYSMENU combined.
    WS_POPUPWINDOW = 0x80880000u,
};

enum WindowExStyle : uint32_t {
    WS_EX_DLGMODALFRAME = 0x00000001u,
    WS_EX_TOPMOST = 0x00000008u,
    WS_EX_ACCEPTFILES = 0x00000010u,
    WS_EX_TRANSPARENT = 0x00000020u,
    WS_EX_TOOLWINDOW = 0x00000080u,
    WS_EX_WINDOWEDGE = 0x00000100u,
    WS_EX_CLIENTEDGE = 0x00000200u,
    WS_EX_CONTROLPARENT = 0x00010000u,
    WS_EX_STATICEDGE = 0x00020000u,
    WS_EX_APPWINDOW = 0x00040000u,
    WS_EX_LAYERED = 0x00080000u,
    // A popup that never takes activation: menus, drop-down lists, tooltips, title tips.
    WS_EX_NOACTIVATE = 0x08000000u,
};

// Class styles.
enum ClassStyle : uint32_t {
    CS_VREDRAW = 0x0001u,
    CS_HREDRAW = 0x0002u,
    CS_DBLCLKS = 0x0008u,
};

// ShowWindow commands.
enum ShowCommand : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_MAXIMIZE = 3,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_SHOWNA = 8,
    SW_RESTORE = 9,
};

// SetWindowPos flags.
enum WindowPosFlags : uint32_t {
    SWP_NOSIZE = 0x0001u,
    SWP_NOMOVE = 0x0002u,
    SWP_NOZORDER = 0x0004u,
    SWP_NOREDRAW = 0x0008u,
    SWP_NOACTIVATE = 0x0010u,
    SWP_FRAMECHANGED = 0x0020u,
    SWP_SHOWWINDOW = 0x0040u,
    SWP_HIDEWINDOW = 0x0080u,
    SWP_NOOWNERZORDER = 0x0200u,
};

// GetWindow relations.
enum WindowRelation : int {
    GW_HWNDFIRST = 0,
    GW_HWNDLAST = 1,
    GW_HWNDNEXT = 2,
    GW_HWNDPREV = 3,
    GW_OWNER = 4,
    GW_CHILD = 5,
};

// GetAncestor relations.
enum AncestorRelation : int { GA_PARENT = 1, GA_ROOT = 2, GA_ROOTOWNER = 3 };

// Get/SetWindowLongPtr indexes.
enum WindowLongIndex : int {
    GWL_EXSTYLE = -20,
    GWLP_USERDATA = -21,
    GWL_STYLE = -16,
    GWLP_ID = -12,
};

// WM_SIZE kinds.
enum SizeKind : unsigned { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };

}  // namespace platform
