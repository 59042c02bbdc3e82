/*
 * Shows a small text window for the tool the pointer is on, driven by mouse messages and three
 * timers. Moves arrive as TTM_RELAYEVENT, sent by a ToolWatch on the tool's window or by the
 * program, and PointerOn makes the tool found current and starts the timers. Show and Hide work on
 * m_current, an index into m_tools that is -1 without a tool and has to be adjusted when a tool is
 * removed. After a press or a timeout m_suppressed keeps the timer from showing the tip again
 * until PointerOn gets a different tool, or none.
 */
#include "platform/controls/ToolTip.h"

#include "platform/controls/ToolTipGeometry.h"
#include "platform/controls/ToolTipPaint.h"
#include "platform/core/Tick.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Timer.h"

#include <algorithm>

namespace platform {

namespace {

constexpr uintptr_t kShowTimer = 1;
constexpr uintptr_t kPopTimer = 2;
constexpr uintptr_t kWatchTimer = 3;
constexpr uint32_t kWatchMs = 100;  // how often the pointer is looked for while a tool is current
constexpr uint32_t kTipExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
constexpr int kAutomaticAutoPop = 10;  // TTDT_AUTOMATIC: the hide delay is ten times the initial one
constexpr int kAutomaticReshow = 5;    // and the reshow delay a fifth of it
constexpr int kUnlimited = 10000;      // the text width when no maximum is set

// Relies on the move and the left, right and middle button messages having consecutive numbers;
// the wheel lies outside the range.
bool IsMouseMessage(uint32_t message)
{
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
}

bool IsPress(uint32_t message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: return true;
    default: return false;
    }
}

// The procedure put in front of a watched tool window's own: it passes the mouse messages to
// the tip first. `live` goes false when the tip no longer watches the window.
struct ToolWatch {
    // Shared with the tip's entry in m_watched, so Unwatch can switch off this procedure even
    // while it has to stay in the window's chain.
    std::shared_ptr<bool> live;
    HWND tip;
    WindowProc previous;

    LRESULT operator()(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) const
    {
        if (*live && IsMouseMessage(message)) {
            // The record lives on the stack, which is enough because SendMessage returns only
            // after the tip has handled it.
            MSG msg{hwnd, message, wParam, lParam, TickCount()};
            SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
        }
        return previous(hwnd, message, wParam, lParam);
    }
};

}  // namespace

ToolTip::ToolTip(HWND hwnd, const CreateStruct& cs)
    : Control(hwnd), m_backColor(GetTheme().infoBack), m_textColor(GetTheme().infoText)
{
    // These styles are added whatever the creator asked for: the tip stays above other windows,
    // takes no activation and has no taskbar button.
    SetWindowLongPtr(hwnd, GWL_EXSTYLE, static_cast<intptr_t>(cs.exStyle | kTipExStyle));
}

ToolTip::~ToolTip() = default;

int ToolTip::IndexOf(HWND hwnd, uintptr_t id) const
{
    for (size_t i = 0; i < m_tools.size(); ++i)
        if (m_tools[i].hwnd == hwnd && m_tools[i].id == id)
            return static_cast<int>(i);
    return -1;
}

const ToolTip::Tool* ToolTip::FindTool(HWND hwnd, uintptr_t id) const
{
    const int index = IndexOf(hwnd, id);
    return index >= 0 ? &m_tools[static_cast<size_t>(index)] : nullptr;
}

const ToolTip::Tool* ToolTip::ShownTool() const
{
    return m_shown && m_current >= 0 ? &m_tools[static_cast<size_t>(m_current)] : nullptr;
}

// With TTF_IDISHWND the tool is a whole window whose handle is kept in id, and hwnd is just the
// window that gets the notifications. Otherwise the tool is a rectangle inside hwnd.
HWND ToolTip::MouseWindowOf(const Tool& tool)
{
    return (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) : tool.hwnd;
}

