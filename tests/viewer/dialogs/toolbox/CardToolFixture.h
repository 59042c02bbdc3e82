#pragma once

#include "platform/ui/UiFixtures.h"
#include "HostStrings.h"
#include "app/ViewerApp.h"
#include "support/LoadedLibrary.h"

#include "controls/TextProgressCtrl/TextProgressCtrl.h"
#include "platform/core/StringTable.h"

#include <string>
#include <vector>

namespace cardtools {

// A headless screen with the viewer's texts in English, the library bound with a controller, and
// a plain window with a progress bar standing in for the ToolBox.
class CardToolTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        platform::StringTable::Instance().Clear();
        RegisterHostStringTables();
        ASSERT_TRUE(CTextProgressCtrl::RegisterWindowClass());
        m_app.m_wLangID = 1033;
        m_controller = Library().WZ_GetObject_IF();
        ASSERT_NE(m_controller, nullptr);
        m_window = Make(nullptr, {100, 100, 900, 500}, platform::WS_VISIBLE | platform::WS_POPUP);
        ASSERT_NE(m_window, nullptr);
        m_bar = CTextProgressCtrl::Create({20, 375, 770, 391}, m_window, 1061, platform::WS_VISIBLE);
        ASSERT_NE(m_bar, nullptr);
    }
    void TearDown() override
    {
        Library().WZ_DelObject_IF(m_controller);
        platform::StringTable::Instance().Clear();
        HeadlessTest::TearDown();
    }

    std::u16string Text(uint32_t id) const { return m_app.LoadLangString(id); }

    ViewerApp m_app;
    WZCtrl* m_controller = nullptr;
    platform::HWND m_window = nullptr;
    CTextProgressCtrl* m_bar = nullptr;
};

}  // namespace cardtools
