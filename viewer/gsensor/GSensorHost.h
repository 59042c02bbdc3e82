#pragma once

#include "gsensor/UserData.h"

#include <cstdint>
#include <vector>

class CInfoView;
class CrashPosMap;

// What the G-sensor graph reads of the main window and asks of it.
class GSensorHost {
public:
    virtual ~GSensorHost() = default;

    // The recordings listed, the current one (1-based, 0 for none) and the row of its group in
    // the recording list.
    virtual int RecordingCount() const = 0;
    virtual int CurrentRecording() const = 0;
    virtual int CurrentListRow() const = 0;
    // A recording's frame rate (1-based number); 0 when there is no such recording.
    virtual uint8_t FrameRateOf(int recording) const = 0;
    // Whether the sample block that just came belongs to the current recording, rather than to
    // the one after it that a seek is opening. Asking leaves the answer in place: the file change
    // that follows reads it too, to tell the information panel whether it has data.
    virtual bool SamplesOfCurrent() const = 0;

    // The information panel, which shows the values under the cursor; none while it is missing.
    virtual CInfoView* InfoPanel() const = 0;
    // The current recording's user data (its thresholds go to the graph), read again.
    virtual void ReadCurrentUserData() = 0;
    // The user-data entries of the current recording, entry n for second n.
    virtual std::vector<UserDataEntry> UserDataEntries() const = 0;
    // The position slider's value.
    virtual int SliderPosition() const = 0;
    // The map beside the video, which shows the events as crash points.
    virtual CrashPosMap* Map() = 0;
    // The graph's background colour in the window's layout.
    virtual uint32_t GraphBackground() const = 0;
};
