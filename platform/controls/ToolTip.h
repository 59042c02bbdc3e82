#pragma once

#include "platform/controls/Control.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

inline constexpr char16_t kToolTipClass[] = u"tooltips_class32";

enum ToolTipStyle : uint32_t { TTS_ALWAYSTIP = 0x01, TTS_NOPREFIX = 0x02 };

enum ToolFlags : uint32_t {
    TTF_IDISHWND = 0x0001,   // uId is a window: the whole window is the tool
    TTF_CENTERTIP = 0x0002,  // the tip is centred below the tool instead of the pointer
    TTF_SUBCLASS = 0x0010,   // the tool's window is watched: no relaying needed
    TTF_TRACK = 0x0020,
    TTF_ABSOLUTE = 0x0080,
    TTF_TRANSPARENT = 0x0100,
};

enum ToolTipDelay : int { TTDT_AUTOMATIC = 0, TTDT_RESHOW = 1, TTDT_AUTOPOP = 2, TTDT_INITIAL = 3 };

enum ToolTipMessage : uint32_t {
    TTM_ACTIVATE = WM_USER + 1,      // WPARAM on/off
    TTM_SETDELAYTIME = WM_USER + 3,  // WPARAM a TTDT_ value, LPARAM low word the time (-1: the default)
    TTM_RELAYEVENT = WM_USER + 7,    // LPARAM MSG*
    TTM_GETTOOLCOUNT = WM_USER + 13,
    TTM_SETTIPBKCOLOR = WM_USER + 19,
    TTM_SETTIPTEXTCOLOR = WM_USER + 20,
    TTM_GETDELAYTIME = WM_USER + 21,
    TTM_GETTIPBKCOLOR = WM_USER + 22,
    TTM_GETTIPTEXTCOLOR = WM_USER + 23,
    TTM_SETMAXTIPWIDTH = WM_USER + 24,  // answers the old width; -1: no limit
    TTM_GETMAXTIPWIDTH = WM_USER + 25,
    TTM_POP = WM_USER + 28,
    TTM_POPUP = WM_USER + 34,
    TTM_ADDTOOL = WM_USER + 50,  // LPARAM TOOLINFO*
    TTM_DELTOOL = WM_USER + 51,  // LPARAM TOOLINFO* (hwnd and uId name the tool)
    TTM_NEWTOOLRECT = WM_USER + 52,
    TTM_GETTOOLINFO = WM_USER + 53,  // fills everything but the text
    TTM_SETTOOLINFO = WM_USER + 54,
    TTM_GETTEXT = WM_USER + 56,  // WPARAM the buffer's size in characters, LPARAM TOOLINFO*
    TTM_UPDATETIPTEXT = WM_USER + 57,
};

enum ToolTipNotification : int {
    TTN_SHOW = -521,  // answering non-zero means the tool placed the tip itself
    TTN_POP = -522,
};

struct TOOLINFO {
    uint32_t cbSize = sizeof(TOOLINFO);
    uint32_t uFlags = 0;
    HWND hwnd = nullptr;
    uintptr_t uId = 0;
    Rect rect;
    void* hinst = nullptr;
    char16_t* lpszText = nullptr;
    LPARAM lParam = 0;
    void* lpReserved = nullptr;
};

// A small popup that names the tool under the pointer. The tools' windows relay their mouse
// messages (TTM_RELAYEVENT, or TTF_SUBCLASS to have them watched); the tip shows after the
// pointer rested on a tool, sooner when it moves on from a shown tip to a neighbour, and hides
// when the pointer leaves or presses, or after a while.
class ToolTip : public Control {
public:
    ToolTip(HWND hwnd, const CreateStruct& cs);
    ~ToolTip() override;

    static constexpr uint32_t kInitialMs = 500;
    static constexpr uint32_t kReshowMs = 100;
    static constexpr uint32_t kAutoPopMs = 5000;

    struct Tool {
        uint32_t flags = 0;
        HWND hwnd = nullptr;
        uintptr_t id = 0;
        Rect rect;
        std::u16string text;
        LPARAM param = 0;
    };

    bool AddTool(const TOOLINFO& info);
    bool DeleteTool(HWND hwnd, uintptr_t id);
    const Tool* FindTool(HWND hwnd, uintptr_t id) const;
    int ToolCount() const { return static_cast<int>(m_tools.size()); }
    bool UpdateText(HWND hwnd, uintptr_t id, const std::u16string& text);
    void Relay(const MSG& msg);
    void Activate(bool active);
    void Pop();
    void SetDelay(int which, int ms);
    uint32_t Delay(int which) const;
    // The tool whose tip is up, or none.
    const Tool* ShownTool() const;

protected:
    bool HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnPaint(DeviceContext& dc) override;
    void OnTimer(uintptr_t id) override;
    void OnDestroy() override;

private:
    std::vector<Tool> m_tools;
    int m_current = -1;  // the tool under the pointer, waiting or shown
    bool m_shown = false;
    bool m_suppressed = false;  // popped over the current tool: stays hidden until the pointer leaves it
    bool m_active = true;
    uint32_t m_initialMs = kInitialMs;
    uint32_t m_reshowMs = kReshowMs;
    uint32_t m_autoPopMs = kAutoPopMs;
    int m_maxWidth = -1;
    uint32_t m_backColor;
    uint32_t m_textColor;
    bool m_customBack = false;
    std::map<HWND, std::shared_ptr<bool>> m_watched;

    bool HandleToolMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    bool HandleLookMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    void HandleRecordMessage(uint32_t message, WPARAM wParam, TOOLINFO& info, LRESULT* result);
    int IndexOf(HWND hwnd, uintptr_t id) const;
    int ToolAt(HWND hwnd, Point client) const;
    int ToolUnderCursor() const;
    void PointerOn(int tool);
    void Show();
    void Hide();
    void FitToText();
    Size TipSize() const;
    void Notify(const Tool& tool, int code, LRESULT* answer = nullptr) const;
    void Watch(const Tool& tool);
    void Unwatch(HWND window);
    bool Watched(HWND window) const;
    static HWND MouseWindowOf(const Tool& tool);
};

}  // namespace platform
