/*
 * Gives grid tests a real window to work in. SetUp registers the grid's window class and makes an
 * owner whose message handler offers what it receives to HearFromGrid together with m_heard, so a
 * test can compare the notifications it got. MakeViewerGrid then puts a filled child grid into
 * that owner, and the static helpers turn cells and client points into screen points for simulated
 * input. After queuing input a test calls Drain before it checks the outcome.
 */
#pragma once

#include "platform/ui/UiFixtures.h"

#include "ViewerGrid.h"

#include "controls/GridCtrl/GridCtrl.h"

#include "platform/gfx/GdiHandles.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/Paint.h"

#include <string>
#include <vector>

namespace gridtest {

// A top-level owner window with a grid of the main window's set-up in it.
class GridWindowTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        ASSERT_TRUE(CGridCtrl::RegisterWindowClass());
        m_owner =
            Make(nullptr, {20, 20, 20 + 900, 20 + 360}, platform::WS_VISIBLE | platform::WS_POPUP,
                 [this](platform::HWND, uint32_t m, platform::WPARAM, platform::LPARAM l, platform::LRESULT* result) {
                     if (!HearFromGrid(m, l, &m_heard))
                         return false;
                     *result = 0;
                     return true;
                 });
    }
    void TearDown() override
    {
        // The font goes after the base teardown, so its handle stays valid for any grid still in
        // use until then.
        HeadlessTest::TearDown();
        if (m_font)
            platform::DeleteFontHandle(m_font);
    }

    // A grid of the main window's set-up with that many recordings.
    CGridCtrl* MakeViewerGrid(int recordings, platform::Rect rect = {10, 10, 870, 330})
    {
        CGridCtrl* grid =
            CGridCtrl::Create(rect, m_owner, kGridId, platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP);
        if (!grid)
            return nullptr;
        // Made on first use and shared by later grids of the same test.
        if (!m_font)
            m_font = MakeViewerFont();
        SetUpViewerGrid(*grid, recordings, m_font);
        return grid;
    }

    // The screen point of a client point of the grid.
    static platform::Point Screen(const CGridCtrl* grid, platform::Point client)
    {
        platform::ClientToScreen(grid->Handle(), &client);
        return client;
    }
    static platform::Point CellCentre(const CGridCtrl* grid, int row, int col)
    {
        platform::Rect rect;
        grid->GetCellRect(row, col, &rect);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    // Handles everything queued now.
    static void Drain()
    {
        // The condition only peeks, so a message it finds stays queued for the pump. Messages that
        // handlers post meanwhile are waited for too.
        uitest::PumpUntil([] {
            platform::MSG msg;
            return !platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_NOREMOVE);
        });
    }
    static uint32_t PixelAt(const CGridCtrl* grid, platform::Point client)
    {
        platform::WindowDC dc(grid->Handle());
        return dc.Dc().GetPixel(client.x, client.y);
    }

    platform::HWND m_owner = nullptr;
    // Owned by the fixture; null until the first MakeViewerGrid.
    platform::HFONT m_font = nullptr;
    // Grows through the whole test, so clear it just before the step whose notifications are
    // compared.
    std::vector<Heard> m_heard;
};

}  // namespace gridtest
