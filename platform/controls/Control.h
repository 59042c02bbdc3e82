#pragma once

#include "platform/controls/NotifyRecords.h"
#include "platform/gfx/DeviceContext.h"
#include "platform/gfx/GdiHandles.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Window.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// The object behind one window of a standard control. One procedure serves every control
// class: it makes the object at WM_NCCREATE, keeps it in the window's control slot and deletes
// it after WM_NCDESTROY. Dispatch turns the generic messages into the virtual handlers below
// and offers everything else to HandleMessage, the control's own switch; what neither takes
// goes to DefWindowProc.
class Control {
public:
    virtual ~Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The object behind a control's window; none for another window.
    static Control* FromHandle(HWND hwnd);
    template <class T>
    static T* Get(HWND hwnd)
    {
        return dynamic_cast<T*>(FromHandle(hwnd));
    }

    using Factory = std::function<std::unique_ptr<Control>(HWND, const CreateStruct&)>;
    // Registers a window class whose every window is backed by an object made by the factory.
    static bool RegisterControlClass(const std::u16string& name, Factory factory, uint32_t classStyle = CS_DBLCLKS);
    // The same for a class T constructed as T(HWND, const CreateStruct&).
    template <class T>
    static bool RegisterClassOf(const std::u16string& name, uint32_t classStyle = CS_DBLCLKS)
    {
        return RegisterControlClass(
            name, [](HWND hwnd, const CreateStruct& cs) { return std::unique_ptr<Control>(new T(hwnd, cs)); },
            classStyle);
    }

    // A child window of a registered control class and its object; none when it cannot be made.
    template <class T>
    static T* CreateChild(const std::u16string& className, const Rect& rect, HWND parent, int id, uint32_t style)
    {
        WindowCreate create;
        create.className = className;
        create.style = style;
        create.rect = rect;
        create.parent = parent;
        create.id = id;
        return Get<T>(CreateWindowEx(create));
    }

    // Subclassing at the object level: a T (a class derived from Base, the window's own control
    // class) made for an existing control window takes the place of the object behind it, with
    // its font and theme, and the window's messages reach T's handlers from then on. Nothing else
    // of the old object is carried over, so it suits a control that holds no more than its window
    // does (a dialog's button as the dialog made it). Not from inside the window's own message
    // handling: the old object ends here. None when the window has no Base object.
    template <class T, class Base>
    static T* Subclass(HWND hwnd)
    {
        if (!Get<Base>(hwnd))
            return nullptr;
        auto control = std::make_unique<T>(hwnd, DescribeWindow(hwnd));
        T* subclass = control.get();
        Replace(hwnd, std::move(control));
        return subclass;
    }

    LRESULT Dispatch(uint32_t message, WPARAM wParam, LPARAM lParam);

    HWND Handle() const { return m_hwnd; }
    HWND Parent() const { return GetParent(m_hwnd); }
    int Id() const { return GetDlgCtrlID(m_hwnd); }
    uint32_t Style() const { return static_cast<uint32_t>(GetWindowLongPtr(m_hwnd, GWL_STYLE)); }
    uint32_t ExStyle() const { return static_cast<uint32_t>(GetWindowLongPtr(m_hwnd, GWL_EXSTYLE)); }
    bool Enabled() const { return IsWindowEnabled(m_hwnd); }
    bool Focused() const { return GetFocus() == m_hwnd; }
    std::u16string Text() const { return GetWindowText(m_hwnd); }

    // The font set with WM_SETFONT, else the system's message font.
    std::shared_ptr<Font> GetFont() const;
    HFONT FontHandle() const { return m_fontHandle; }
    void SetFont(HFONT font, bool redraw);

    const Theme& GetTheme() const { return *m_theme; }
    void SetTheme(const Theme& theme);

    void Invalidate(bool erase = false) const;

    // WM_COMMAND to the parent with the control's id and the code.
    void NotifyCommand(unsigned code) const;
    // WM_NOTIFY to the parent: fills the record's head (window, id, code) and sends it.
    LRESULT Notify(NMHDR& header, int code) const;
    // Asks the parent for the colours to draw with (WM_CTLCOLORSTATIC, ...: the parent sets the
    // text and background colours on the context and answers the brush to fill with). A parent
    // that answers no brush leaves the context as the theme sets it, and the theme's brush fills.
    HBRUSH ParentColors(uint32_t ctlColorMessage, DeviceContext& dc, uint32_t defaultBack) const;

protected:
    explicit Control(HWND hwnd);

    // The control's own messages (BM_*, LVM_*, ...): true when handled, with the answer.
    virtual bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The text a message's LPARAM points at (LB_ADDSTRING, CB_FINDSTRING, ...); empty for none.
    static std::u16string_view TextParam(LPARAM lParam);

    // Paints the whole client area; the context already holds the control's font.
    virtual void OnPaint(DeviceContext& dc);
    // True when the background is done (the default: OnPaint paints every pixel).
    virtual bool OnEraseBackground(DeviceContext& dc);
    // button: VK_LBUTTON, VK_RBUTTON or VK_MBUTTON; keys: the MK_ flags.
    virtual void OnMouseDown(int button, Point point, uint32_t keys);
    virtual void OnMouseUp(int button, Point point, uint32_t keys);
    // By default a double click is one more press.
    virtual void OnDoubleClick(int button, Point point, uint32_t keys);
    virtual void OnMouseMove(Point point, uint32_t keys);
    virtual void OnMouseLeave();
    // True when the wheel was used; otherwise it goes on to the parent.
    virtual bool OnMouseWheel(int delta, Point screen, uint32_t keys);
    // True when the key was used.
    virtual bool OnKeyDown(uint32_t key, LPARAM flags);
    virtual bool OnKeyUp(uint32_t key, LPARAM flags);
    virtual bool OnChar(char16_t character, LPARAM flags);
    virtual void OnSetFocus(HWND previous);
    virtual void OnKillFocus(HWND next);
    virtual void OnEnable(bool enabled);
    virtual void OnSize(Size client);
    virtual void OnTimer(uintptr_t id);
    virtual void OnCaptureChanged(HWND newCapture);
    // After WM_SETTEXT stored the new text.
    virtual void OnTextChanged();
    virtual void OnFontChanged();
    // What the control wants of the dialog manager's keys (DLGC_*); msg is the key message
    // being asked about, or none.
    virtual LRESULT OnGetDlgCode(const MSG* msg);
    virtual void OnDestroy();

private:
    HWND m_hwnd;
    std::shared_ptr<Font> m_font;
    HFONT m_fontHandle = nullptr;
    const Theme* m_theme;

    // What a control made for an existing window is told of it (no name or class name).
    static CreateStruct DescribeWindow(HWND hwnd);
    static void Replace(HWND hwnd, std::unique_ptr<Control> control);

    bool DispatchMouse(uint32_t message, WPARAM wParam, LPARAM lParam);
    bool DispatchKeys(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    void Paint();
};

}  // namespace platform
