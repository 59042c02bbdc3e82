/*
 * Turns a dialog template into a window with controls. BuildDialog parses the template, fills a
 * DialogRecord, creates the dialog hidden, adds the controls and then sends WM_INITDIALOG. The
 * order matters: the font gives the base units that size everything, and the controls must exist
 * before the default button and the first tab stop are looked up. The window procedure attaches
 * the record at its first message and releases the font at WM_NCDESTROY.
 */
#include "platform/ui/Dialog.h"
#include "platform/ui/DialogDefaultButton.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/DialogRecord.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/DialogUnits.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace platform::detail {

namespace {

constexpr char16_t kDialogClass[] = u"#32770";
constexpr int kPointsPerInch = 72;
constexpr int kPixelsPerInch = 96;
constexpr char16_t kOrdinalTextMark = 0xFFFF;
constexpr uint16_t kFirstClassOrdinal = kButtonOrdinal;
constexpr uint16_t kLastClassOrdinal = kComboBoxOrdinal;
// Indexed by the ordinal minus kFirstClassOrdinal, so the names must stay in the order of the
// ordinals.
const char16_t* const kClassNames[] = {u"Button", u"Edit", u"Static", u"ListBox", u"ScrollBar", u"ComboBox"};

void RegisterDialogClass()
{
    // The static initialiser runs once, even with several threads building dialogs, so the class
    // is not registered again for each dialog.
    static const bool registered = [] {
        WindowClass dialogClass;
        dialogClass.name = kDialogClass;
        dialogClass.proc = DefDlgProc;
        dialogClass.style = CS_DBLCLKS;
        return RegisterClass(dialogClass);
    }();
    (void)registered;
}

std::shared_ptr<Font> TemplateFont(const DialogTemplate& dialog)
{
    if (!dialog.hasFont)
        return DefaultDialogFont();
    LogFont request;
    // Points become pixels, rounded to nearest by adding half the divisor: 8 points give (768 +
    // 36) / 72 = 11. The negative sign asks for the height of the characters rather than of the
    // whole line cell.
    request.height = -(dialog.font.pointSize * kPixelsPerInch + kPointsPerInch / 2) / kPointsPerInch;
    request.weight = dialog.font.weight;
    request.italic = dialog.font.italic;
    request.charSet = dialog.font.charset;
    request.faceName = dialog.font.face;
    return Font::Create(request);
}

// A class given by ordinal is one of the predefined ones; false for any other ordinal.
bool ClassNameOf(const NameOrOrdinal& windowClass, std::u16string* name)
{
    if (!windowClass.isOrdinal) {
        *name = windowClass.name;
        return !name->empty();
    }
    if (windowClass.ordinal < kFirstClassOrdinal || windowClass.ordinal > kLastClassOrdinal)
        return false;
    *name = kClassNames[windowClass.ordinal - kFirstClassOrdinal];
    return true;
}

// An ordinal title (an icon or bitmap id) reaches the control as 0xFFFF and the id.
std::u16string TitleOf(const NameOrOrdinal& title)
{
    if (title.isOrdinal)
        return std::u16string{kOrdinalTextMark, static_cast<char16_t>(title.ordinal)};
    return title.name;
}

Rect Centred(const Rect& window, const Rect& around)
{
    // A window 200 wide around an area from 100 to 600 starts at 100 + 150 = 250. One larger than
    // the area sticks out on both sides.
    const int x = around.left + (around.Width() - window.Width()) / 2;
    const int y = around.top + (around.Height() - window.Height()) / 2;
    return window.Offset(x - window.left, y - window.top);
}

// A top-level dialog is moved onto the screen where it fits.
Rect OnScreen(const Rect& window)
{
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // The right edge is pulled in first and the left edge wins last. On a screen 1920 wide, a
    // window of 400 at 1700 moves to 1520, while one of 2000 would get -80 and so starts at 0.
    const int x = std::max(0, std::min(window.left, screenWidth - window.Width()));
    const int y = std::max(0, std::min(window.top, screenHeight - window.Height()));
    return window.Offset(x - window.left, y - window.top);
}

Rect CentringArea(HWND parent, bool child)
{
    // The area is in the same coordinates as the window to be centred: the parent's client area
    // for a child, otherwise the owner's screen rectangle, or the whole screen without an owner.
    Rect area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (child)
        GetClientRect(parent, &area);
    else if (parent)
        GetWindowRect(parent, &area);
    return area;
}

// The window rectangle: the template's rectangle is the client area, placed in the parent's
// client coordinates (a top-level dialog's in the owner's), then widened by the frame.
Rect PlaceDialog(const DialogTemplate& dialog, uint32_t style, uint32_t exStyle, HWND parent, Size baseUnits)
{
    const bool child = (style & WS_CHILD) != 0;
    Rect window = DialogUnitsToPixels({dialog.x, dialog.y, dialog.x + dialog.cx, dialog.y + dialog.cy}, baseUnits);
    AdjustWindowRectEx(&window, style, !dialog.menu.Empty(), exStyle);
    // A child's position is already relative to its parent, and DS_ABSALIGN means the template's
    // position is in screen coordinates, so neither is shifted.
    if (!child && parent && !(style & DS_ABSALIGN)) {
        Point origin{0, 0};
        ClientToScreen(parent, &origin);
        window = window.Offset(origin.x, origin.y);
    }
    // Centring replaces the position worked out above and keeps just the size.
    if (style & DS_CENTER)
        window = Centred(window, CentringArea(parent, child));
    return child ? window : OnScreen(window);
}

bool CreateControls(HWND hwnd, const DialogTemplate& dialog, const DialogRecord& record)
{
    for (const DialogItemTemplate& item : dialog.items) {
        WindowCreate create;
        const bool knownClass = ClassNameOf(item.windowClass, &create.className);
        create.text = TitleOf(item.title);
        // WS_POPUP contradicts WS_CHILD, and a control has to be a child of the dialog whatever
        // its template says.
        create.style = (item.style | WS_CHILD) & ~WS_POPUP;
        create.exStyle = item.exStyle;
        create.rect = DialogUnitsToPixels({item.x, item.y, item.x + item.cx, item.y + item.cy}, record.baseUnits);
        create.parent = hwnd;
        create.id = static_cast<int>(item.id);
        // The data belongs to the template, so a control must take what it needs from it while it
        // is being created.
        create.createParams = item.creationData.empty() ? nullptr : const_cast<uint8_t*>(item.creationData.data());
        HWND control = knownClass ? CreateWindowEx(create) : nullptr;
        if (!control) {
            // With DS_NOFAILCREATE a control of unknown class or one that cannot be made is left
            // out and the others are still built.
            if (dialog.style & DS_NOFAILCREATE)
                continue;
            return false;
        }
        // All controls share the dialog's one font handle, so a control must not delete it.
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(record.templateFontHandle), 0);
    }
    return true;
}

