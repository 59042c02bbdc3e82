#pragma once

#include "platform/ui/Dialog.h"

class ViewerApp;

// The about box: the program's icon, the version this build carries and the day it was built,
// in the UI language.
class AboutDialog : public platform::Dialog {
public:
    static constexpr int kTemplateId = 100;
    static constexpr int kIcon = 1122;
    static constexpr int kVersionLine = 1121;
    static constexpr int kNoticeLine = 1135;
    static constexpr int kUnusedLine = 1136;
    static constexpr int kUnusedPicture = 1123;

    explicit AboutDialog(const ViewerApp& app);

protected:
    bool OnInitDialog() override;

private:
    const ViewerApp& m_app;

    void UpdateTexts();
};
