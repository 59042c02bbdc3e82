#pragma once

#include "platform/ui/Messages.h"

#include <cstdint>

namespace platform {

// Dialog styles (the low bits of a dialog template's style), with the system's values.
enum DialogStyle : uint32_t {
    DS_ABSALIGN = 0x0001u,
    DS_SYSMODAL = 0x0002u,
    DS_3DLOOK = 0x0004u,
    DS_FIXEDSYS = 0x0008u,
    DS_NOFAILCREATE = 0x0010u,
    DS_LOCALEDIT = 0x0020u,
    DS_SETFONT = 0x0040u,
    DS_MODALFRAME = 0x0080u,
    DS_NOIDLEMSG = 0x0100u,
    DS_SETFOREGROUND = 0x0200u,
    DS_CONTROL = 0x0400u,
    DS_CENTER = 0x0800u,
    DS_CENTERMOUSE = 0x1000u,
    DS_CONTEXTHELP = 0x2000u,
    DS_SHELLFONT = DS_SETFONT | DS_FIXEDSYS,
};

// The dialog manager's messages. They share their numbers with the first WM_USER messages of
// any window, so a dialog's own procedure that uses WM_USER + 0 or + 1 for something else
// handles them before the default dialog handling does.
enum DialogMessage : uint32_t {
    DM_GETDEFID = WM_USER + 0,
    DM_SETDEFID = WM_USER + 1,
};

// The high word of DM_GETDEFID's answer when the low word holds the default button's id.
constexpr uint32_t DC_HASDEFID = 0x534B;

// The notification code of a button click in WM_COMMAND.
constexpr unsigned kButtonClicked = 0;  // BN_CLICKED

}  // namespace platform
