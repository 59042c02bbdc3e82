#pragma once

#include "platform/ui/Dialog.h"

#include <string>

class ViewerApp;

// The card password prompt: IDOK with the text typed (possibly empty) in Password(), or
// IDCANCEL.
class PasswordDialog : public platform::Dialog {
public:
    static constexpr int kTemplateId = 294;
    static constexpr int kPasswordEdit = 1025;

    explicit PasswordDialog(const ViewerApp& app);

    const std::u16string& Password() const { return m_password; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    const ViewerApp& m_app;
    std::u16string m_password;
};
