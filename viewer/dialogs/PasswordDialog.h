#pragma once

#include "platform/gfx/Icon.h"
#include "platform/ui/Dialog.h"

#include <string>

class ViewerApp;

// The card password prompt: IDOK with the text typed (possibly empty) in Password(), or
// IDCANCEL.
class PasswordDialog : public platform::Dialog {
public:
    static constexpr int kTemplateId = 294;
    static constexpr int kPasswordEdit = 1025;
    // The padlock the prompt shows left of its text, and where.
    static constexpr int kPadlockIcon = 233;
    static constexpr int kIconLeft = 5;
    static constexpr int kIconTop = 10;

    explicit PasswordDialog(const ViewerApp& app);

    const std::u16string& Password() const { return m_password; }

    platform::LRESULT WindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void PaintIcon();

    const ViewerApp& m_app;
    std::u16string m_password;
    platform::HICON m_hIcon = nullptr;
};
