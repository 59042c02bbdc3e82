/*
 * Shows popup menus and runs a modal message loop until an item is chosen or the menu is
 * dismissed. TrackPopupMenu goes through TrackMenu to a MenuTracker, whose Run opens the root,
 * captures the mouse and handles mouse and keyboard messages itself, dispatching the rest as
 * usual. Open menus form a stack: index 0 is the root, and each later level was opened by an item
 * of the one before it, so levels close from the back. Input moves the hot item, opens or closes
 * levels, or ends the loop through Finish, whose command becomes the result.
 */
#include "platform/ui/MenuTracker.h"

#include "platform/gfx/StockFonts.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MenuGeometry.h"
#include "platform/ui/MenuPaint.h"
#include "platform/ui/MenuTable.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cwctype>
#include <memory>
#include <vector>

namespace platform::detail {

namespace {

// A submenu covers this many pixels of its parent's side, whichever side it opens on.
constexpr int kSubmenuOverlap = 3;
constexpr uint32_t kMenuExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;

// Created once and used for both measuring and painting; a different font in one of them would
// make the texts miss their columns.
std::shared_ptr<Font> MenuFont()
{
    static const std::shared_ptr<Font> font = Font::Create(MessageFontRequest());
    return font;
}

// Items with a submenu count as selectable. Mouse, keyboard and mnemonics all use this test.
bool Selectable(const MenuItem& item)
{
    return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
}

// The character after the item's single '&', lower-cased; 0 for none.
char16_t MnemonicOf(const std::u16string& text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        // "&&" stands for a literal ampersand and is skipped as a pair, so "Q&&&A" gives 'a'. A
        // single '&' at the very end has nothing after it and is ignored.
        if (text[i + 1] != u'&')
            return static_cast<char16_t>(std::towlower(text[i + 1]));
        ++i;
    }
    return 0;
}

// Keeps a menu of `size` on the screen: a menu that does not fit right of (or below) its
// anchor goes to the other side (`flipX` / `flipY`), then it is pushed inside.
Point KeepOnScreen(Point at, Size size, int flipX, int flipY)
{
    const Size screen = GetScreenSize();
    if (at.x + size.cx > screen.cx)
        at.x = flipX;
    if (at.y + size.cy > screen.cy)
        at.y = flipY;
    // The upper limit is applied first and zero last, so a menu larger than the screen keeps its
    // top left corner visible: width 1200 on a screen of 1000 gives -200 and then 0.
    at.x = std::max(0, std::min(at.x, screen.cx - size.cx));
    at.y = std::max(0, std::min(at.y, screen.cy - size.cy));
    return at;
}

// Without an alignment bit the point is the menu's top left corner.
Point AlignedOrigin(Point at, Size size, uint32_t flags)
{
    if (flags & TPM_RIGHTALIGN)
        at.x -= size.cx;
    else if (flags & TPM_CENTERALIGN)
        at.x -= size.cx / 2;
    if (flags & TPM_BOTTOMALIGN)
        at.y -= size.cy;
    else if (flags & TPM_VCENTERALIGN)
        at.y -= size.cy / 2;
    return at;
}

Point ScreenPointOf(const MSG& msg)
{
    Point point{XFromLParam(msg.lParam), YFromLParam(msg.lParam)};
    // Frame messages already carry screen coordinates; client ones are relative to the window that
    // got them. With the mouse captured that is the root menu even when the pointer is over a
    // submenu, so everything is compared in screen coordinates.
    const bool frame = msg.message >= WM_NCMOUSEMOVE && msg.message <= WM_NCMBUTTONDBLCLK;
    if (!frame)
        ClientToScreen(msg.hwnd, &point);
    return point;
}

enum class MouseButtonEvent { None, Down, Up };

// Sets `button` only for a button event. A double click arrives in place of a second press and
// therefore counts as one.
MouseButtonEvent ButtonEventOf(uint32_t message, int* button)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: *button = VK_LBUTTON; return MouseButtonEvent::Down;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK: *button = VK_RBUTTON; return MouseButtonEvent::Down;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONDBLCLK: *button = VK_MBUTTON; return MouseButtonEvent::Down;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP: *button = VK_LBUTTON; return MouseButtonEvent::Up;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP: *button = VK_RBUTTON; return MouseButtonEvent::Up;
    case WM_MBUTTONUP:
    case WM_NCMBUTTONUP: *button = VK_MBUTTON; return MouseButtonEvent::Up;
    default: return MouseButtonEvent::None;
    }
}

