/*
 * Loads the built shared library and hands tests a typed function pointer for each listed export.
 * One macro list drives the compile-time count, the binding loop and the pointer members, so the
 * three can't drift apart. The constructor opens the library and walks the list; for each name it
 * looks up the symbol and compares its place with the table of export names. Callers check that
 * binding succeeded before they call through a member, since a failed load leaves the pointers
 * null.
 */
#pragma once

#include <dlfcn.h>
#include <string>

#include "api/ExportNames.h"
#include "base/WZPlayLib.h"

namespace interfacetest {

// Every export, in export order.
// The formatter would nest each call of the list inside the one before it.
// clang-format off
#define WZ_EXPORT_LIST(X)                                                                                 \
    X(WZ_GetObject_IF) X(WZ_DelObject_IF) X(WZ_SetDiskName_IF) X(WZ_SetMessageWnd_IF) X(WZ_SetDisplayWnd_IF) \
    X(WZ_SetSource_IF) X(WZ_GetSource_IF) X(WZ_BackupByGroup_IF) X(WZ_BackupByTime_IF) X(WZ_Stop_IF)        \
    X(WZ_DoFormat_IF) X(WZ_DoRmvFormat_IF) X(WZ_SetPasswd_IF) X(WZ_CheckPassword_IF) X(WZ_FWUpdate_IF)      \
    X(WZ_DeviceSetting_IF) X(WZ_TimeZoneSetting_IF) X(WZ_SDCardSpeedTest_IF) X(WZ_Media_NewObject_IF)       \
    X(WZ_Mdeia_DeleteObject_IF) X(WZ_Media_Init_IF) X(WZ_Media_OpenFile_IF) X(WZ_Media_LoadFile_IF)         \
    X(WZ_Media_LoadFileList_IF) X(WZ_Media_LoadFileList_IF2) X(WZ_Media_LoadFileListWithoutSorting_IF)      \
    X(WZ_Media_CloseFile_IF) X(WZ_Media_GetFirstRecord_IF) X(WZ_Media_GetNextRecord_IF) X(WZ_Media_Play_IF) \
    X(WZ_Media_Stop_IF) X(WZ_Media_Pause_IF) X(WZ_Media_IsPlaying_IF) X(WZ_Media_IsOpen_IF)                 \
    X(WZ_Media_SeekVideo_IF) X(WZ_Media_SeekList_IF) X(WZ_Media_SetRecurrent_IF) X(WZ_Media_SetSpeed_IF)    \
    X(WZ_Media_SetMediaSourceMode_IF) X(WZ_Media_SnapShot_IF) X(WZ_Media_EnableAudio_IF)                    \
    X(WZ_Media_SetVolume_IF) X(WZ_Media_SetChannel_IF) X(WZ_Media_SetRotation_IF) X(WZ_Media_SetRatio_IF)   \
    X(WZ_Media_Refresh_IF) X(WZ_Media_BackupByGroup_IF) X(WZ_Media_DeleteByGroup_IF)                        \
    X(WZ_Media_RepairByGroup_IF) X(WZ_Media_UnlockByGroup_IF) X(WZ_Media_KmlByGroup_IF) X(WZ_Media_GetGPS_IF) \
    X(WZ_Media_GetGSensor_IF) X(WZ_Media_ExGPSLog_IF) X(WZ_Media_SetColor_IF) X(WZ_Media_ReadUserData_IF)   \
    X(WZ_Media_SetDisplay_IF) X(WZ_Media_ExportIQ_IF) X(WZ_Media_SetVendorID_IF)                            \
    X(WZ_Media_Set_Event_Callback_IF) X(WZ_Media_SetBackupPassword_IF) X(WZ_DiskSystem_Init_IF)             \
    X(WZ_DiskSystem_IsInit_IF) X(WZ_DiskSystem_Release_IF) X(WZ_DiskSystem_LoadFileEntry_IF)                \
    X(WZ_DiskSystem_LoadGpsLogList_IF) X(WZ_Media_GetFileName_List_IF) X(WZ_Media_OsdDraw_IF)               \
    X(VectStrComp_Create) X(VectStrComp_Delete) X(VectStrComp_Append) X(VectStrComp_GetAt)                  \
    X(VectStrComp_GetNum) X(WZ_DeleteArr) X(WZ_Delete)
// clang-format on

#define WZ_COUNT(name) +1
// Each entry expands to +1, so the list becomes 0 +1 +1 and so on. A name added here without
// raising kWZExportCount, or the other way round, stops the build.
static_assert(0 WZ_EXPORT_LIST(WZ_COUNT) == kWZExportCount, "every export is bound");
#undef WZ_COUNT

// The built library loaded as the viewer loads it, with every export bound by name in export
// order. Bound is false, and Missing names the first export, when a name is not found.
class BoundLibrary {
public:
    BoundLibrary()
    {
        // RTLD_NOW resolves undefined functions at load, so an unresolved one fails here and not
        // in the middle of a test. RTLD_LOCAL keeps the symbols out of the global scope.
        m_handle = dlopen(WZPLAYLIB_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            // After a failed load Missing() holds the loader's error text instead of an export
            // name.
            m_missing = dlerror();
            return;
        }
        int ordinal = 0;
// The bare name is the member and ::name is the global declaration, used only for its type. The
// ordinal goes up by one per entry, in list order.
#define WZ_BIND(name) name = reinterpret_cast<decltype(&::name)>(Bind(#name, ordinal++));
        WZ_EXPORT_LIST(WZ_BIND)
#undef WZ_BIND
    }
    ~BoundLibrary()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    // A copy would close the same handle a second time.
    BoundLibrary(const BoundLibrary&) = delete;
    BoundLibrary& operator=(const BoundLibrary&) = delete;

    bool Bound() const
    {
        return m_handle && m_missing.empty();
    }
    const std::string& Missing() const
    {
        return m_missing;
    }
    void* Handle() const
    {
        return m_handle;
    }

#define WZ_MEMBER(name) decltype(&::name) name = nullptr;
    WZ_EXPORT_LIST(WZ_MEMBER)
#undef WZ_MEMBER

private:
    // The name must also stand at its place in the export list the viewer binds by.
    void* Bind(const char* name, int ordinal)
    {
        void* symbol = dlsym(m_handle, name);
        // The range test comes first, so an ordinal past the table never indexes it. The
        // std::string makes this a comparison of text, not of pointers.
        const bool inPlace = ordinal < kWZExportCount && std::string(kWZExportNames[ordinal]) == name;
        if ((!symbol || !inPlace) && m_missing.empty())
            m_missing = name;
        // A symbol found at the wrong place is still returned, so a member can be non-null while
        // Bound() is false.
        return symbol;
    }

    void* m_handle = nullptr;
    std::string m_missing;
};

}  // namespace interfacetest
