#pragma once

#include <vector>

#include "recording/MediaDecoderInstance.h"
#include "recording/ListFileInfo.h"

// What the recording list needs of the player engine that plays it. The player implements it
// by handing each call to its engine.
class PlayListEngine {
public:
    // Stops playing and closes what the engine has open; its threads no longer read the play
    // list or the decoders when it returns.
    virtual void CloseAll() = 0;
    // Hands the engine the decoders of the source mode (slot 0 current, slot 1 the spare).
    virtual int BindDecoders(MediaDecoderInstance* current, MediaDecoderInstance* next) = 0;
    // Replaces the play list; the engine was closed just before.
    virtual void SetPlayList(const std::vector<ListFileInfo>& list) = 0;
    virtual void ClearPlayList() = 0;
    // Opens one recording for playing on its own.
    virtual int OpenFile(const char16_t* path) = 0;

protected:
    ~PlayListEngine() = default;
};
