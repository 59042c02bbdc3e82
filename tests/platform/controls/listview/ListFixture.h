/*
 * Shared set-up for tests that drive a list or header window and watch it from its parent's side.
 * A WM_NOTIFY to the parent is first recorded in m_heard, then offered to m_answer, and goes to
 * the default procedure if the test gives no answer. Click and Press queue input in the headless
 * backend and then pump this thread's queue, so its effects are in place when they return. Calls
 * made straight on the backend need a Pump afterwards.
 */
#pragma once

#include "platform/ui/UiFixtures.h"

#include "platform/controls/listview/HeaderControl.h"
#include "platform/controls/listview/ListViewClasses.h"
#include "platform/controls/listview/ListViewControl.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"
#include "platform/ui/ScrollBar.h"

#include <functional>
#include <string>
#include <vector>
#include "support/Shots.h"

namespace listtest {

// What a parent heard in one WM_NOTIFY, copied out of the record while it lived.
struct Heard {
    platform::HWND from = nullptr;
    int code = 0;
    // Stays -1 for notifications whose record is not read for an item.
    int item = -1;
    int subItem = 0;
    // The three state fields are filled from NMLISTVIEW records; for other notifications they stay
    // zero.
    uint32_t newState = 0;
    uint32_t oldState = 0;
    uint32_t changed = 0;
    // In client coordinates of the list, and filled for clicks only.
    platform::Point point;
    uint32_t keyFlags = 0;
    uint16_t key = 0;
    int width = -1;  // header notifications with a width
};

// A headless screen with a top-level parent whose handler records the notifications it gets
// and lets a test answer NM_CUSTOMDRAW and the rest.
class ListFixture : public uitest::HeadlessTest {
protected:
    using Answer = std::function<bool(platform::NMHDR*, platform::LRESULT*)>;

    // The classes must be registered before a list can be created by class name. If that fails,
    // the assertion ends the set-up and gtest skips the test body.
    void SetUp() override
    {
        HeadlessTest::SetUp();
        ASSERT_TRUE(platform::RegisterListViewClasses());
        m_parent = Make(nullptr, {0, 0, 520, 320}, platform::WS_VISIBLE,
                        [this](platform::HWND h, uint32_t m, platform::WPARAM w, platform::LPARAM l,
                               platform::LRESULT* result) { return OnParentMessage(h, m, w, l, result); });
    }

    // The default list is 400 x 200 pixels, and some tests rely on it, such as a click at y = 190
    // to land below a few rows. Returns null if the window could not be created.
    platform::HWND MakeList(uint32_t style, platform::Rect rect = {10, 10, 410, 210}, int id = 1034)
    {
        platform::WindowCreate create;
        create.className = platform::ListViewControl::kClassName;
        create.style = platform::WS_CHILD | platform::WS_VISIBLE | style;
        create.rect = rect;
        create.parent = m_parent;
        create.id = id;
        platform::HWND list = platform::CreateWindowEx(create);
        if (list)
            m_made.push_back(list);
        return list;
    }

    // hwnd must be a living list window, as a reference cannot stand for none.
    static platform::ListViewControl& ListOf(platform::HWND hwnd)
    {
        return *platform::Control::Get<platform::ListViewControl>(hwnd);
    }

    // Columns "ID", "Start", "Length" and `rows` rows "001", "002", ... with two sub-items each.
    void Fill(platform::HWND list, int rows)
    {
        auto& view = ListOf(list);
        // The column edges fall at 120, 270 and 360, which the tests use for mouse positions and
        // expected rectangles.
        view.InsertColumn(0, u"ID", platform::LVCFMT_LEFT, 120);
        view.InsertColumn(1, u"Start", platform::LVCFMT_LEFT, 150);
        view.InsertColumn(2, u"Length", platform::LVCFMT_RIGHT, 90);
        for (int i = 0; i < rows; ++i) {
            // The digit runs from 1 to 9 and starts over, so row 9 reads "001" again. In longer
            // lists only the index tells rows apart.
            std::u16string id = u"00" + std::u16string(1, static_cast<char16_t>(u'1' + i % 9));
            view.InsertItem(i, id, 0);
            view.SetItemText(i, 1,
                             u"2024/05/0" + std::u16string(1, static_cast<char16_t>(u'1' + i % 9)) + u" 10:00:00");
            view.SetItemText(i, 2, u"00:0" + std::u16string(1, static_cast<char16_t>(u'1' + i % 9)) + u":00");
        }
    }

