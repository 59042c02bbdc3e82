#pragma once

#include "controls/BitmapSlider/BitmapSlider.h"
#include "controls/ColorCStatic/ColorCStatic.h"
#include "controls/ColorListCtrl/ColorListCtrl.h"
#include "controls/StaticCheck/StaticCheck.h"
#include "controls/TextProgressCtrl/TextProgressCtrl.h"
#include "controls/VxSkin/SkinButton.h"
#include "controls/VxSkin/VxSkinButton.h"
#include "controls/VxSkin/VxSkinDialog.h"

#include "platform/gfx/ImageList.h"

#include <array>
#include <memory>

namespace showcase {

constexpr int kTemplate = 960;
constexpr int kPaneId = 1078;
constexpr int kPositionId = 1088;
constexpr int kVolumeId = 1089;
constexpr int kProgressId = 1104;
constexpr int kListId = 1034;
constexpr int kSpeakerId = 1106;
constexpr int kCloseId = 1120;
constexpr int kMinimiseId = 1121;
// The button strip: open, play, pause, stop and a disabled snapshot button.
constexpr int kFirstButtonId = 1010;
constexpr std::array<int, 5> kButtonStrips = {162, 153, 152, 149, 1005};

constexpr int kWidth = 720;
constexpr int kHeight = 416;
constexpr int kCorner = 11;
constexpr uint32_t kHeaderTop = 0xACA0A0;
constexpr uint32_t kHeaderBottom = 0x646060;
constexpr uint32_t kListText = 0x80;
constexpr int kProgress = 50;

// The player window as the video pane sees it; its media object is the dialog itself, which its
// video refresh draws into.
class ShowcaseOwner : public VideoPaneOwner {
public:
    platform::HWND window = nullptr;
    void* media = nullptr;

    platform::HWND OwnerWindow() const override { return window; }
    void RefreshVideo() override;
    bool IsFullScreen() const override { return m_fullScreen; }
    void SetFullScreen(bool value) override { m_fullScreen = value; }
    int FileCount() const override { return 2; }
    int PreviousViewMode() const override { return 1; }
    int UiState() const override { return 10; }
    bool ShowsSource() const override { return true; }
    bool IsPaused() const override { return false; }
    bool KeepsAspect() const override { return true; }
    std::u16string LangString(uint32_t) const override { return {}; }
    void OnViewSize1() override {}
    void OnViewSize2() override {}
    void CycleChannel() override {}
    void DrawOsdText() override {}

private:
    bool m_fullScreen = false;
};

// A small player window on the skinned dialog base, made of every skinned control: the video
// pane with the position slider, time and export rows, the graded recording list with its
// select-all box, skinned title and strip buttons, and the volume slider.
class ShowcaseDialog : public CVxSkinDialog {
public:
    ShowcaseDialog();

    platform::HWND Item(int id) const;
    CVxSkinButton* StripButton(size_t index) { return m_buttons.at(index); }
    CColorListCtrl& List() { return m_list; }
    CColorCStatic* Pane() const;

    // The media object's refresh: paints the sample frame into the pane of the dialog given as
    // the media object.
    static void RefreshPane(void* media);

    platform::LRESULT WindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override;

protected:
    bool OnInitDialog() override;

private:
    std::array<CVxSkinButton*, kButtonStrips.size()> m_buttons{};
    CColorListCtrl m_list;
    CStaticCheck m_selectAll;
    ShowcaseOwner m_owner;
    std::unique_ptr<platform::ImageList> m_images;

    void SetUpSliders();
    void SetUpButtons();
    void SetUpList();
    void SetUpPane();
};

// Registers what the dialog is made of: the standard controls, the viewer's control classes,
// its pictures and the dialog template.
void RegisterShowcase();

}  // namespace showcase
