#pragma once

// Small stand-ins for the standard controls, registered under names of their own: a button
// (push, default push, radio, check box) that answers WM_GETDLGCODE, BM_SETSTYLE, BM_CLICK and
// BM_GET/SETCHECK as the real one does, a label, a field that takes characters, and a control
// that takes every key. They write what reaches them into one log.

#include "platform/controls/Control.h"

#include <string>
#include <vector>

namespace dialogtest {

struct ControlEvent {
    int id;
    std::string what;  // "char", "key", "style", "click"
    uint32_t value;
    bool operator==(const ControlEvent& o) const { return id == o.id && what == o.what && value == o.value; }
};

std::vector<ControlEvent>& ControlEvents();
// The events of one kind, in order.
std::vector<ControlEvent> EventsOf(const std::string& what);

// Registers the classes TestButton, TestStatic, TestEdit and TestGreedy.
void RegisterTestControls();

}  // namespace dialogtest