// The returned function holds the record by shared pointer, which keeps it alive for as long as
// the window has this procedure.
WindowProc DialogWindowProc(const std::shared_ptr<DialogRecord>& record)
{
    return [record](HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        // The first message arrives inside CreateWindowEx, before BuildDialog knows the handle.
        // Attaching here lets handlers of the creation messages find the record and the object's
        // handle.
        if (!record->hwnd) {
            record->hwnd = hwnd;
            AttachDialog(hwnd, record);
            if (record->object)
                DialogAccess::SetHandle(*record->object, hwnd);
        }
        const LRESULT result = record->object ? record->object->WindowProc(message, wParam, lParam)
                                              : DefDlgProc(hwnd, message, wParam, lParam);
        // The cleanup follows the handler's turn, so the object can still use its handle in this
        // last message. The controls are destroyed before it, so none still draws with the font.
        if (message == WM_NCDESTROY) {
            if (record->object)
                DialogAccess::SetHandle(*record->object, nullptr);
            DetachDialog(hwnd);
            DeleteFontHandle(record->templateFontHandle);
        }
        return result;
    };
}

PreTranslateHook DialogKeys(HWND hwnd, Dialog* object)
{
    return [hwnd, object](MSG& msg) { return object ? object->PreTranslateMessage(msg) : IsDialogMessage(hwnd, &msg); };
}