// One open menu: the root or a submenu shown beside its parent's item.
struct Level {
    HWND window = nullptr;
    std::vector<MenuItem> items;
    // `items`, `looks` and the layout's rectangles run in parallel: one index names the same item
    // in all three.
    std::vector<MenuItemLook> looks;
    MenuLayout layout;
    // In screen coordinates, unlike the layout, which is relative to the window.
    Rect screen;
    int hot = -1;
    int parentItem = -1;  // the item of the level below that opened this one
};

// The state of one tracking run. The level windows' procedures capture `this`, so the object must
// stay where it is and outlive those windows; the destructor closes any still open.
class MenuTracker {
public:
    MenuTracker(uint32_t flags, HWND owner, bool systemMenu) : m_flags(flags), m_owner(owner), m_system(systemMenu) {}
    ~MenuTracker() { CloseFrom(0); }

    uint32_t Run(HMENU menu, Point at)
    {
        if (!Open(menu, at, -1))
            return 0;
        // Capture sends mouse input outside the menu here as well, which is how a click elsewhere
        // can dismiss it.
        SetCapture(m_levels.front()->window);
        while (!m_finished) {
            // The loop also ends when the owner is destroyed or something else takes the capture.
            // front() is valid throughout, because the handlers close levels above the root but
            // not the root itself.
            if (!IsWindow(m_owner) || GetCapture() != m_levels.front()->window)
                break;
            MSG msg;
            if (!GetMessage(&msg, nullptr, 0, 0)) {
                // The quit message was meant for the loop outside; it is posted again so that this
                // one ends as well.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
            // Handled input stops here and reaches neither PreTranslateMessage nor a window.
            // Everything else is dispatched, so painting goes on while the menu is open.
            if (!HandleInput(msg) && !PreTranslateMessage(msg))
                DispatchMessage(msg);
        }
        // Released only if it is still ours, so that another window's capture is left alone.
        if (GetCapture() == m_levels.front()->window)
            ReleaseCapture();
        CloseFrom(0);
        return m_chosen;
    }

private:
    bool Open(HMENU menu, Point at, int parentItem)
    {
        // Sent before the items are copied, so the owner can still fill or update the menu in its
        // handler. The low word is the parent item's index, 0 for the root, and the high word
        // tells a system menu.
        if (!(m_flags & TPM_NONOTIFY))
            SendMessage(m_owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                        MakeLParam(std::max(parentItem, 0), m_system ? 1 : 0));
        auto level = std::make_unique<Level>();
        level->parentItem = parentItem;
        // A copy, so later changes to the menu do not show in a level that is already open.
        level->items = MenuItemsOf(menu);
        if (level->items.empty())
            return false;
        DeviceContext measure;
        measure.SelectFont(MenuFont());
        for (const MenuItem& item : level->items)
            level->looks.push_back(MenuItemLookOf(item.text, item.flags));
        level->layout = LayoutMenu(level->looks, measure);
        const Size size = level->layout.size;
        // SubmenuOrigin takes the last level as the parent, so this has to run before the new
        // level is pushed.
        const Point origin = parentItem < 0 ? RootOrigin(at, size) : SubmenuOrigin(parentItem, size);
        level->screen = {origin.x, origin.y, origin.x + size.cx, origin.y + size.cy};
        // Pushed before the window exists, because UpdateWindow paints at once and PaintLevel
        // looks the level up in this list.
        m_levels.push_back(std::move(level));
        return CreateLevelWindow(*m_levels.back());
    }

    Point RootOrigin(Point at, Size size) const
    {
        const Point aligned = AlignedOrigin(at, size, m_flags);
        // The flipped position mirrors the menu at its anchor: on a screen 1000 wide, a menu of
        // 200 at x = 900 moves to 700.
        return KeepOnScreen(aligned, size, aligned.x - size.cx, aligned.y - size.cy);
    }

    Point SubmenuOrigin(int parentItem, Size size) const
    {
        const Level& parent = *m_levels.back();
        const Rect item = parent.layout.items[static_cast<size_t>(parentItem)];
        // Lifts the window by its own border and padding so that its first item lines up with the
        // parent's item. With the parent at 100 and the item at 26 the window starts at 122, and
        // its first row at 126.
        const int top = parent.screen.top + item.top - MenuMetrics::kBorder - MenuMetrics::kPaddingY;
        const Point beside{parent.screen.right - kSubmenuOverlap, top};
        // On the other side it overlaps the parent's left edge instead, and when it lacks room
        // below, its bottom is set to the bottom of the item.
        return KeepOnScreen(beside, size, parent.screen.left - size.cx + kSubmenuOverlap,
                            parent.screen.top + item.bottom - size.cy);
    }

    bool CreateLevelWindow(Level& level)
    {
        WindowCreate create;
        create.style = WS_POPUP;
        create.exStyle = kMenuExStyle;
        create.rect = level.screen;
        create.parent = GetAncestor(m_owner, GA_ROOT);
        create.proc = [this](HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
            return LevelProc(hwnd, message, wParam, lParam);
        };
        level.window = CreateWindowEx(create);
        if (!level.window) {
            // Destroys `level`, so the reference must not be used after this.
            m_levels.pop_back();
            return false;
        }
        ShowWindow(level.window, SW_SHOWNA);
        UpdateWindow(level.window);
        return true;
    }

    LRESULT LevelProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam)
    {
        switch (message) {
        // PaintMenu fills the whole window, so a separate erase would only add flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: PaintLevel(hwnd); return 0;
        default: return DefWindowProc(hwnd, message, wParam, lParam);
        }
    }

