// The exports that set the library's global state.
#include "base/EventCallbacks.h"
#include "base/LibGlobals.h"

// The filter is stored through the LibGlobals singleton, so it needs neither a controller nor a
// player.
void WZ_Media_SetVendorID_IF(void*, int32_t vendorId, int32_t optionWord)
{
    LibGlobals::Get().SetVendorFilter(vendorId, optionWord);
}

int32_t WZ_Media_Set_Event_Callback_IF(void*, int32_t key, EventCallback callback, uintptr_t user)
{
    return SetEventCallback(key, callback, user);
}

// Both texts go on as given, and the answer is that of LibGlobals.
int32_t WZ_Media_SetBackupPassword_IF(void*, const char* password, const char16_t* hint)
{
    return LibGlobals::Get().SetBackupPassword(password, hint);
}