bool ToolTip::AddTool(const TOOLINFO& info)
{
    if (!info.hwnd && !(info.uFlags & TTF_IDISHWND))
        return false;
    Tool tool;
    tool.flags = info.uFlags;
    tool.hwnd = info.hwnd;
    tool.id = info.uId;
    tool.rect = info.rect;
    tool.text = info.lpszText ? info.lpszText : u"";
    tool.param = info.lParam;
    // The pair of hwnd and id identifies a tool. Adding the same pair again replaces the record in
    // its place, so the indexes, m_current among them, stay valid.
    const int existing = IndexOf(tool.hwnd, tool.id);
    if (existing >= 0)
        m_tools[static_cast<size_t>(existing)] = tool;
    else
        m_tools.push_back(tool);
    if (tool.flags & TTF_SUBCLASS)
        Watch(tool);
    return true;
}

bool ToolTip::DeleteTool(HWND hwnd, uintptr_t id)
{
    const int index = IndexOf(hwnd, id);
    if (index < 0)
        return false;
    // Hide has to run before the erase, since it sends TTN_POP for the tool at m_current. Removing
    // a tool in front of the current one moves that one down: with 3 current, deleting 1 makes it
    // 2.
    if (index == m_current) {
        Hide();
        m_current = -1;
    } else if (index < m_current) {
        --m_current;
    }
    const HWND window = MouseWindowOf(m_tools[static_cast<size_t>(index)]);
    m_tools.erase(m_tools.begin() + index);
    // Several tools can share one watched window, so the watch stays as long as another tool with
    // TTF_SUBCLASS needs it.
    const bool stillUsed = std::any_of(m_tools.begin(), m_tools.end(), [window](const Tool& tool) {
        return (tool.flags & TTF_SUBCLASS) && MouseWindowOf(tool) == window;
    });
    if (!stillUsed)
        Unwatch(window);
    return true;
}

bool ToolTip::UpdateText(HWND hwnd, uintptr_t id, const std::u16string& text)
{
    const int index = IndexOf(hwnd, id);
    if (index < 0)
        return false;
    m_tools[static_cast<size_t>(index)].text = text;
    // Only a tip on screen has to be measured again at once; for a hidden one the new text is just
    // stored.
    if (m_shown && index == m_current) {
        FitToText();
        Invalidate(true);
    }
    return true;
}

bool ToolTip::Watched(HWND window) const
{
    return m_watched.count(window) != 0;
}

void ToolTip::Watch(const Tool& tool)
{
    const HWND window = MouseWindowOf(tool);
    // One watch serves all tools of a window. A second one would relay each mouse message twice.
    if (!IsWindow(window) || Watched(window))
        return;
    auto live = std::make_shared<bool>(true);
    m_watched[window] = live;
    // The window's present procedure is stored in the watch before the watch takes its place, so
    // messages still reach it.
    SetWindowProc(window, ToolWatch{live, Handle(), GetWindowProc(window)});
}

void ToolTip::Unwatch(HWND window)
{
    const auto found = m_watched.find(window);
    if (found == m_watched.end())
        return;
    *found->second = false;
    // When nobody put a procedure in front of ours since, the window gets its own back; else
    // ours stays in the chain and only passes messages on.
    const WindowProc current = GetWindowProc(window);
    // Comparing the shared flag, not just the type, tells this watch from one that another tip has
    // put on the same window.
    if (const auto* watch = current.target<ToolWatch>(); watch && watch->live == found->second)
        SetWindowProc(window, watch->previous);
    m_watched.erase(found);
}

// The point is in client coordinates of hwnd. The first match in the order of m_tools wins, so
// where rectangles overlap the tool added earlier is found.
int ToolTip::ToolAt(HWND hwnd, Point client) const
{
    for (size_t i = 0; i < m_tools.size(); ++i) {
        const Tool& tool = m_tools[i];
        const bool hit = (tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) == hwnd
                                                     : tool.hwnd == hwnd && tool.rect.Contains(client.x, client.y);
        if (hit)
            return static_cast<int>(i);
    }
    return -1;
}

// Answers -1 when the pointer is over no window, over the tip itself or over a place without a
// tool.
int ToolTip::ToolUnderCursor() const
{
    Point cursor;
    if (!GetCursorPos(&cursor))
        return -1;
    const HWND window = WindowFromPoint(cursor);
    if (!window || window == Handle())
        return -1;
    ScreenToClient(window, &cursor);
    return ToolAt(window, cursor);
}

