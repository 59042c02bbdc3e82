#pragma once

#include "map/PageValue.h"

#include <string>

// The map page's calls into the viewer, one operation per host method of the same name. Both map
// pages reach them: the web view page through its host object "sample", the older page through its
// external object. Flags answer true for non-zero.
class IHostWebViewFuncs {
public:
    virtual ~IHostWebViewFuncs() = default;

    virtual bool JS2C_ConnectTest() = 0;
    virtual void JS2C_OnInitHtml() = 0;
    // The group's track before (isFormer non-zero) or from the current recording.
    virtual PageArray JS2C_GetGPSData(int isFormer) = 0;
    // The valid samples of the recording whose number the text holds, then the track's sample count.
    virtual PageArray JS2C_GetGridData(const std::u16string& recording) = 0;
    virtual std::u16string JS2C_GetMarkName(int index) = 0;
    virtual std::u16string JS2C_GetRcString(int id) = 0;
    virtual std::u16string JS2C_GetRelJpgNum() = 0;
    virtual void DebugView(const std::u16string& msg) = 0;
    virtual void JS2C_OnClickCrashPoint(int file, int grid, int pos, int valid, double lat, double lng, double speed,
                                        double direction) = 0;
    virtual std::u16string JS2C_GetMapURL() = 0;
    // Posts the map state to the page.
    virtual void JS2C_SetSend() = 0;
    virtual std::u16string JS2C_GetData() = 0;
    virtual PageArray JS2C_GetDataList() = 0;
    virtual std::u16string JS2C_GetJpgNum() = 0;
    virtual std::u16string JS2C_GetrecMidindx() = 0;
    virtual void JS2C_OnInitConnect() = 0;
    virtual void JS2C_OnTest(const std::u16string& val) = 0;
    virtual bool JS2C_IsData() = 0;
    virtual void JS2C_OnInvalidPos(int isValid) = 0;
    virtual bool JS2C_IsShow() = 0;
};
