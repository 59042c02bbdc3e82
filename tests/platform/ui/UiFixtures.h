#pragma once

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/controls/Button.h"
#include "platform/core/Tick.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/TranslateMessage.h"
#include "platform/ui/Window.h"
#include "support/PumpUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace uitest {

struct Logged {
    platform::HWND hwnd;
    uint32_t message;
    platform::WPARAM wParam;
    platform::LPARAM lParam;
    std::thread::id thread;
};

// Every message the windows of a test received, in order, from any thread.
class MessageLog {
public:
    void Add(const Logged& entry)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_entries.push_back(entry);
    }
    std::vector<Logged> Of(uint32_t message) const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        std::vector<Logged> out;
        std::copy_if(m_entries.begin(), m_entries.end(), std::back_inserter(out),
                     [&](const Logged& e) { return e.message == message; });
        return out;
    }
    std::vector<Logged> All() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_entries;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_entries.clear();
    }

private:
    mutable std::mutex m_lock;
    std::vector<Logged> m_entries;
};

using testsupport::PumpUntil;

// Makes windows whose procedure logs each message and then leaves it to the default handling
// (or to `handler`, when it returns true); destroys what is left at the end of the test.
class WindowTest : public ::testing::Test {
protected:
    using Handler =
        std::function<bool(platform::HWND, uint32_t, platform::WPARAM, platform::LPARAM, platform::LRESULT*)>;

    void TearDown() override
    {
        for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
            platform::DestroyWindow(*it);
        // Leave nothing queued for the next test on this thread.
        platform::MSG msg;
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
        }
    }

    platform::HWND Make(platform::HWND parent, platform::Rect rect, uint32_t style = platform::WS_VISIBLE,
                        Handler handler = {})
    {
        platform::WindowCreate create;
        create.style = style | (parent && !(style & platform::WS_POPUP) ? platform::WS_CHILD : 0u);
        create.rect = rect;
        create.parent = parent;
        auto log = m_log;
        create.proc = [log, handler](platform::HWND h, uint32_t m, platform::WPARAM w, platform::LPARAM l) {
            log->Add({h, m, w, l, std::this_thread::get_id()});
            platform::LRESULT result = 0;
            if (handler && handler(h, m, w, l, &result))
                return result;
            return platform::DefWindowProc(h, m, w, l);
        };
        platform::HWND hwnd = platform::CreateWindowEx(create);
        if (hwnd)
            m_made.push_back(hwnd);
        return hwnd;
    }

    std::shared_ptr<MessageLog> m_log = std::make_shared<MessageLog>();
    std::vector<platform::HWND> m_made;
};

// The same on a headless screen; the test's thread is the UI thread.
class HeadlessTest : public WindowTest {
protected:
    void SetUp() override { m_backend = platform::InstallHeadlessBackend({800, 600}); }
    void TearDown() override
    {
        WindowTest::TearDown();
        platform::SetBackend(nullptr);
    }

    // Hands every waiting message on as a modal loop would: the dialog manager sees it first.
    static void Pump()
    {
        platform::MSG msg;
        while (platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_REMOVE)) {
            if (!platform::PreTranslateMessage(msg)) {
                platform::TranslateMessage(msg);
                platform::DispatchMessage(msg);
            }
        }
    }
    // A click on one of a dialog's buttons as the dialog hears of it.
    template <class DialogWindow>
    static void Click(DialogWindow& dialog, int id)
    {
        platform::SendMessage(dialog.Handle(), platform::WM_COMMAND,
                              platform::MakeCommandWParam(id, platform::BN_CLICKED),
                              reinterpret_cast<platform::LPARAM>(dialog.GetDlgItem(id)));
        Pump();
    }
    // The texts of the message boxes shown so far.
    std::vector<std::u16string> Messages() const
    {
        std::vector<std::u16string> texts;
        for (const auto& box : m_backend->MessageBoxes())
            texts.push_back(box.request.text);
        return texts;
    }

    platform::HeadlessBackend* m_backend = nullptr;
};

}  // namespace uitest