void ToolTip::Relay(const MSG& msg)
{
    if (!m_active || !IsMouseMessage(msg.message))
        return;
    if (IsPress(msg.message)) {
        Hide();
        // A press keeps the tip away while the pointer stays on this tool. Without a current tool
        // there is nothing to suppress.
        m_suppressed = m_current >= 0;
        return;
    }
    if (msg.message == WM_MOUSEMOVE)
        PointerOn(ToolAt(msg.hwnd, {XFromLParam(msg.lParam), YFromLParam(msg.lParam)}));
}

// The one place where the pointer's tool changes. Hide comes before m_current is set, so that
// TTN_POP goes out for the old tool, and wasShown is read before Hide clears m_shown.
void ToolTip::PointerOn(int tool)
{
    // Moves within one tool end here; otherwise each would restart the show timer and lift the
    // suppression.
    if (tool == m_current)
        return;
    const bool wasShown = m_shown;
    Hide();
    m_current = tool;
    m_suppressed = false;
    if (tool < 0) {
        KillTimer(Handle(), kWatchTimer);
        return;
    }
    // Moving on from a shown tip to a neighbour shows the neighbour's sooner.
    SetTimer(Handle(), kShowTimer, wasShown ? m_reshowMs : m_initialMs);
    // Windows that relay nothing never report that the pointer has reached them, so leaving a tool
    // is noticed by polling.
    SetTimer(Handle(), kWatchTimer, kWatchMs);
}

void ToolTip::OnTimer(uintptr_t id)
{
    switch (id) {
    case kShowTimer:
        // Timers repeat until killed, and this one should fire once.
        KillTimer(Handle(), kShowTimer);
        if (m_current >= 0 && !m_suppressed)
            Show();
        return;
    case kPopTimer:
        Hide();
        // The tool stays current, so the tip does not come back while the pointer rests there
        // after the timeout.
        m_suppressed = true;
        return;
    case kWatchTimer:
        if (ToolUnderCursor() != m_current)
            PointerOn(-1);
        return;
    default: return;
    }
}

// Needs a valid m_current, which both callers check.
void ToolTip::Show()
{
    const Tool& tool = m_tools[static_cast<size_t>(m_current)];
    LRESULT placedByTool = 0;
    // A non-zero answer to TTN_SHOW means the receiver has placed the tip itself, so FitToText
    // must not move it. The SetWindowPos call below leaves position and size alone for the same
    // reason.
    Notify(tool, TTN_SHOW, &placedByTool);
    if (!placedByTool)
        FitToText();
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    m_shown = true;
    SetTimer(Handle(), kPopTimer, m_autoPopMs);
    Invalidate(true);
}

// The timers are killed even when no tip is up, which cancels a tip still waiting for its delay.
void ToolTip::Hide()
{
    KillTimer(Handle(), kShowTimer);
    KillTimer(Handle(), kPopTimer);
    if (!m_shown)
        return;
    // Cleared before the notification, so a handler that makes the tip hide again finds nothing to
    // do and no second TTN_POP is sent.
    m_shown = false;
    ShowWindow(Handle(), SW_HIDE);
    if (m_current >= 0)
        Notify(m_tools[static_cast<size_t>(m_current)], TTN_POP);
}

void ToolTip::Pop()
{
    Hide();
    m_suppressed = m_current >= 0;
}

void ToolTip::Activate(bool active)
{
    m_active = active;
    if (active)
        return;
    // Hide still needs m_current for its notification, so the index is reset last.
    Hide();
    KillTimer(Handle(), kWatchTimer);
    m_current = -1;
}

// Needs a valid m_current. A negative m_maxWidth means no maximum: the text is then measured
// without word breaks.
Size ToolTip::TipSize() const
{
    DeviceContext measure;
    measure.SelectFont(GetFont());
    const std::u16string& text = m_tools[static_cast<size_t>(m_current)].text;
    Rect bounds{0, 0, m_maxWidth >= 0 ? m_maxWidth : kUnlimited, 0};
    const unsigned format =
        DT_CALCRECT | (m_maxWidth >= 0 ? DT_WORDBREAK : 0u) | ((Style() & TTS_NOPREFIX) ? DT_NOPREFIX : 0u);
    // An empty text is measured as a blank, so the tip keeps the height of a line.
    measure.DrawText(text.empty() ? u" " : text, &bounds, format);
    return ToolTipSizeFor({bounds.Width(), bounds.Height()});
}