    void PaintLevel(HWND hwnd)
    {
        PaintDC paint(hwnd);
        for (const auto& level : m_levels) {
            if (level->window != hwnd)
                continue;
            paint.Dc().SelectFont(MenuFont());
            PaintMenu(paint.Dc(), level->layout, level->looks, level->hot, DefaultTheme());
        }
    }

    // Closes the deepest level first, down to and including `first`. Nothing happens when no such
    // level is open.
    void CloseFrom(size_t first)
    {
        while (m_levels.size() > first) {
            DestroyWindow(m_levels.back()->window);
            m_levels.pop_back();
        }
    }

    void SetHot(size_t level, int index)
    {
        Level& target = *m_levels[level];
        // Mouse moves within one item arrive in numbers; without this each would repaint the menu.
        if (target.hot == index)
            return;
        target.hot = index;
        InvalidateRect(target.window, nullptr, false);
    }

    bool SubmenuOpenFor(size_t level, int index) const
    {
        return level + 1 < m_levels.size() && m_levels[level + 1]->parentItem == index;
    }

    // Opens the submenu of the item (closing any other one), with its first item hot when asked.
    void OpenSubmenu(size_t level, int index, bool selectFirst)
    {
        // A submenu already open for this item is kept, so moving about on the item does not
        // reopen it or notify the owner again.
        if (!SubmenuOpenFor(level, index)) {
            CloseFrom(level + 1);
            if (!Open(m_levels[level]->items[static_cast<size_t>(index)].submenu, {}, index))
                return;
        }
        if (selectFirst && m_levels[level + 1]->hot < 0)
            Step(level + 1, 1);
    }

    // Index -1 and items that are not selectable do nothing, and the menu stays open.
    void Activate(size_t level, int index, bool fromKeyboard)
    {
        if (index < 0)
            return;
        const MenuItem& item = m_levels[level]->items[static_cast<size_t>(index)];
        if (!Selectable(item))
            return;
        if (item.submenu)
            OpenSubmenu(level, index, fromKeyboard);
        else
            Finish(item.id);
    }

