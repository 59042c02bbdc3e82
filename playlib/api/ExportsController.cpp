// The exports that create, set up and end a controller.
#include <new>

#include "base/LibGlobals.h"
#include "control/WZCtrl.h"
#include "base/WZPlayLib.h"

namespace {

std::u16string TextOrEmpty(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string();
}

}  // namespace

WZCtrl* WZ_GetObject_IF()
{
    try {
        return new WZCtrl;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void WZ_DelObject_IF(WZCtrl* controller)
{
    if (!controller)
        return;
    // The player posts through the controller it was made with; it must not outlive it.
    if (LibGlobals::Get().globalController.load() == controller)
        WZ_Mdeia_DeleteObject_IF(LibGlobals::Get().player.load());
    controller->Stop();
    delete controller;
}

void WZ_SetDiskName_IF(WZCtrl* controller, const char16_t* name)
{
    controller->SetDiskName(TextOrEmpty(name));
}

void WZ_SetMessageWnd_IF(WZCtrl* controller, WZWindow window, intptr_t value)
{
    controller->SetMessageWnd(window, value);
}

void WZ_SetDisplayWnd_IF(WZCtrl* controller, WZWindow channel0, WZWindow channel1)
{
    controller->SetDisplayWnd(channel0, channel1);
}

void WZ_SetSource_IF(WZCtrl* controller, const char16_t* source)
{
    controller->SetSource(TextOrEmpty(source));
}

const char16_t* WZ_GetSource_IF(WZCtrl* controller)
{
    return controller->SourceText();
}

void WZ_Stop_IF(WZCtrl* controller)
{
    controller->Stop();
}
