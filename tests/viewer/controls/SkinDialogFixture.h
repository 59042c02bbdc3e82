#pragma once

#include "SkinPictures.h"
#include "platform/ui/UiFixtures.h"

#include "controls/VxSkin/VxSkinButton.h"
#include "controls/VxSkin/VxSkinDialog.h"

#include "platform/controls/Button.h"
#include "platform/controls/StandardControls.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Resources.h"

#include <functional>
#include <vector>

namespace skintest {

constexpr int kDialogTemplate = 950;
constexpr int kBackground = 9148;
constexpr int kStrip = 9150;        // four frames of 32 x 24
constexpr int kMaskedStrip = 9151;  // four frames and a mask frame of 30 x 24
constexpr int kPushId = 1001;
constexpr int kCheckId = 1002;
constexpr int kRadioA = 1003;
constexpr int kRadioB = 1004;
constexpr int kPlainRadio = 1005;  // in the radio group, but not a skin button
constexpr int kAfterGroup = 1006;
constexpr int kDisabledId = 1007;

// The frames' colours (COLORREF): dark face, lit hover, accent pressed, grey disabled.
constexpr uint32_t kFrameColors[] = {0x4A4040, 0x7A6A6A, 0xD08030, 0x5A5A5A};

inline platform::DialogItemTemplate Item(uint32_t id, uint32_t style, int16_t x, int16_t y, const char16_t* text)
{
    platform::DialogItemTemplate item;
    item.id = id;
    item.style = platform::WS_CHILD | platform::WS_VISIBLE | platform::WS_TABSTOP | style;
    item.x = x;
    item.y = y;
    item.cx = 40;
    item.cy = 14;
    item.windowClass = platform::NameOrOrdinal::Ordinal(platform::kButtonOrdinal);
    item.title = platform::NameOrOrdinal::Name(text);
    return item;
}

// Each frame of the strip with a light play triangle in its middle (its corners keep the frame's
// colour, which the tests read).
inline platform::PixelBuffer WithPlaySymbols(platform::PixelBuffer strip, int frameWidth)
{
    using namespace platform;
    auto bitmap = Bitmap::CreateColor(strip.width, strip.height);
    bitmap->Pixels() = strip;
    DeviceContext dc;
    dc.SelectBitmap(bitmap);
    dc.SelectPen(Pen::Null());
    dc.SelectBrush(Brush::Solid(0xF0F0F0));
    for (int left = 0; left + frameWidth <= strip.width; left += frameWidth) {
        const int middle = strip.height / 2;
        dc.Polygon({{left + 12, middle - 6}, {left + 22, middle}, {left + 12, middle + 6}});
    }
    return bitmap->Pixels();
}

// A caption-less dialog with one button of each behaviour, a radio group that also holds a
// plain radio button, and a disabled button; the skin pictures as resources of their own.
inline void RegisterSkinResources()
{
    using namespace platform;
    DialogTemplate dialog;
    dialog.style = WS_POPUP | WS_VISIBLE | DS_SETFONT;
    dialog.cx = 240;
    dialog.cy = 120;
    dialog.hasFont = true;
    dialog.font.face = u"MS Shell Dlg";
    dialog.items = {Item(kPushId, BS_PUSHBUTTON | WS_GROUP, 20, 20, u""),
                    Item(kCheckId, BS_AUTOCHECKBOX | WS_GROUP, 60, 20, u""),
                    Item(kRadioA, BS_AUTORADIOBUTTON | WS_GROUP, 100, 20, u""),
                    Item(kRadioB, BS_AUTORADIOBUTTON, 140, 20, u""),
                    Item(kPlainRadio, BS_AUTORADIOBUTTON, 20, 60, u"Plain"),
                    Item(kAfterGroup, BS_AUTORADIOBUTTON | WS_GROUP, 80, 60, u"Next"),
                    Item(kDisabledId, BS_PUSHBUTTON | WS_GROUP | WS_DISABLED, 180, 20, u"")};
    RegisterResource(ResourceKind::Dialog, kDialogTemplate, WriteDialogTemplate(dialog));

    PixelBuffer background(64, 48);
    for (int y = 0; y < background.height; ++y) {
        for (int x = 0; x < background.width; ++x) {
            const bool rim = x < 3 || y < 3 || x >= background.width - 3 || y >= background.height - 3;
            const uint32_t body = 0x3F3F3F + static_cast<uint32_t>((y * 0x20 / background.height) * 0x010101);
            background.At(x, y) = ColorRefToPixel(rim ? 0x806060 : body);
        }
    }
    RegisterResource(ResourceKind::Bitmap, kBackground, BmpBytes(background));
    const std::vector<uint32_t> looks(std::begin(kFrameColors), std::end(kFrameColors));
    RegisterResource(ResourceKind::Bitmap, kStrip, BmpBytes(WithPlaySymbols(SolidStrip(looks, 32, 24), 32)));
    std::vector<uint32_t> masked = looks;
    masked.push_back(0x000000);
    RegisterResource(ResourceKind::Bitmap, kMaskedStrip, BmpBytes(SolidStrip(masked, 30, 24)));
}

// The skinned test dialog: every skin button subclassed and given the strip at start-up, and
// every message it receives logged.
class SkinTestDialog : public CVxSkinDialog {
public:
    SkinTestDialog() : CVxSkinDialog(kDialogTemplate, nullptr) {}

    CVxSkinButton* push = nullptr;
    CVxSkinButton* check = nullptr;
    CVxSkinButton* radioA = nullptr;
    CVxSkinButton* radioB = nullptr;
    CVxSkinButton* disabled = nullptr;
    std::vector<uint32_t> messages;
    std::function<void(uint32_t)> onMessage;

    platform::LRESULT WindowProc(uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam) override
    {
        messages.push_back(message);
        if (onMessage)
            onMessage(message);
        return CVxSkinDialog::WindowProc(message, wParam, lParam);
    }

protected:
    bool OnInitDialog() override
    {
        const std::pair<CVxSkinButton**, int> buttons[] = {
            {&push, kPushId}, {&check, kCheckId}, {&radioA, kRadioA}, {&radioB, kRadioB}, {&disabled, kDisabledId}};
        for (const auto& [button, id] : buttons) {
            *button = CVxSkinButton::SubclassDlgItem(id, Handle());
            (*button)->LoadBitmaps(kStrip, 1, 0, 0, false);
        }
        SetRoundCorner(11, 11);
        SetBitmap(kBackground);
        return CVxSkinDialog::OnInitDialog();
    }
};

class SkinWindowTest : public uitest::HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        platform::RegisterStandardControls();
        RegisterSkinResources();
    }

    // Handles everything queued now and paints what is due.
    static void Drain()
    {
        uitest::PumpUntil([] {
            platform::MSG msg;
            return !platform::PeekMessage(&msg, nullptr, 0, 0, platform::PM_NOREMOVE);
        });
    }
    static uint32_t PixelAt(platform::HWND hwnd, platform::Point client)
    {
        platform::UpdateWindow(hwnd);
        platform::WindowDC dc(hwnd);
        return dc.Dc().GetPixel(client.x, client.y);
    }
    static platform::Point ScreenCentre(platform::HWND hwnd)
    {
        platform::Rect rect;
        platform::GetWindowRect(hwnd, &rect);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
};

}  // namespace skintest
