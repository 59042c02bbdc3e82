#pragma once

#include "platform/ui/UiFixtures.h"
#include "TestControls.h"
#include "dialogs_test_templates.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/DialogItems.h"
#include "platform/ui/DialogManager.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TranslateMessage.h"

#include <initializer_list>

namespace dialogtest {

// A headless screen with the test templates and controls registered; messages are pumped as
// the system's loops pump them (pre-translation, key characters, dispatch).
class DialogTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Register_dialogs_test_templates();
        RegisterTestControls();
        ControlEvents().clear();
    }

    // Presses and releases a key with the modifiers held, then handles what it caused.
    void Press(int key, std::initializer_list<int> modifiers = {})
    {
        for (int modifier : modifiers)
            m_backend->Key(modifier, true);
        m_backend->Key(key, true);
        Pump();
        m_backend->Key(key, false);
        for (int modifier : modifiers)
            m_backend->Key(modifier, false);
        Pump();
    }
};

}  // namespace dialogtest