void ToolTip::FitToText()
{
    const Tool& tool = m_tools[static_cast<size_t>(m_current)];
    Point cursor;
    GetCursorPos(&cursor);
    Rect toolRect;
    const Rect* centre = nullptr;
    if (tool.flags & TTF_CENTERTIP) {
        if (tool.flags & TTF_IDISHWND) {
            GetWindowRect(reinterpret_cast<HWND>(tool.id), &toolRect);
        } else {
            toolRect = tool.rect;
            // The tool's rectangle is in client coordinates of its window, while the tip is placed
            // on the screen.
            MapWindowRect(tool.hwnd, nullptr, &toolRect);
        }
        centre = &toolRect;
    }
    const Rect placed = PlaceToolTip(TipSize(), cursor, GetScreenSize(), centre);
    SetWindowPos(Handle(), HWND_TOPMOST, placed.left, placed.top, placed.Width(), placed.Height(), SWP_NOACTIVATE);
}

void ToolTip::Notify(const Tool& tool, int code, LRESULT* answer) const
{
    NMHDR header;
    header.hwndFrom = Handle();
    header.idFrom = tool.id;
    header.code = code;
    const LRESULT result = SendMessage(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&header));
    if (answer)
        *answer = result;
}

// A negative time restores the default. TTDT_AUTOMATIC sets all three delays from one: 500 gives
// 500 before showing, 5000 until hiding and 100 for moving to a neighbour.
void ToolTip::SetDelay(int which, int ms)
{
    const bool standard = ms < 0;
    switch (which) {
    case TTDT_AUTOMATIC:
        m_initialMs = standard ? kInitialMs : static_cast<uint32_t>(ms);
        m_autoPopMs = standard ? kAutoPopMs : m_initialMs * kAutomaticAutoPop;
        m_reshowMs = standard ? kReshowMs : m_initialMs / kAutomaticReshow;
        return;
    case TTDT_RESHOW: m_reshowMs = standard ? kReshowMs : static_cast<uint32_t>(ms); return;
    case TTDT_AUTOPOP: m_autoPopMs = standard ? kAutoPopMs : static_cast<uint32_t>(ms); return;
    case TTDT_INITIAL: m_initialMs = standard ? kInitialMs : static_cast<uint32_t>(ms); return;
    default: return;
    }
}

uint32_t ToolTip::Delay(int which) const
{
    switch (which) {
    case TTDT_RESHOW: return m_reshowMs;
    case TTDT_AUTOPOP: return m_autoPopMs;
    case TTDT_INITIAL: return m_initialMs;
    default: return 0;
    }
}

bool ToolTip::HandleMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    // Makes the tip transparent to the mouse, so the window beneath it goes on getting the
    // pointer.
    if (message == WM_NCHITTEST) {
        *result = HTTRANSPARENT;
        return true;
    }
    return HandleToolMessage(message, wParam, lParam, result) || HandleLookMessage(message, wParam, lParam, result);
}

bool ToolTip::HandleToolMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case TTM_GETTOOLCOUNT: *result = ToolCount(); return true;
    case TTM_RELAYEVENT:
        if (lParam)
            Relay(*reinterpret_cast<const MSG*>(lParam));
        *result = 0;
        return true;
    case TTM_ADDTOOL:
    case TTM_DELTOOL:
    case TTM_SETTOOLINFO:
    case TTM_UPDATETIPTEXT:
    case TTM_NEWTOOLRECT:
    case TTM_GETTOOLINFO:
    case TTM_GETTEXT:
        *result = 0;
        if (auto* info = reinterpret_cast<TOOLINFO*>(lParam))
            HandleRecordMessage(message, wParam, *info, result);
        return true;
    default: return false;
    }
}

