/*
 * Implements four controls that draw themselves and append what reaches them to one shared list,
 * so a test can drive a dialog and then read what each control received. The dialog manager first
 * asks a control for its dialog code, and that answer decides which keys and default-button
 * changes are passed on to it. The button keeps its kind in the low style bits and reads them
 * afresh each time, so a style message changes its answer and its looks at once.
 * RegisterTestControls must run before a window of these classes is created.
 */
#include "TestControls.h"

#include "platform/ui/DialogCodes.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/MessageQueue.h"

#include <algorithm>

using namespace platform;

namespace dialogtest {

namespace {

// These are the values of BM_GETCHECK, BM_SETCHECK, BM_SETSTYLE and BM_CLICK, so messages sent
// with the standard numbers arrive in HandleMessage.
constexpr uint32_t kGetCheck = 0x00F0;
constexpr uint32_t kSetCheck = 0x00F1;
constexpr uint32_t kSetStyle = 0x00F4;
constexpr uint32_t kClick = 0x00F5;
// Values of the standard button types, held in the low four bits of the style. A type not listed
// here takes the default branches and is drawn with a mark.
enum ButtonType : uint32_t { kPush = 0, kDefault = 1, kAutoCheck = 3, kGroup = 7, kAutoRadio = 9 };
constexpr int kMarkSize = 13;

// Stores the control's id rather than its handle, so entries can still be compared after the
// window is gone. EventsOf matches what by exact text.
void Log(HWND hwnd, const char* what, uint32_t value)
{
    ControlEvents().push_back({GetDlgCtrlID(hwnd), what, value});
}

class TestButton : public Control {
public:
    TestButton(HWND hwnd, const CreateStruct&) : Control(hwnd) {}

protected:
    uint32_t Type() const { return Style() & 0xF; }

    // Returns true for the messages it deals with. Only the check query writes *result; the others
    // leave it as the caller set it.
    bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM, LRESULT* result) override
    {
        switch (message) {
        case kGetCheck: *result = m_check; return true;
        case kSetCheck:
            m_check = static_cast<unsigned>(wParam);
            Invalidate();
            return true;
        case kSetStyle: SetStyle(static_cast<uint32_t>(wParam)); return true;
        case kClick: Click(); return true;
        default: return false;
        }
    }

    // The answer follows the current type: once a style message turns kDefault into kPush, the
    // button stops reporting itself as the default one.
    LRESULT OnGetDlgCode(const MSG*) override
    {
        switch (Type()) {
        case kPush: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case kDefault: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case kAutoRadio: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case kGroup: return DLGC_STATIC;
        default: return DLGC_BUTTON;
        }
    }

    void OnSetFocus(HWND) override { Invalidate(); }
    void OnKillFocus(HWND) override { Invalidate(); }

    void OnPaint(DeviceContext& dc) override
    {
        const Theme& theme = GetTheme();
        Rect client;
        GetClientRect(Handle(), &client);
        dc.FillSolidRect(client, theme.face);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(Enabled() ? theme.text : theme.grayText);
        if (Type() == kPush || Type() == kDefault)
            PaintPush(dc, client, theme);
        else
            PaintMark(dc, client, theme);
    }

private:
    unsigned m_check = 0;

    // Replaces the low 16 bits and keeps the window styles above them: 0x50010000 with low 1
    // becomes 0x50010001. The log gets the button type alone.
    void SetStyle(uint32_t low)
    {
        Log(Handle(), "style", low & 0xF);
        SetWindowLongPtr(Handle(), GWL_STYLE, static_cast<intptr_t>((Style() & 0xFFFF0000u) | (low & 0xFFFF)));
        Invalidate();
    }

    // The check state changes before NotifyCommand, so a parent that queries it while handling the
    // command sees the new value.
    void Click()
    {
        Log(Handle(), "click", 0);
        if (Type() == kAutoRadio)
            CheckInGroup();
        else if (Type() == kAutoCheck)
            m_check = m_check ? 0 : 1;
        Invalidate();
        NotifyCommand(0);
    }

    // Goes once round the group, starting with this button, which gets 1 while the others get 0.
    // With A, B, C and a click on B the order is B, C, A, and reaching B again ends the loop. The
    // test comes last, so a button alone in its group is still checked; a null handle also stops
    // the walk.
    void CheckInGroup()
    {
        HWND dialog = Parent();
        HWND other = Handle();
        do {
            SendMessage(other, kSetCheck, other == Handle() ? 1 : 0, 0);
            other = GetNextDlgGroupItem(dialog, other, false);
        } while (other && other != Handle());
    }