// WM_INITDIALOG, then the focus for the control it names when it asks for that.
void InitialiseDialog(HWND hwnd, const DialogRecord& record)
{
    // A null starting control asks for the first tab stop; a dialog without one sends a null
    // WPARAM and moves no focus.
    HWND first = GetNextDlgTabItem(hwnd, nullptr, false);
    const LRESULT setFocus = SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), record.initParam);
    // The handler may have destroyed the control or ended the dialog, so both are tested again
    // before the focus moves.
    if (setFocus && first && IsWindow(first) && !record.ended)
        SetDialogFocus(hwnd, first);
}

}  // namespace

HWND BuildDialog(const DialogBuild& build)
{
    DialogTemplate dialog;
    if (!ParseDialogTemplate(build.bytes, build.size, &dialog))
        return nullptr;
    RegisterDialogClass();
    auto record = std::make_shared<DialogRecord>();
    record->proc = build.proc;
    record->object = build.object;
    record->initParam = build.initParam;
    record->modal = build.modal;
    // Remembered here because WS_VISIBLE is removed from the creation style; ShowModelessDialog
    // reads it later.
    record->visible = (dialog.style & WS_VISIBLE) != 0;
    record->templateFont = TemplateFont(dialog);
    record->templateFontHandle = MakeFontHandle(record->templateFont);
    record->baseUnits = DialogBaseUnitsOf(record->templateFont);

    WindowCreate create;
    create.className = kDialogClass;
    create.text = dialog.title;
    create.style = dialog.style & ~WS_VISIBLE;
    create.exStyle = dialog.exStyle;
    if (create.style & DS_MODALFRAME)
        create.exStyle |= WS_EX_DLGMODALFRAME;
    // Such a dialog is a page inside another one: it has no title bar, and WS_EX_CONTROLPARENT
    // lets the Tab key move into its controls.
    if (create.style & DS_CONTROL) {
        create.style &= ~(WS_CAPTION | WS_SYSMENU);
        create.exStyle |= WS_EX_CONTROLPARENT;
    }
    // A modal dialog made as a child would be disabled together with its owner.
    if (build.modal)
        create.style &= ~WS_CHILD;
    // The frame's size depends on the styles, so this has to follow the changes to them above.
    create.rect = PlaceDialog(dialog, create.style, create.exStyle, build.parent, record->baseUnits);
    create.parent = build.parent;
    create.proc = DialogWindowProc(record);
    HWND hwnd = CreateWindowEx(create);
    if (!hwnd) {
        DeleteFontHandle(record->templateFontHandle);
        return nullptr;
    }
    SetPreTranslateHook(hwnd, DialogKeys(hwnd, build.object));
    SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(record->templateFontHandle), 0);
    // The font is not deleted on this path, as DestroyWindow brings WM_NCDESTROY, whose handler
    // does that and detaches the record.
    if (!CreateControls(hwnd, dialog, *record)) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // The low word of the answer is the button's id. It is stored before WM_INITDIALOG, so a
    // default chosen by the handler is not overwritten.
    record->defaultId = static_cast<int>(LowWord(static_cast<uintptr_t>(DefaultButtonAnswer(hwnd))));
    InitialiseDialog(hwnd, *record);
    // The handler of WM_INITDIALOG may have destroyed the dialog, and a stale handle must not
    // reach the caller.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

}  // namespace platform::detail