void ToolTip::HandleRecordMessage(uint32_t message, WPARAM wParam, TOOLINFO& info, LRESULT* result)
{
    const int index = IndexOf(info.hwnd, info.uId);
    Tool* tool = index >= 0 ? &m_tools[static_cast<size_t>(index)] : nullptr;
    switch (message) {
    case TTM_ADDTOOL: *result = AddTool(info) ? 1 : 0; return;
    case TTM_DELTOOL: DeleteTool(info.hwnd, info.uId); return;
    // Changes a known tool only; AddTool on its own would add an unknown one.
    case TTM_SETTOOLINFO:
        if (tool)
            AddTool(info);
        return;
    case TTM_UPDATETIPTEXT: UpdateText(info.hwnd, info.uId, info.lpszText ? info.lpszText : u""); return;
    case TTM_NEWTOOLRECT:
        if (tool)
            tool->rect = info.rect;
        return;
    case TTM_GETTOOLINFO:
        if (tool) {
            info.uFlags = tool->flags;
            info.rect = tool->rect;
            info.lParam = tool->param;
        }
        *result = tool ? 1 : 0;
        return;
    default:  // TTM_GETTEXT: only as much as the caller said its buffer holds, terminated
        if (tool && info.lpszText && wParam > 0) {
            // wParam counts the terminator too: with 5 and a text of 8, 4 characters are copied
            // and the fifth place gets the zero.
            const size_t length = std::min<size_t>(wParam - 1, tool->text.size());
            std::copy_n(tool->text.begin(), length, info.lpszText);
            info.lpszText[length] = u'\0';
        }
        return;
    }
}

bool ToolTip::HandleLookMessage(uint32_t message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    switch (message) {
    case TTM_ACTIVATE: Activate(wParam != 0); return true;
    case TTM_POP: Pop(); return true;
    // Shows the tip for the tool under the pointer without waiting for the delay, even if that
    // tool was suppressed.
    case TTM_POPUP:
        PointerOn(ToolUnderCursor());
        if (m_current >= 0)
            Show();
        return true;
    case TTM_SETDELAYTIME:
        // The time is the signed low word, so 32767 is the longest, and 0xFFFF reads as -1, which
        // restores the default.
        SetDelay(static_cast<int>(wParam), static_cast<int16_t>(LowWord(static_cast<uintptr_t>(lParam))));
        return true;
    case TTM_GETDELAYTIME: *result = Delay(static_cast<int>(wParam)); return true;
    case TTM_SETMAXTIPWIDTH:
        *result = m_maxWidth;
        m_maxWidth = static_cast<int>(lParam);
        return true;
    case TTM_GETMAXTIPWIDTH: *result = m_maxWidth; return true;
    case TTM_SETTIPBKCOLOR:
        m_backColor = static_cast<uint32_t>(wParam);
        // A colour set by the program also turns off the soft fill in OnPaint, even when it equals
        // the theme's.
        m_customBack = true;
        Invalidate();
        return true;
    case TTM_SETTIPTEXTCOLOR:
        m_textColor = static_cast<uint32_t>(wParam);
        Invalidate();
        return true;
    case TTM_GETTIPBKCOLOR: *result = m_backColor; return true;
    case TTM_GETTIPTEXTCOLOR: *result = m_textColor; return true;
    default: return false;
    }
}

void ToolTip::OnPaint(DeviceContext& dc)
{
    Rect client;
    GetClientRect(Handle(), &client);
    ToolTipLook look;
    look.back = m_backColor;
    look.text = m_textColor;
    look.softFill = !m_customBack;
    // These flags have to agree with the ones in TipSize, or the text would break differently from
    // how it was measured.
    look.textFormat = (m_maxWidth >= 0 ? DT_WORDBREAK : 0u) | ((Style() & TTS_NOPREFIX) ? DT_NOPREFIX : 0u);
    const std::u16string text = m_current >= 0 ? m_tools[static_cast<size_t>(m_current)].text : u"";
    PaintToolTip(dc, client, text, look, GetTheme());
}

void ToolTip::OnDestroy()
{
    Hide();
    // Unwatch erases the entry, so the loop takes the first one each time instead of iterating.
    // After it no watch relays messages to the destroyed tip.
    while (!m_watched.empty())
        Unwatch(m_watched.begin()->first);
}

}  // namespace platform