    // Ends the loop at its next test. 0 stands for dismissal, so an item whose id is 0 cannot be
    // told from no choice.
    void Finish(uint32_t command)
    {
        m_chosen = command;
        m_finished = true;
    }

    int LevelAt(Point screen) const
    {
        // Deepest first, since a submenu lies over the edge of its parent and must win where the
        // two overlap.
        for (size_t i = m_levels.size(); i-- > 0;)
            if (m_levels[i]->screen.Contains(screen.x, screen.y))
                return static_cast<int>(i);
        return -1;
    }

    int ItemAt(size_t level, Point screen) const
    {
        const Level& target = *m_levels[level];
        const int index = MenuItemAt(target.layout, {screen.x - target.screen.left, screen.y - target.screen.top});
        // Separators become -1, but grayed items are returned, so they can be hot though not
        // activated.
        return index >= 0 && (target.items[static_cast<size_t>(index)].flags & MF_SEPARATOR) ? -1 : index;
    }

    // The level the keyboard works in: the deepest one with a hot item (the root at least).
    size_t KeyboardLevel() const
    {
        size_t level = m_levels.size() - 1;
        while (level > 0 && m_levels[level]->hot < 0)
            --level;
        return level;
    }

    bool HandleInput(const MSG& msg)
    {
        int button = 0;
        switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE: OnMouseMove(ScreenPointOf(msg)); return true;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: OnKey(static_cast<int>(msg.wParam)); return true;
        case WM_CHAR:
        case WM_SYSCHAR: OnChar(static_cast<char16_t>(msg.wParam)); return true;
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_MOUSEWHEEL: return true;
        default: break;
        }
        const MouseButtonEvent event = ButtonEventOf(msg.message, &button);
        if (event == MouseButtonEvent::None)
            return false;
        OnButton(ScreenPointOf(msg), event == MouseButtonEvent::Down, button);
        return true;
    }

    void OnMouseMove(Point screen)
    {
        const int level = LevelAt(screen);
        // Outside all levels everything stays as it is, including open submenus.
        if (level < 0)
            return;
        const auto at = static_cast<size_t>(level);
        const int index = ItemAt(at, screen);
        SetHot(at, index);
        const bool opensSubmenu = index >= 0 && m_levels[at]->items[static_cast<size_t>(index)].submenu &&
                                  Selectable(m_levels[at]->items[static_cast<size_t>(index)]);
        if (opensSubmenu)
            OpenSubmenu(at, index, false);
        else
            CloseFrom(at + 1);
    }

    void OnButton(Point screen, bool down, int button)
    {
        const int level = LevelAt(screen);
        if (level < 0) {
            // A press outside dismisses the menu, while a release outside is ignored: it may
            // belong to the press that opened the menu.
            if (down)
                Finish(0);
            return;
        }
        // Items are chosen on release, not on press, and with the right button only when
        // TPM_RIGHTBUTTON allows it.
        if (down || (button == VK_RBUTTON && !(m_flags & TPM_RIGHTBUTTON)))
            return;
        const auto at = static_cast<size_t>(level);
        Activate(at, ItemAt(at, screen), false);
    }

    void OnKey(int key)
    {
        const size_t level = KeyboardLevel();
        const int hot = m_levels[level]->hot;
        switch (key) {
        case VK_UP:
        case VK_DOWN:
            CloseFrom(level + 1);
            Step(level, key == VK_DOWN ? 1 : -1);
            break;
        case VK_RIGHT:
            // If the mouse has already opened this submenu, it is not reopened; its first
            // selectable item just becomes hot.
            if (hot >= 0 && m_levels[level]->items[static_cast<size_t>(hot)].submenu)
                Activate(level, hot, true);
            break;
        case VK_LEFT:
            // Closes the level being worked in, which returns the keyboard to its parent. In the
            // root the key does nothing.
            if (level > 0)
                CloseFrom(level);
            break;
        case VK_RETURN: Activate(level, hot, true); break;
        case VK_ESCAPE:
            // Escape closes one level at a time and dismisses the menu only from the root.
            if (m_levels.size() > 1)
                CloseFrom(m_levels.size() - 1);
            else
                Finish(0);
            break;
        default: break;
        }
    }

    // Moves the level's hot item by one selectable item, wrapping around.
    void Step(size_t level, int direction)
    {
        const Level& target = *m_levels[level];
        const int count = static_cast<int>(target.items.size());
        int from = target.hot;
        // With nothing hot, the start lies just outside the list, so down begins at the first item
        // and up at the last.
        if (from < 0)
            from = direction > 0 ? -1 : count;
        for (int k = 1; k <= count; ++k) {
            // Adding count before the second modulo repairs the negative remainder: for 5 items,
            // one step up from 0 gives -1, then 4. The walk covers each item once, and if none is
            // selectable the hot item stays.
            const int index = ((from + direction * k) % count + count) % count;
            if (Selectable(target.items[static_cast<size_t>(index)])) {
                SetHot(level, index);
                return;
            }
        }
    }

    // A mnemonic chooses its item when it is the only one with it, else moves among them.
    void OnChar(char16_t character)
    {
        const size_t level = KeyboardLevel();
        const Level& target = *m_levels[level];
        const char16_t wanted = static_cast<char16_t>(std::towlower(character));
        std::vector<int> matches;
        for (size_t i = 0; i < target.items.size(); ++i)
            if (Selectable(target.items[i]) && MnemonicOf(target.items[i].text) == wanted)
                matches.push_back(static_cast<int>(i));
        if (matches.empty())
            return;
        CloseFrom(level + 1);
        if (matches.size() == 1) {
            SetHot(level, matches.front());
            Activate(level, matches.front(), true);
            return;
        }
        // The matches were collected in ascending order, as upper_bound requires. For matches 1, 4
        // and 6, hot item 4 leads to 6, and 6 wraps to 1.
        const auto next = std::upper_bound(matches.begin(), matches.end(), target.hot);
        SetHot(level, next == matches.end() ? matches.front() : *next);
    }

    const uint32_t m_flags;
    const HWND m_owner;
    const bool m_system;
    // Held by pointer so that references to a level stay valid when opening a submenu makes the
    // vector grow.
    std::vector<std::unique_ptr<Level>> m_levels;
    bool m_finished = false;
    uint32_t m_chosen = 0;
};

