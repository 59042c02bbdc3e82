#pragma once

#include "platform/controls/Control.h"
#include "platform/controls/EditGeometry.h"
#include "platform/controls/TextEditing.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Edit styles, with the system's values.
enum EditStyle : uint32_t {
    ES_LEFT = 0x0000,
    ES_CENTER = 0x0001,
    ES_RIGHT = 0x0002,
    ES_MULTILINE = 0x0004,
    ES_UPPERCASE = 0x0008,
    ES_LOWERCASE = 0x0010,
    ES_PASSWORD = 0x0020,
    ES_AUTOVSCROLL = 0x0040,
    ES_AUTOHSCROLL = 0x0080,
    ES_NOHIDESEL = 0x0100,
    ES_READONLY = 0x0800,
    ES_WANTRETURN = 0x1000,
    ES_NUMBER = 0x2000,
};

// Edit messages.
enum EditMessage : uint32_t {
    EM_GETSEL = 0x00B0,
    EM_SETSEL = 0x00B1,
    EM_GETMODIFY = 0x00B8,
    EM_SETMODIFY = 0x00B9,
    EM_REPLACESEL = 0x00C2,
    EM_LIMITTEXT = 0x00C5,
    EM_SETLIMITTEXT = 0x00C5,
    EM_CANUNDO = 0x00C6,
    EM_UNDO = 0x00C7,
    EM_SETPASSWORDCHAR = 0x00CC,
    EM_EMPTYUNDOBUFFER = 0x00CD,
    EM_SETREADONLY = 0x00CF,
    EM_GETPASSWORDCHAR = 0x00D2,
    EM_SETMARGINS = 0x00D3,
    EM_GETLIMITTEXT = 0x00D5,
};

// EM_SETMARGINS's WPARAM.
enum EditMarginFlags : uint32_t { EC_LEFTMARGIN = 0x1, EC_RIGHTMARGIN = 0x2 };

// Notifications to the parent (WM_COMMAND's high word).
enum EditNotification : unsigned {
    EN_SETFOCUS = 0x0100,
    EN_KILLFOCUS = 0x0200,
    EN_CHANGE = 0x0300,
    EN_UPDATE = 0x0400,
    EN_MAXTEXT = 0x0501,
};

// The bullet a hidden text shows for each character.
constexpr char16_t kPasswordBullet = u'\x25CF';

// The one-line edit field (class "Edit"). The text, selection and undo live in a
// TextEditModel; the control measures, draws, takes keys, characters and the mouse, and tells
// its parent of changes with EN_ notifications.
class Edit : public Control {
public:
    Edit(HWND hwnd, const CreateStruct& cs);
    ~Edit() override;

    static bool Register();

    const TextEditModel& Model() const { return m_model; }

    // WM_SETTEXT: the whole text, then EN_UPDATE and EN_CHANGE as for a change by the user.
    void SetText(std::u16string_view text);
    // EM_SETSEL: start -1 takes the selection away (the caret stays); end -1 means the end.
    void SetSelection(int start, int end);
    // EM_REPLACESEL, as if the user had typed the text (within the limit).
    void ReplaceSelection(std::u16string_view text, bool canUndo);
    void SetLimit(size_t limit) { m_model.SetLimit(limit); }
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    // 0 shows the text itself.
    void SetPasswordChar(char16_t bullet);
    char16_t PasswordChar() const { return m_bullet; }
    void SetMargins(uint32_t which, int left, int right);
    bool Undo();
    // The clipboard: copy and cut refuse a hidden text; paste takes the first line.
    bool Copy();
    bool Cut();
    bool Paste();
    bool Clear();

    // Keys the field does not use itself (Up, Down, F4, Page Up/Down, Enter, Escape) go to
    // this window instead: the combo box around the field.
    void ForwardNavigationKeysTo(HWND target) { m_keyTarget = target; }

protected:
    bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint(DeviceContext& dc) override;
    void OnMouseDown(int button, Point point, uint32_t keys) override;
    void OnMouseUp(int button, Point point, uint32_t keys) override;
    void OnDoubleClick(int button, Point point, uint32_t keys) override;
    void OnMouseMove(Point point, uint32_t keys) override;
    bool OnKeyDown(uint32_t key, LPARAM flags) override;
    bool OnChar(char16_t character, LPARAM flags) override;
    void OnSetFocus(HWND previous) override;
    void OnKillFocus(HWND next) override;
    void OnEnable(bool enabled) override;
    void OnSize(Size client) override;
    void OnTimer(uintptr_t id) override;
    void OnCaptureChanged(HWND newCapture) override;
    void OnFontChanged() override;
    LRESULT OnGetDlgCode(const MSG* msg) override;
    void OnDestroy() override;

private:
    bool HandleEditMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool HandleTextMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool HandleClipboardKey(uint32_t key, bool shift, bool control);
    bool HandleMovementKey(uint32_t key, bool shift, bool control);
    bool HandleDeletionKey(uint32_t key, bool shift, bool control);
    // Inserts typed or pasted text through the style's filters; false when refused.
    bool Insert(std::u16string_view text, TextEditModel::UndoStep step);
    std::u16string Filtered(std::u16string_view text) const;
    bool Fits(const std::u16string& text);
    void Changed();
    void SelectionMoved();
    void RestartCaretBlink();
    void StopCaretBlink();
    void PaintFrame();

    std::u16string Display(std::u16string_view text) const;
    const std::vector<int>& Positions();
    int Measure(std::u16string_view text) const;
    Rect TextArea() const;
    TextAlignment Alignment() const;
    int OriginX();
    size_t PositionAt(Point point);
    void ScrollToCaret();
    uint32_t ColourMessage() const;
    uint32_t FieldBack() const;

    TextEditModel m_model;
    char16_t m_bullet = 0;
    int m_leftMargin = 0;
    int m_rightMargin = 0;
    bool m_caretOn = false;
    bool m_dragging = false;
    Point m_lastDrag;
    HWND m_keyTarget = nullptr;
    std::vector<int> m_positions;
    bool m_positionsValid = false;
};

}  // namespace platform
