#pragma once

#include "gsensor/GSensorEvents.h"
#include "gsensor/UserData.h"
#include "base/WZPlayLib.h"

#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <vector>

// The graph's three traces, in the order of the recorder's samples. The recorder's first axis is
// the vehicle's left/right and its second forward/back, so the information panel, which names
// the forward/back line "X", shows the graph's Y there (and its "Y" is the graph's X).
enum class GSensorAxis { X, Y, Z };

// The G-sensor graph beside the video, as the main window drives it. The main window makes
// every call the graph takes from it; while no graph window is open the calls find nothing to
// do, as the main window's view switches expect.
class GSensorView {
public:
    // What the graph's current entry says of the recorder's RO1 switch: on, off or not known.
    static constexpr int kRo1Unknown = -1;
    // The value that clears one of the three G texts.
    static constexpr double kNoGValue = 1000.0;
    // The frame rate of recordings the graph reads in its five-frames-a-second mode.
    static constexpr uint8_t kFiveFpsRate = 5;

    virtual ~GSensorView() = default;

    // Opens the graph window as a child of `parent`; false when none could be made.
    virtual bool Open(void* parent) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The graph's window while it is open, which the main window's layout docks and places;
    // null while there is none.
    virtual platform::HWND Window() const = 0;
    // Enables or disables the graph window with the other views.
    virtual void EnableWindow(bool enable) = 0;
    // Makes a floating graph window a child of the main window again; false when there is none.
    virtual bool Dock() = 0;

    // A new recording: its information record, its sample block, the graph redrawn.
    virtual void OnNewInfo() = 0;
    virtual void OnGSensorInfo(const GSensorInfo& info) = 0;
    virtual void SetGSensorData(const std::vector<uint8_t>& block) = 0;
    virtual void UpdateGraph() = 0;
    virtual void OnFileChange() = 0;
    virtual void ResetGSensorReady() = 0;
    // Whether the open graph holds the current recording's data: its information record and its
    // samples have both arrived since the last reset. False while no graph window is open.
    virtual bool IsGSensorReady() const = 0;
    virtual void SetFiveFpsMode(bool fiveFps) = 0;

    // Playback: the frame shown, the cursor, the three G texts.
    virtual void OnPlayFrame(int frame) = 0;
    virtual void SetPosition(int thumbPixel, int frame) = 0;
    virtual void ShowGValues(double x, double y, double z) = 0;
    // Shows the G values of the graph's row at the frame; false when it has no such row.
    virtual bool ShowValuesAt(int frame, int sliderWidth) = 0;

    virtual void SetViewType(int viewMode) = 0;
    // One of the graph's traces shown or hidden.
    virtual void SetAxisShown(GSensorAxis axis, bool shown) = 0;
    // What the recorder's user data says of the recording: the G thresholds and the GP2 tag.
    virtual void SetGThresholds(const GThresholds& thresholds) = 0;
    virtual void SetGp2(bool gp2) = 0;
    // What the card tools decided: the event kinds allowed and the tagged events shown.
    virtual void SetEventSwitches(const GEventKinds& kinds, const GEventDisplay& display) = 0;
    virtual int CurrentEntryRo1() const = 0;
    // Builds the recording's event points and sends them to the map page; gps says whether the
    // recording's GPS track was loaded.
    virtual void CreateCrashPosList(int recording, bool gps) = 0;
};