    void PaintPush(DeviceContext& dc, Rect client, const Theme& theme)
    {
        const bool strong = Type() == kDefault || Focused();
        dc.FillSolidRect(client, Enabled() ? theme.window : theme.faceDisabled);
        dc.FrameRect(client, Brush::Solid(strong ? theme.accent : theme.border));
        if (Type() == kDefault)
            dc.FrameRect(client.Inflate(-1, -1), Brush::Solid(theme.accent));
        dc.DrawText(Text(), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    // Centres a square mark at the left edge. For a height of 20 it runs from 3 to 16, which is 13
    // pixels; a control only 8 high gets an 8-pixel mark instead of one that sticks out.
    void PaintMark(DeviceContext& dc, Rect client, const Theme& theme)
    {
        const int size = std::min(kMarkSize, client.Height());
        const Rect mark{client.left, client.top + (client.Height() - size) / 2, client.left + size,
                        client.top + (client.Height() + size) / 2};
        dc.FillSolidRect(mark, theme.window);
        dc.FrameRect(mark, Brush::Solid(theme.fieldBorder));
        if (m_check)
            dc.FillSolidRect(mark.Inflate(-3, -3), theme.accent);
        Rect text{mark.right + 5, client.top, client.right, client.bottom};
        dc.DrawText(Text(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (Focused())
            dc.DrawFocusRect(text);
    }
};

class TestStatic : public Control {
public:
    TestStatic(HWND hwnd, const CreateStruct&) : Control(hwnd) {}

protected:
    LRESULT OnGetDlgCode(const MSG*) override { return DLGC_STATIC; }
    void OnPaint(DeviceContext& dc) override
    {
        Rect client;
        GetClientRect(Handle(), &client);
        dc.FillSolidRect(client, GetTheme().face);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(GetTheme().text);
        dc.DrawText(Text(), &client, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
};

// Asks for characters and arrows but not for Tab, Enter or Escape, which stay with the dialog.
// Characters are logged and not added to the text.
class TestEdit : public Control {
public:
    TestEdit(HWND hwnd, const CreateStruct&) : Control(hwnd) {}

protected:
    LRESULT OnGetDlgCode(const MSG*) override { return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL; }
    bool OnChar(char16_t character, LPARAM) override
    {
        Log(Handle(), "char", character);
        return true;
    }
    void OnSetFocus(HWND) override { Invalidate(); }
    void OnKillFocus(HWND) override { Invalidate(); }
    void OnPaint(DeviceContext& dc) override
    {
        const Theme& theme = GetTheme();
        Rect client;
        GetClientRect(Handle(), &client);
        dc.FillSolidRect(client, theme.window);
        dc.FrameRect(client, Brush::Solid(Focused() ? theme.accent : theme.fieldBorder));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(theme.windowText);
        Rect text = client.Inflate(-4, 0);
        // DT_NOPREFIX draws an ampersand as itself; the button and label leave it out, so there it
        // marks the access key.
        dc.DrawText(Text(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
};

// Claims all keys, including those the dialog would use to move the focus or close. One key press
// can leave both a "key" and a "char" entry.
class TestGreedy : public Control {
public:
    TestGreedy(HWND hwnd, const CreateStruct&) : Control(hwnd) {}

protected:
    LRESULT OnGetDlgCode(const MSG*) override { return DLGC_WANTALLKEYS; }
    bool OnKeyDown(uint32_t key, LPARAM) override
    {
        Log(Handle(), "key", key);
        return true;
    }
    bool OnChar(char16_t character, LPARAM) override
    {
        Log(Handle(), "char", character);
        return true;
    }
};

}  // namespace

// One list for the whole process, created on first use. It is returned by reference so that
// callers can clear it; entries otherwise carry over into the next test.
std::vector<ControlEvent>& ControlEvents()
{
    static std::vector<ControlEvent> events;
    return events;
}

// Returns a copy, which later events do not change; it is empty if nothing matches.
std::vector<ControlEvent> EventsOf(const std::string& what)
{
    std::vector<ControlEvent> out;
    std::copy_if(ControlEvents().begin(), ControlEvents().end(), std::back_inserter(out),
                 [&](const ControlEvent& e) { return e.what == what; });
    return out;
}

void RegisterTestControls()
{
    Control::RegisterClassOf<TestButton>(u"TestButton");
    Control::RegisterClassOf<TestStatic>(u"TestStatic");
    Control::RegisterClassOf<TestEdit>(u"TestEdit");
    Control::RegisterClassOf<TestGreedy>(u"TestGreedy");
}

}  // namespace dialogtest