// The modal loop dispatches messages, so a handler can ask for another menu while one is open. The
// flag refuses that, separately for each thread.
thread_local bool t_tracking = false;

}  // namespace

uint32_t TrackMenu(HMENU menu, uint32_t flags, Point at, HWND owner, bool systemMenu)
{
    // Covers an unknown menu (-1) and an empty one (0). The root must therefore hold an item
    // beforehand, whereas a submenu may still be filled during WM_INITMENUPOPUP.
    if (t_tracking || !IsWindow(owner) || GetMenuItemCount(menu) <= 0)
        return 0;
    t_tracking = true;
    uint32_t chosen = 0;
    {
        MenuTracker tracker(flags, owner, systemMenu);
        chosen = tracker.Run(menu, at);
    }
    t_tracking = false;
    return chosen;
}

}  // namespace platform::detail

namespace platform {

intptr_t TrackPopupMenu(HMENU menu, uint32_t flags, int x, int y, HWND owner)
{
    if (!IsMenu(menu) || !IsWindow(owner))
        return 0;
    const uint32_t chosen = detail::TrackMenu(menu, flags, {x, y}, owner, false);
    // Here the full 32-bit id is returned. WM_COMMAND below carries just the low word, so id
    // 0x12345 would arrive as 0x2345.
    if (flags & TPM_RETURNCMD)
        return chosen;
    if (chosen)
        PostMessage(owner, WM_COMMAND, LowWord(chosen), 0);
    return 1;
}

}  // namespace platform