    // Handles everything queued for this thread (the headless input is posted).
    static void Pump()
    {
        platform::MSG msg;
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
            // A message taken by PreTranslateMessage must not be dispatched as well.
            if (!platform::PreTranslateMessage(msg))
                platform::DispatchMessage(msg);
        }
    }

    platform::Point ScreenOf(platform::HWND hwnd, platform::Point client)
    {
        platform::ClientToScreen(hwnd, &client);
        return client;
    }

    // Keys held down through the backend stay down during the click, which is how tests make shift
    // and control clicks.
    void Click(platform::HWND hwnd, platform::Point client, int button = platform::VK_LBUTTON)
    {
        m_backend->Click(ScreenOf(hwnd, client), button);
        Pump();
    }

    void Press(int key)
    {
        m_backend->Key(key, true);
        m_backend->Key(key, false);
        Pump();
    }

    // Returns copies in the order heard, so they stay valid after m_heard is cleared.
    std::vector<Heard> HeardOf(int code) const
    {
        std::vector<Heard> out;
        for (const Heard& heard : m_heard) {
            if (heard.code == code)
                out.push_back(heard);
        }
        return out;
    }

    // PNGs land in the program's shots folder, under listview/, for people to look at.
    static std::string PngPath(const std::string& name) { return testsupport::ShotPath("listview/" + name); }

    // Paints the window and its children now and writes them to <build>/png/listview/<name>.
    bool Snapshot(platform::HWND hwnd, const std::string& name)
    {
        platform::RedrawWindow(hwnd, nullptr, nullptr,
                               platform::RDW_INVALIDATE | platform::RDW_ERASE | platform::RDW_ALLCHILDREN |
                                   platform::RDW_UPDATENOW);
        return m_backend->WritePng(hwnd, PngPath(name));
    }

    platform::HWND m_parent = nullptr;
    // In order of arrival, without NM_CUSTOMDRAW.
    std::vector<Heard> m_heard;
    // Returning true makes the LRESULT it wrote the parent's answer; false leaves the answer to
    // the default procedure.
    Answer m_answer;

private:
    bool OnParentMessage(platform::HWND h, uint32_t m, platform::WPARAM w, platform::LPARAM l,
                         platform::LRESULT* result)
    {
        if (m != platform::WM_NOTIFY)
            return false;
        auto* head = reinterpret_cast<platform::NMHDR*>(l);
        // Recording comes first, so a notification the test refuses is still heard, with its
        // values from before the callback could change them.
        Record(head);
        if (m_answer && m_answer(head, result))
            return true;
        *result = platform::DefWindowProc(h, m, w, l);
        return true;
    }

    // The code tells which larger record the header begins, so each cast must stay inside its own
    // range of codes.
    void Record(platform::NMHDR* head)
    {
        using namespace platform;
        Heard heard;
        heard.from = head->hwndFrom;
        heard.code = head->code;
        if (head->code == NM_CLICK || head->code == NM_DBLCLK || head->code == NM_RCLICK) {
            const auto* click = reinterpret_cast<NMITEMACTIVATE*>(head);
            heard.item = click->iItem;
            heard.subItem = click->iSubItem;
            heard.point = click->ptAction;
            heard.keyFlags = click->uKeyFlags;
        } else if (head->code == LVN_KEYDOWN) {
            heard.key = reinterpret_cast<NMLVKEYDOWN*>(head)->wVKey;
        } else if (head->code <= HDN_ITEMCHANGING && head->code >= HDN_TRACK) {
            // The codes count downwards: HDN_ITEMCHANGING is the top of this range and HDN_TRACK
            // its bottom. The list's range below works the same way.
            const auto* header = reinterpret_cast<NMHEADER*>(head);
            heard.item = header->iItem;
            // pitem may be null, and cxy means something only when the mask names it.
            heard.width = header->pitem && (header->pitem->mask & HDI_WIDTH) ? header->pitem->cxy : -1;
        } else if (head->code <= LVN_ITEMCHANGING && head->code >= LVN_COLUMNCLICK) {
            const auto* list = reinterpret_cast<NMLISTVIEW*>(head);
            heard.item = list->iItem;
            heard.subItem = list->iSubItem;
            heard.newState = list->uNewState;
            heard.oldState = list->uOldState;
            heard.changed = list->uChanged;
        }
        // One paint sends many of these, which would bury the rest. They still reach m_answer,
        // where a test can collect them.
        if (head->code != NM_CUSTOMDRAW)
            m_heard.push_back(heard);
    }
};

}  // namespace listtest
