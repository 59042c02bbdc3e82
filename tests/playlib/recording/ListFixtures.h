#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "recording/AviFormat.h"
#include "recording/PlayListEngine.h"

namespace listtest {

// Stands for the player engine: remembers what the list asked of it, in order.
class FakeEngine : public PlayListEngine {
public:
    void CloseAll() override { calls.push_back("CloseAll"); }
    int BindDecoders(MediaDecoderInstance* current, MediaDecoderInstance* next) override
    {
        calls.push_back("BindDecoders");
        bound = {current, next};
        return 0;
    }
    void SetPlayList(const std::vector<ListFileInfo>& list) override
    {
        calls.push_back("SetPlayList");
        playList = list;
    }
    void ClearPlayList() override
    {
        calls.push_back("ClearPlayList");
        playList.clear();
    }
    int OpenFile(const char16_t* path) override
    {
        calls.push_back("OpenFile");
        opened = path;
        return 0;
    }

    std::vector<std::string> calls;
    std::vector<ListFileInfo> playList;
    std::array<MediaDecoderInstance*, 2> bound{};
    std::u16string opened;
};

// A recorder header as the recorder writes it: a 640 x 480 recording of 15 frames per
// second, with marks in the bytes that some loaders replace.
WZAviHeader MakeHeader(const std::array<uint8_t, 6>& start, uint32_t totalFrames = 15);

// A small Motion-JPEG recording written through the library's writer, followed by its
// recorder header in a "wzh1" chunk (vendor 0) or the vendor's variant.
void WriteRecording(const std::string& path, const WZAviHeader& header, uint32_t vendorChunk = 0);

// The same recording with a "wzh1" chunk of any data and declared length, or none for empty
// data and a declared length of 0.
void WriteRecordingWithChunk(const std::string& path, const std::vector<uint8_t>& data, uint32_t declaredLength);

std::vector<uint8_t> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace listtest
